// The camera's polygon records turned into polygons of a drawing view.
#include "CDrawPoly.h"
#include "CDrawView.h"
#include "MarkerRecordBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using MarkerBytes::record;

std::vector<MT_POLYGON> parse(const std::vector<std::vector<uint8_t>> &raw)
{
    std::vector<MT_POLYGON> out;
    for (const auto &b : raw)
        out.push_back(MT_POLYGON::fromBytes(b.data()));
    return out;
}

// Loads the records into a new view and returns the vertices of its polygons in list order. They
// are collected before the view ends.
std::vector<QVector<QPoint>> load(const std::vector<std::vector<uint8_t>> &raw, QSize camera, QSize view = {768, 576})
{
    CDrawView v;
    v.resize(view);
    const std::vector<MT_POLYGON> records = parse(raw);
    v.LoadMarkerPolygons(records.data(), int(records.size()), camera);
    std::vector<QVector<QPoint>> out;
    for (CDrawObj *o : v.m_drawObjects) {
        auto *poly = qobject_cast<CDrawPoly *>(o);
        EXPECT_NE(poly, nullptr);
        // Loading must leave the selection empty.
        EXPECT_TRUE(v.m_selection.isEmpty());
        if (poly)
            out.push_back(poly->vertices());
    }
    return out;
}

// A zigzag in which neighbours always differ, so no vertex is dropped as a repeat and n stays the
// real count. With eleven points x reaches 210, still inside the 384 x 288 picture.
std::vector<std::pair<unsigned, unsigned>> ring(int n)
{
    std::vector<std::pair<unsigned, unsigned>> v;
    for (int i = 0; i < n; ++i)
        v.push_back({unsigned(10 + 20 * i), unsigned(i % 2 ? 30 : 100)});
    return v;
}

} // namespace

TEST(MarkerPolygons, RecordsScaledOrDroppedByTheirFields)
{
    const QSize camera(384, 288);
    struct Case { const char *what; std::vector<std::vector<uint8_t>> raw; size_t polygons; };
    // A record is loaded with a non-zero flag and three to ten vertices; others are skipped
    // without stopping the ones after them. The flag 0x100 has a zero low byte, so it shows that
    // more than the first byte counts.
    const Case cases[] = {
        {"three vertices", {record(1, ring(3))}, 1},
        {"ten vertices", {record(1, ring(10))}, 1},
        {"two vertices", {record(1, ring(2))}, 0},
        {"eleven vertices", {record(1, ring(11))}, 0},
        {"zero flag", {record(0, ring(4))}, 0},
        {"any non-zero flag", {record(0x100, ring(4))}, 1},
        {"mixed", {record(1, ring(2)), record(1, ring(4)), record(0, ring(5)), record(7, ring(5))}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(load(c.raw, camera).size(), c.polygons) << c.what;
}

TEST(MarkerPolygons, VerticesScaleToTheViewAndTheEdgeIsKept)
{
    // 384 x 288 camera, 768 x 576 view: every coordinate doubles.
    const auto polys = load({record(1, {{0, 0}, {100, 0}, {50, 144}}), record(1, {{10, 20}, {0, 287}, {383, 100}, {200, 50}})},
                            QSize(384, 288));
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0], (QVector<QPoint>{{0, 0}, {200, 0}, {100, 288}}));
    EXPECT_EQ(polys[1], (QVector<QPoint>{{20, 40}, {0, 574}, {766, 200}, {400, 100}}));
    // Truncated, not rounded: 741 x 470 over 384 x 288.
    const auto odd = load({record(1, {{192, 144}, {383, 287}, {1, 1}})}, QSize(384, 288), QSize(741, 470));
    ASSERT_EQ(odd.size(), 1u);
    // 192 x 741/384 is 370.5 and becomes 370; 287 x 470/288 is about 468.4 and becomes 468.
    EXPECT_EQ(odd[0], (QVector<QPoint>{{370, 235}, {739, 468}, {1, 1}}));
}

TEST(MarkerPolygons, NothingWithoutASizeOrRecords)
{
    // A width or height of zero or less gives no scale, so nothing is loaded.
    EXPECT_TRUE(load({record(1, ring(4))}, QSize(0, 288)).empty());
    EXPECT_TRUE(load({record(1, ring(4))}, QSize(384, -1)).empty());
    CDrawView v;
    v.resize(100, 100);
    // A null pointer must be caught even though the count claims three records.
    v.LoadMarkerPolygons(nullptr, 3, QSize(384, 288));
    const MT_POLYGON one = MT_POLYGON::fromBytes(record(1, ring(4)).data());
    v.LoadMarkerPolygons(&one, 0, QSize(384, 288));
    EXPECT_TRUE(v.m_drawObjects.isEmpty());
}
