#include "MeasurementSnapshot.h"

#include <cstdlib>

namespace {
bool near(const MtXY &a, const MtXY &b)
{
    return std::abs(int(a.x) - int(b.x)) <= 1 && std::abs(int(a.y) - int(b.y)) <= 1;
}

template<typename Record, typename Inside>
bool switchOff(std::vector<Record> &records, Inside inside)
{
    bool changed = false;
    for (Record &r : records) {
        if (r.CtrlFlag && !inside(r)) {
            r.CtrlFlag = 0;
            changed = true;
        }
    }
    return changed;
}

template<typename Item, typename Record>
void collectSwitchedOn(const std::vector<Record> &records, std::vector<Item> &out, Record Item::*member)
{
    out.clear();
    for (size_t j = 0; j < records.size(); ++j) {
        if (!records[j].CtrlFlag)
            continue;
        Item item;
        item.index = int32_t(j);
        item.*member = records[j];
        out.push_back(item);
    }
}

template<typename Item, typename Record>
void pruneOff(const std::vector<Record> &records, QMap<int, Item> &items)
{
    for (int i = 0; i < int(records.size()); ++i)
        if (items.contains(i) && !(records[size_t(i)].CtrlFlag & 1u))
            items.remove(i);
}

template<typename Record>
const Record *recordAt(const MtObjectCount &count, const std::vector<Record> &records, int index)
{
    if (!count.valid() || index < 0 || index >= int(records.size()))
        return nullptr;
    return &records[size_t(index)];
}
} // namespace

void MeasurementSnapshot::createTable(size_t pointCount, size_t lineCount, size_t rectCount)
{
    objectCount.points = uint16_t(pointCount);
    objectCount.lines = uint16_t(lineCount);
    objectCount.rects = uint16_t(rectCount);
    readPoints.assign(pointCount, MT_POINT{});
    points.assign(pointCount, MT_POINT{});
    readLines.assign(lineCount, MT_LINE{});
    lines.assign(lineCount, MT_LINE{});
    readRects.assign(rectCount, MT_RECT{});
    rects.assign(rectCount, MT_RECT{});
    objectCount.setValid(true);
}

void MeasurementSnapshot::clearTables()
{
    objectsPublished = false;
    imgInfoValid = false;
    objectCount.clear();
    readPoints.clear();
    points.clear();
    readLines.clear();
    lines.clear();
    readRects.clear();
    rects.clear();
}

bool MeasurementSnapshot::switchOffOutsideImage()
{
    if (!objectCount.valid())
        return false;
    const bool p = switchOff(points, [this](const MT_POINT &r) { return inside(r.stPt); });
    const bool l = switchOff(lines, [this](const MT_LINE &r) { return inside(r.StartPt) && inside(r.EndPt); });
    const bool b = switchOff(rects, [this](const MT_RECT &r) { return inside(r.TopLeft) && inside(r.DownRight); });
    return p || l || b;
}

void MeasurementSnapshot::viewObjects(std::vector<PointInfo> &pointsOut, std::vector<LineInfo> &linesOut,
                                      std::vector<RectInfo> &rectsOut) const
{
    pointsOut.clear();
    linesOut.clear();
    rectsOut.clear();
    if (!objectCount.valid())
        return;
    collectSwitchedOn(points, pointsOut, &PointInfo::spot);
    collectSwitchedOn(lines, linesOut, &LineInfo::line);
    collectSwitchedOn(rects, rectsOut, &RectInfo::box);
}

void MeasurementSnapshot::prune(QMap<int, PointInfo> &pointItems, QMap<int, LineInfo> &lineItems,
                                QMap<int, RectInfo> &rectItems) const
{
    if (!objectCount.valid())
        return;
    pruneOff(points, pointItems);
    pruneOff(lines, lineItems);
    pruneOff(rects, rectItems);
}

bool MeasurementSnapshot::devicePointInfo(PointInfo &item) const
{
    const MT_POINT *r = recordAt(objectCount, points, item.index);
    if (!r || !near(r->stPt, item.spot.stPt))
        return false;
    item.spot = *r;
    return true;
}

bool MeasurementSnapshot::deviceLineInfo(LineInfo &item) const
{
    const MT_LINE *r = recordAt(objectCount, lines, item.index);
    if (!r || !near(r->StartPt, item.line.StartPt) || !near(r->EndPt, item.line.EndPt))
        return false;
    item.line = *r;
    return true;
}

bool MeasurementSnapshot::deviceRectInfo(RectInfo &item) const
{
    const MT_RECT *r = recordAt(objectCount, rects, item.index);
    if (!r || !near(r->TopLeft, item.box.TopLeft) || !near(r->DownRight, item.box.DownRight))
        return false;
    item.box = *r;
    return true;
}

bool MeasurementSnapshot::lastDevicePoint(MT_POINT &out) const
{
    if (!objectCount.valid() || points.empty())
        return false;
    out = points.back();
    return true;
}

bool MeasurementSnapshot::devicePointTemper(int index, float &out) const
{
    const MT_POINT *r = recordAt(objectCount, points, index);
    if (!r)
        return false;
    out = r->Temper;
    return true;
}

float MeasurementSnapshot::objectTemperature(int kind, uint32_t index) const
{
    if (kind == 0 && index < readPoints.size())
        return readPoints[index].Temper;
    if (kind == 1 && index < readLines.size())
        return readLines[index].MaxTemper;
    if (kind == 2 && index < readRects.size())
        return readRects[index].MaxTemper;
    return imgInfo.MaxTemper;
}
