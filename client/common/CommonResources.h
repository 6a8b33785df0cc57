#pragma once

// Registers the pictures, button images, alarm sounds and the icon font compiled into this
// library. Static libraries drop resource objects nobody refers to, so every user of a
// resource calls this first; repeated calls do nothing.
void initCommonResources();
