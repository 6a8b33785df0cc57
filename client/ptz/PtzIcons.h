#pragma once

#include <QIcon>

// The drawn images of the PTZ panel and its pages: white glyphs, dimmed when disabled, on
// the panel's dark buttons.
namespace PtzIcons {

enum Glyph {
    ArrowLeftTop, ArrowTop, ArrowRightTop, ArrowLeft, ArrowRight, ArrowLeftBottom, ArrowBottom, ArrowRightBottom,
    Scan, Plus, Minus, Zoom, Focus, Iris, Play, Stop, Edit, Delete, Wiper,
};

QIcon icon(Glyph glyph, int size = 20);

} // namespace PtzIcons
