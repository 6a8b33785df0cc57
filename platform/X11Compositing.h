#pragma once

// Whether the X server's screen has a compositing manager (the owner of the
// "_NET_WM_CM_S<screen>" selection). Without one a window's opacity is ignored: a
// translucent top-level window is drawn opaque and hides what lies below it.
class X11Compositing
{
public:
    // display: an X display name, or nullptr for $DISPLAY. False when no server answers.
    static bool managerRunning(const char *display = nullptr);
};
