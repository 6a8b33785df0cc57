#pragma once

// Registers the file library's pictures (they live in a static library).
void initLibraryResources();
