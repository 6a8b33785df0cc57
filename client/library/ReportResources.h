#pragma once

// Registers the report page's pictures and the built-in logo (they live in a static library).
void initReportResources();
