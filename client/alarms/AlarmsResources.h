#pragma once

// Registers the pictures the alarm dialogs draw at build time; safe to call repeatedly.
void initAlarmsResources();
