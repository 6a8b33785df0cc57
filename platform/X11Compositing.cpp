/*
 * Opens a short-lived connection of its own, asks who owns the compositing selection of the
 * display's default screen, and closes the connection on both ways out.
 */
#include "X11Compositing.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

bool X11Compositing::managerRunning(const char *display)
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(display, &screen);
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected to be freed.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    bool running = false;
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    // only_if_exists: no such atom means no manager ever claimed it.
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        running = owner && owner->owner != XCB_NONE;
        free(owner);
    }
    free(atom);
    xcb_disconnect(connection);
    return running;
}
