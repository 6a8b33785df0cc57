#pragma once
// Draws 24-bit pictures, stretched, into a window of the host given by its X11 window id
// (a Qt host's winId()). Its own connection to the display; a window that does not exist
// (never did, or was destroyed) is noticed per picture and nothing is drawn. No Qt, no Xlib
// global error handler: the host's handlers stay untouched.
#include <cstdint>
#include <vector>

struct xcb_connection_t;

class X11PictureWindow
{
public:
    X11PictureWindow();
    ~X11PictureWindow();
    X11PictureWindow(const X11PictureWindow &) = delete;
    X11PictureWindow &operator=(const X11PictureWindow &) = delete;

    // Draws width x height pixels of 3 bytes (redFirst: red, green, blue, else blue, green,
    // red) onto the whole window. False when nothing was drawn (no display, no window, a
    // visual other than 24/32-bit true colour).
    bool draw(unsigned long window, const uint8_t *rgb, int width, int height, bool redFirst);

private:
    xcb_connection_t *connection = nullptr;
    bool failed = false;
    std::vector<uint32_t> scaled;
    std::vector<int> columnMap;
};
