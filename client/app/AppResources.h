#pragma once

// Registers the shell's pictures compiled into this library (title bar, window buttons,
// gauges, tabs, control-panel tiles). Static libraries drop resource objects nobody refers
// to, so every widget that shows them calls this first; repeated calls do nothing.
void initAppResources();
