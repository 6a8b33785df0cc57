/*
 * Stretches a 24-bit picture over a whole X11 window, whatever size the window has at that moment.
 * The first draw opens the display connection, later ones reuse it and the destructor closes it; a
 * refused connection is remembered, so further calls return at once. A draw asks the server for
 * the window's size and depth, fills a pixel buffer through a table of column offsets and sends it
 * in strips of rows.
 */
#include "X11PictureWindow.h"

#include <xcb/xcb.h>

#include <cstdlib>

X11PictureWindow::X11PictureWindow() = default;

X11PictureWindow::~X11PictureWindow()
{
    if (connection)
        xcb_disconnect(connection);
}

bool X11PictureWindow::draw(unsigned long window, const uint8_t *rgb, int width, int height, bool redFirst)
{
    if (!window || !rgb || width < 1 || height < 1 || failed)
        return false;
    if (!connection) {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            failed = true; // no display: stop trying for this run
            return false;
        }
    }
    const xcb_window_t id = xcb_window_t(window);
    xcb_generic_error_t *error = nullptr;
    // Asked anew for every picture, since the window may have been resized or destroyed since the
    // last one. Passing &error keeps a failure out of the event queue; a null reply then ends the
    // draw.
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), &error);
    free(error);
    if (!geometry)
        return false;
    const int outWidth = geometry->width, outHeight = geometry->height;
    const int depth = geometry->depth;
    free(geometry);
    if (outWidth < 1 || outHeight < 1 || (depth != 24 && depth != 32))
        return false;

    // Nearest-neighbour stretch into 32-bit pixels (0x00RRGGBB), the ZPixmap form of the
    // 24/32-bit true-colour visuals.
    scaled.resize(size_t(outWidth) * size_t(outHeight));
    columnMap.resize(size_t(outWidth));
    // Byte offset of the source pixel for an output column: with width 4 and outWidth 8, column 5
    // takes pixel 5 * 4 / 8 = 2, offset 6.
    for (int x = 0; x < outWidth; ++x)
        columnMap[size_t(x)] = int(long(x) * width / outWidth) * 3;
    const int r = redFirst ? 0 : 2, b = redFirst ? 2 : 0;
    for (int yOut = 0; yOut < outHeight; ++yOut) {
        const uint8_t *row = rgb + long(long(yOut) * height / outHeight) * width * 3;
        uint32_t *out = scaled.data() + size_t(yOut) * size_t(outWidth);
        for (int x = 0; x < outWidth; ++x) {
            const uint8_t *px = row + columnMap[size_t(x)];
            out[x] = (uint32_t(px[r]) << 16) | (uint32_t(px[1]) << 8) | px[b];
        }
    }

    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, id, 0, nullptr);
    // Requests are bounded by the server's maximum length: send strips of rows.
    const uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4u - 64u;
    // With a limit of 65535 units, maxBytes is 262140 - 64 = 262076; a window 1000 pixels wide
    // needs 4000 bytes a row, so a strip holds 65 rows. The 64 bytes leave room for the request's
    // header.
    int rowsPerStrip = int(maxBytes / (uint32_t(outWidth) * 4u));
    if (rowsPerStrip < 1)
        rowsPerStrip = 1;
    for (int y = 0; y < outHeight; y += rowsPerStrip) {
        const int rows = y + rowsPerStrip <= outHeight ? rowsPerStrip : outHeight - y;
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, uint16_t(outWidth), uint16_t(rows), 0,
                      int16_t(y), 0, uint8_t(depth), uint32_t(outWidth) * uint32_t(rows) * 4u,
                      reinterpret_cast<const uint8_t *>(scaled.data() + size_t(y) * size_t(outWidth)));
    }
    xcb_free_gc(connection, gc);
    xcb_flush(connection);
    // Errors of these requests (a window destroyed meanwhile) arrive as events: drop them.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event);
    return true;
}
