#pragma once
// The few questions the SDL output asks about its host window, given by its X11 window id
// (a Qt widget's winId()): does it exist, is it shown, its client size; show, hide and
// resize it. Its own display connection, so any thread may ask; a window that does not
// exist answers false / an empty size and is left alone.
#include <cstdint>

struct xcb_connection_t;

class NativeWindow
{
public:
    NativeWindow();
    ~NativeWindow();
    NativeWindow(const NativeWindow &) = delete;
    NativeWindow &operator=(const NativeWindow &) = delete;

    bool IsWindow(uintptr_t window);
    bool IsWindowVisible(uintptr_t window);
    // False when there is no such window.
    bool ClientSize(uintptr_t window, int *width, int *height);
    bool ShowWindow(uintptr_t window, bool show);
    bool ResizeWindow(uintptr_t window, int width, int height);

private:
    bool connect();
    void dropEvents();

    xcb_connection_t *connection = nullptr;
    bool failed = false;
};
