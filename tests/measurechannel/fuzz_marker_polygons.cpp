// Arbitrary bytes as camera polygon records loaded into a drawing view.
#include "CDrawPoly.h"
#include "CDrawView.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_marker_polygons";
    static char *argv[] = {name, nullptr};
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
    static QApplication app(argc, argv); // ends with the other statics at exit
    (void)offscreen;
    if (size < 4)
        return 0;
    // First four bytes: camera and view sizes; the rest: records.
    const int cw = int(data[0]) * 4 - 200, ch = int(data[1]) * 4 - 200;
    const int vw = 1 + data[2] * 3, vh = 1 + data[3] * 3;
    data += 4;
    size -= 4;
    std::vector<MT_POLYGON> records;
    for (size_t at = 0; at + MT_POLYGON::kSize <= size && records.size() < 10; at += MT_POLYGON::kSize)
        records.push_back(MT_POLYGON::fromBytes(data + at));
    CDrawView view;
    view.resize(vw, vh);
    view.LoadMarkerPolygons(records.data(), int(records.size()), QSize(cw, ch));
    for (CDrawObj *o : view.m_drawObjects) {
        auto *poly = qobject_cast<CDrawPoly *>(o);
        if (!poly || poly->vertexCount() < 1 || poly->vertexCount() > 10)
            abort();
    }
    return 0;
}
