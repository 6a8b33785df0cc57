#include "NativeWindow.h"

#include <xcb/xcb.h>

#include <cstdlib>

NativeWindow::NativeWindow() = default;

NativeWindow::~NativeWindow()
{
    if (connection)
        xcb_disconnect(connection);
}

bool NativeWindow::connect()
{
    if (connection)
        return true;
    if (failed)
        return false;
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        failed = true; // no display: stop trying
        return false;
    }
    return true;
}

void NativeWindow::dropEvents()
{
    // Errors of requests on a window destroyed meanwhile come back as events.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event);
}

bool NativeWindow::IsWindow(uintptr_t window)
{
    return ClientSize(window, nullptr, nullptr);
}

bool NativeWindow::IsWindowVisible(uintptr_t window)
{
    if (!window || window > 0xffffffffu || !connect())
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), &error);
    free(error);
    if (!a)
        return false;
    const bool viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return viewable;
}

bool NativeWindow::ClientSize(uintptr_t window, int *width, int *height)
{
    if (!window || window > 0xffffffffu || !connect())
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *g =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(window)), &error);
    free(error);
    if (!g)
        return false;
    if (width)
        *width = g->width;
    if (height)
        *height = g->height;
    free(g);
    return true;
}

bool NativeWindow::ShowWindow(uintptr_t window, bool show)
{
    if (!IsWindow(window))
        return false;
    const xcb_window_t id = xcb_window_t(window);
    xcb_void_cookie_t c = show ? xcb_map_window_checked(connection, id) : xcb_unmap_window_checked(connection, id);
    xcb_generic_error_t *error = xcb_request_check(connection, c);
    const bool ok = !error;
    free(error);
    dropEvents();
    return ok;
}

bool NativeWindow::ResizeWindow(uintptr_t window, int width, int height)
{
    if (width < 1 || height < 1 || width > 32767 || height > 32767 || !IsWindow(window))
        return false;
    const uint32_t values[] = {uint32_t(width), uint32_t(height)};
    xcb_void_cookie_t c = xcb_configure_window_checked(connection, xcb_window_t(window),
                                                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_generic_error_t *error = xcb_request_check(connection, c);
    const bool ok = !error;
    free(error);
    dropEvents();
    return ok;
}
