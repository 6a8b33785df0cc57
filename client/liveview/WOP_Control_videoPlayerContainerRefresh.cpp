// The 300 ms temperature refresh: the overlay kept in step with the camera's measurement
// objects, values and markers, the camera information text and the overlay grab.
#include "WOP_Control_videoPlayerContainer.h"

#include <QPainter>

#include "ProgramSettings.h"
#include "QGraphicsSceneDraw.h"
#include "RecordThread.h"
#include "VideoWindowView.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QtGlobal>

#include <cstdlib>

namespace {

// An item and a camera object are the same when each coordinate lies within this many
// pixels. One tolerance for the check and the value pass, so an item the check keeps is
// also measured.
constexpr int kMatchPixels = 1;

// Both sides are inclusive, so 100 matches 99, 100 and 101 but not 102. The slack is needed
// because scaled() cuts off fractions: a camera spot at x 100 of 384 sits at 166.7 in a 640 wide
// view, and 166 scales back to 99.
bool near(int a, int b) { return std::abs(a - b) <= kMatchPixels; }

// The index has to agree as well, so two spots lying on the same pixel under different numbers do
// not match.
bool sameSpot(const PointInfo &a, const PointInfo &b)
{
    return a.index == b.index && near(a.spot.stPt.x, b.spot.stPt.x) && near(a.spot.stPt.y, b.spot.stPt.y);
}

// Start is compared with start and end with end. The same line stored with its ends swapped counts
// as a different one unless the two ends are within the tolerance of each other.
bool sameLine(const LineInfo &a, const LineInfo &b)
{
    return a.index == b.index && near(a.line.StartPt.x, b.line.StartPt.x) && near(a.line.StartPt.y, b.line.StartPt.y)
           && near(a.line.EndPt.x, b.line.EndPt.x) && near(a.line.EndPt.y, b.line.EndPt.y);
}

bool sameRect(const RectInfo &a, const RectInfo &b)
{
    return a.index == b.index && near(a.box.TopLeft.x, b.box.TopLeft.x) && near(a.box.TopLeft.y, b.box.TopLeft.y)
           && near(a.box.DownRight.x, b.box.DownRight.x) && near(a.box.DownRight.y, b.box.DownRight.y);
}

// The position is taken as a share of the view and applied to the image, with the fraction cut
// off: 160 in a 640 wide view is 0.25, which gives 96 on a 384 wide image. The view size must not
// be zero; scaleItemsToImage checks that before it gets here.
uint16_t scaled(uint16_t v, int image, int view)
{
    return uint16_t(int(float(image) * (float(v) / float(view))));
}

void scalePoint(MtXY &p, int w, int h, int vw, int vh)
{
    p.x = scaled(p.x, w, vw);
    p.y = scaled(p.y, h, vh);
}

} // namespace

// Converts view pixels to image pixels in place. On each early return the items keep their view
// coordinates and the caller gets no sign of it, so a caller that depends on the result has to
// know that the sizes are valid.
void WOP_Control_videoPlayerContainer::scaleItemsToImage(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                                         std::vector<RectInfo> &rects, int imageWidth,
                                                         int imageHeight) const
{
    if (!m_window)
        return;
    const QSize view = m_window->playerSize();
    // A decoded frame is required although its size takes no part in the scaling itself; until the
    // first frame size is known the items stay as they are.
    if (view.width() <= 0 || view.height() <= 0 || m_frameWidth <= 0 || m_frameHeight <= 0)
        return;
    if (imageWidth <= 0 || imageHeight <= 0)
        return;  // the camera's image size is not known yet
    // This can hold only for a view more than 100000 times as large as the frame in one direction.
    // With ordinary window sizes the check passes.
    if (float(m_frameWidth) / float(view.width()) < 0.00001f || float(m_frameHeight) / float(view.height()) < 0.00001f) {
        qDebug().noquote() << "Reruvere-VID: Error! img too small";
        return;
    }
    for (PointInfo &p : points)
        scalePoint(p.spot.stPt, imageWidth, imageHeight, view.width(), view.height());
    for (LineInfo &l : lines) {
        scalePoint(l.line.StartPt, imageWidth, imageHeight, view.width(), view.height());
        scalePoint(l.line.EndPt, imageWidth, imageHeight, view.width(), view.height());
    }
    for (RectInfo &r : rects) {
        scalePoint(r.box.TopLeft, imageWidth, imageHeight, view.width(), view.height());
        scalePoint(r.box.DownRight, imageWidth, imageHeight, view.width(), view.height());
    }
}

// Same conversion with the decoded frame as the target, for callers that work on the shown picture
// instead of the measurement image.
void WOP_Control_videoPlayerContainer::scaleItemsViewToFrame(std::vector<PointInfo> &points,
                                                             std::vector<LineInfo> &lines,
                                                             std::vector<RectInfo> &rects) const
{
    scaleItemsToImage(points, lines, rects, m_frameWidth, m_frameHeight);
}

// The item travels through a one-element list so that single items and whole lists share the same
// scaling and the same checks. If scaleItemsToImage declines, the item comes back unchanged.
void WOP_Control_videoPlayerContainer::viewToImagePoint(PointInfo &item, int imageWidth, int imageHeight) const
{
    std::vector<PointInfo> p{item};
    std::vector<LineInfo> l;
    std::vector<RectInfo> r;
    scaleItemsToImage(p, l, r, imageWidth, imageHeight);
    item = p.front();
}

void WOP_Control_videoPlayerContainer::viewToImageLine(LineInfo &item, int imageWidth, int imageHeight) const
{
    std::vector<PointInfo> p;
    std::vector<LineInfo> l{item};
    std::vector<RectInfo> r;
    scaleItemsToImage(p, l, r, imageWidth, imageHeight);
    item = l.front();
}

void WOP_Control_videoPlayerContainer::viewToImageRect(RectInfo &item, int imageWidth, int imageHeight) const
{
    std::vector<PointInfo> p;
    std::vector<LineInfo> l;
    std::vector<RectInfo> r{item};
    scaleItemsToImage(p, l, r, imageWidth, imageHeight);
    item = r.front();
}

// The reverse of scaleItemsToImage, with the results keyed by object index: when two objects share
// an index, the later one replaces the earlier. With a 320 wide image in a 640 wide view gx is 2,
// so x 100 goes to 200. The maps are left as they were passed in when a size is unknown.
void WOP_Control_videoPlayerContainer::imageToViewMaps(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                                       std::vector<RectInfo> &rects, QMap<int, QPointF> &pointMap,
                                                       QMap<int, QLineF> &lineMap, QMap<int, QRectF> &rectMap)
{
    int iw = 0, ih = 0;
    m_session.GetImageSize(iw, ih);
    const QSize view = m_window ? m_window->playerSize() : QSize();
    qDebug().noquote() << "Reruvere-VID: CorrectionCoordinateImage2View "
                       << "wndSize " << view.width() << view.height() << "imageSize " << iw << ih;
    if (iw <= 0 || ih <= 0 || view.width() <= 0 || view.height() <= 0)
        return;
    const float gx = float(view.width()) / float(iw);
    const float gy = float(view.height()) / float(ih);
    if (gx < 0.00001f || gy < 0.00001f) {
        qDebug().noquote() << "Reruvere-VID: Error! img too small";
        return;
    }
    // The image size itself is already outside: on a 384 wide image x 383 passes and x 384 does
    // not.
    const auto inside = [iw, ih](const MtXY &p) { return p.x < iw && p.y < ih; };
    for (PointInfo &p : points) {
        if (!p.spot.enabled())
            continue;
        if (!inside(p.spot.stPt)) {
            // Bit 0 is the enable bit. Clearing it changes the caller's list, where the object
            // stays as a disabled entry, so the list sizes logged by slot_UpdateTempObj2View still
            // include it.
            p.spot.CtrlFlag &= ~1u;
            continue;
        }
        pointMap.insert(p.index, QPointF(double(gx) * p.spot.stPt.x, double(gy) * p.spot.stPt.y));
    }
    for (LineInfo &l : lines) {
        if (!(l.line.CtrlFlag & 1u))
            continue;
        // One end outside the image is enough to switch the whole line off; lines are not clipped
        // to the border.
        if (!inside(l.line.StartPt) || !inside(l.line.EndPt)) {
            l.line.CtrlFlag &= ~1u;
            continue;
        }
        lineMap.insert(l.index, QLineF(double(gx) * l.line.StartPt.x, double(gy) * l.line.StartPt.y,
                                       double(gx) * l.line.EndPt.x, double(gy) * l.line.EndPt.y));
    }
    for (RectInfo &r : rects) {
        if (!(r.box.CtrlFlag & 1u))
            continue;
        if (!inside(r.box.TopLeft) || !inside(r.box.DownRight)) {
            r.box.CtrlFlag &= ~1u;
            continue;
        }
        const double x1 = double(gx) * r.box.TopLeft.x, y1 = double(gy) * r.box.TopLeft.y;
        const double x2 = double(gx) * r.box.DownRight.x, y2 = double(gy) * r.box.DownRight.y;
        // QRectF takes a corner with width and height, not two corners. With both factors 2, a box
        // from (100, 50) to (150, 80) becomes x 200, y 100, width 100, height 60.
        rectMap.insert(r.index, QRectF(x1, y1, x2 - x1, y2 - y1));
    }
}

// The results are appended to whatever the lists already hold, in ascending order of index. The
// index itself is lost: objects 1 and 4 end up next to each other.
void WOP_Control_videoPlayerContainer::imageToViewLists(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                                        std::vector<RectInfo> &rects, QList<QPointF> &pointList,
                                                        QList<QLineF> &lineList, QList<QRectF> &rectList)
{
    QMap<int, QPointF> pm;
    QMap<int, QLineF> lm;
    QMap<int, QRectF> rm;
    imageToViewMaps(points, lines, rects, pm, lm, rm);
    pointList += pm.values();
    lineList += lm.values();
    rectList += rm.values();
}

// Replaces the items of the overlay by the given objects, each under its own index. The old items
// go even when imageToViewMaps yields nothing, for instance while the image size is unknown, and
// the overlay is then empty.
void WOP_Control_videoPlayerContainer::rebuildFromObjects(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                                          std::vector<RectInfo> &rects, bool logEach)
{
    QGraphicsSceneDraw *scene = overlayScene();
    if (!scene)
        return;
    QMap<int, QPointF> pm;
    QMap<int, QLineF> lm;
    QMap<int, QRectF> rm;
    imageToViewMaps(points, lines, rects, pm, lm, rm);
    scene->deleteAllItem();
    for (auto it = pm.cbegin(); it != pm.cend(); ++it) {
        scene->AddPointInfo(it.key(), it.value().x(), it.value().y());
        if (logEach)
            qDebug().noquote() << "Reruvere-VID: pSceneDraw AddPointInfo " << it.key();
    }
    for (auto it = lm.cbegin(); it != lm.cend(); ++it) {
        scene->AddLineInfo(it.key(), it.value().p1(), it.value().p2());
        if (logEach)
            qDebug().noquote() << "Reruvere-VID: pSceneDraw AddLineInfo " << it.key();
    }
    for (auto it = rm.cbegin(); it != rm.cend(); ++it) {
        scene->AddRectInfo(it.key(), it.value().x(), it.value().y(), it.value().width(), it.value().height());
        if (logEach)
            qDebug().noquote() << "Reruvere-VID: pSceneDraw AddRectInfo " << it.key();
    }
}

// Loads the camera's objects into the overlay. The order matters: objects are read first, marker
// data is saved, the items are replaced, and the marker data is put back on the new ones.
void WOP_Control_videoPlayerContainer::slot_UpdateTempObj2View()
{
    QGraphicsSceneDraw *scene = overlayScene();
    if (!scene)
        return;
    qDebug().noquote() << "Reruvere-VID: slot_UpdateTempObj2View"
                       << "Update TempObj 2 View";
    std::vector<PointInfo> points;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    m_session.GetMtObjectsForView(points, lines, rects);
    // Has to come before the rebuild, which deletes the items that are there now.
    scene->SaveMarkerData();
    rebuildFromObjects(points, lines, rects, false);
    // UpdateTempData reads this flag: while it is set and the session runs, the overlay is
    // compared with the camera and its values are fetched.
    m_session.SetMtObjectsChanged(true);
    qDebug().noquote() << "Reruvere-VID: " << m_request.host << " Device Mt Objs 2 View"
                       << "Point " << points.size() << "Line " << lines.size() << "Rect " << rects.size();
    scene->RestoreMarkerData();
    qDebug().noquote() << "Reruvere-VID: RestoreMarkerData ";
}

// Preset markers replace the overlay as they are (item styles are not kept); the objects are
// out of step while the items are rebuilt.
void WOP_Control_videoPlayerContainer::rebuildFromPresetMarkers(PresetMarkers &markers, bool logEach)
{
    // A refresh that finds the flag false skips checkPass and valuePass and clears the result
    // flags instead, so half-built items are not compared with the camera.
    m_session.SetMtObjectsChanged(false);
    rebuildFromObjects(markers.vecPointInfo, markers.vecLineInfo, markers.vecRectInfo, logEach);
    m_session.SetMtObjectsChanged(true);
}

void WOP_Control_videoPlayerContainer::slot_UpdateDevicePresetMarkers()
{
    PresetMarkers markers;
    // The scene is tested first: without one, TakeMtObjects is not called at all.
    if (overlayScene() && m_session.TakeMtObjects(markers))
        rebuildFromPresetMarkers(markers, true);
}

void WOP_Control_videoPlayerContainer::slot_UpdatePresetMarkers2View(int preset)
{
    PresetMarkers markers;
    // When the session has no markers for this preset, the overlay stays as it is.
    if (overlayScene() && m_session.GetPresetMarkers(preset, markers))
        rebuildFromPresetMarkers(markers, false);
}

// The -1 start values stand for an unknown size if the session sets nothing; scaleItemsToImage
// then refuses to scale.
QSize WOP_Control_videoPlayerContainer::mtImageSize() const
{
    int w = -1, h = -1;
    m_session.GetImageSize(w, h);
    return QSize(w, h);
}

// Compares the drawn items, converted to image pixels, with the camera's objects. It returns false
// only after asking for a rebuild, which ends the caller's tick. Differences lead to a rebuild
// just in hover state 0; in other states they are noted in "same" and the items are left alone, so
// an item still being drawn is not wiped out.
bool WOP_Control_videoPlayerContainer::checkPass(QGraphicsSceneDraw &scene)
{
    std::vector<PointInfo> points, camPoints;
    std::vector<LineInfo> lines, camLines;
    std::vector<RectInfo> rects, camRects;
    scene.getMeasureItems(points, lines, rects);
    const QSize image = mtImageSize();
    scaleItemsToImage(points, lines, rects, image.width(), image.height());
    m_session.GetMtObjectsForView(camPoints, camLines, camRects);

    // Returns false so that each mismatch can log, ask for the rebuild and leave checkPass in a
    // single return statement.
    const auto rebuild = [this](const char *line) {
        qDebug().noquote() << line;
        emit m_session.signal_UpdateTempObj2View();
        return false;
    };
    bool same = true;
    if (points.size() != camPoints.size()) {
        same = false;
        if (scene.hoverState() == 0)
            return rebuild("Reruvere-VID: vecPointInfo.size() != realvecPointInfo.size()");
    }
    if (lines.size() != camLines.size()) {
        same = false;
        if (scene.hoverState() == 0)
            return rebuild("Reruvere-VID: vecLineInfo.size() != realvecLineInfo.size()");
    }
    if (rects.size() != camRects.size()) {
        same = false;
        if (scene.hoverState() == 0)
            return rebuild("Reruvere-VID: vecRectInfo.size() != realvecRectInfo.size()");
    }
    // The search goes from drawn items to camera objects. A surplus on the camera's side shows up
    // in the size comparison above instead.
    for (const PointInfo &p : points) {
        bool found = false;
        for (const PointInfo &c : camPoints)
            found = found || sameSpot(p, c);
        if (!found) {
            if (scene.hoverState() == 0)
                return rebuild("Reruvere-VID: Do not Find Draw Point : Ready UpdateTempObj2View");
            same = false;
        }
    }
    for (const LineInfo &l : lines) {
        bool found = false;
        for (const LineInfo &c : camLines)
            found = found || sameLine(l, c);
        if (!found) {
            if (scene.hoverState() == 0)
                return rebuild("Reruvere-VID: Do not Find Draw Line : Ready UpdateTempObj2View");
            same = false;
        }
    }
    for (const RectInfo &r : rects) {
        bool found = false;
        for (const RectInfo &c : camRects)
            found = found || sameRect(r, c);
        if (!found) {
            if (scene.hoverState() == 0)
                return rebuild("Reruvere-VID: Do not Find Draw Rect : Ready UpdateTempObj2View");
            same = false;
        }
    }
    // In state 1 idle time grows when nothing differs or when no drawing is going on. A half-drawn
    // line that the camera does not know yet makes "same" false while isDrawing() is true, so that
    // tick adds nothing.
    if (scene.hoverState() == 1 && (same || !scene.isDrawing()))
        scene.addIdleTime(300); // the scene counts idle time in refresh periods
    return true;
}

// Falls back to 0 when there is no channel or it is not connected; clientValues passes the same 0
// for its own values.
int WOP_Control_videoPlayerContainer::dspTempUnit()
{
    HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
    if (!channel || !channel->isConnected())
        return 0;
    return channel->dspConfig().tempUnit();
}

// Fetches a result for each drawn item. Items the session has no result for are left out of the
// measured lists, but the scene still gets the others.
void WOP_Control_videoPlayerContainer::valuePass(QGraphicsSceneDraw &scene)
{
    std::vector<PointInfo> points, mPoints;
    std::vector<LineInfo> lines, mLines;
    std::vector<RectInfo> rects, mRects;
    scene.getMeasureItems(points, lines, rects);
    const QSize image = mtImageSize();
    scaleItemsToImage(points, lines, rects, image.width(), image.height());
    for (PointInfo &p : points)
        if (m_session.GetDevicePointInfo(p))
            mPoints.push_back(p);
    for (LineInfo &l : lines)
        if (m_session.GetDeviceLineInfo(l))
            mLines.push_back(l);
    for (RectInfo &r : rects)
        if (m_session.GetDeviceRectInfo(r))
            mRects.push_back(r);
    MT_IMG_INFO info{};
    m_session.GetImgInfo(&info);
    scene.updateMaxMinMarkers(info, image.width(), image.height());
    scene.updateItemValues(mPoints, mLines, mRects, dspTempUnit());
    // Recorder and session get the items only as a complete set. With three spots drawn and two
    // measured, the scene shows the two, while recorder and session keep the set they were given
    // before.
    if (mPoints.size() == points.size() && mLines.size() == lines.size() && mRects.size() == rects.size()) {
        // Recorded frames and saved radiometric pictures carry the items as well.
        if (RecordThread *recorder = m_aviRecorder.recorder())
            recorder->SetMarkerInfo(mPoints, mLines, mRects);
        m_session.SetImageMtObjects(mPoints, mLines, mRects);
    }
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    if (dialog && !dialog->isPrivateOsdHidden()) {
        const MtMeasureParams &m = info.stMtPara;
        // The five lines show stall count, current stall, emissivity, background temperature and
        // distance. The distance field holds tenths, so 25 is shown as 2.5; the decimals are
        // written with up to six significant digits.
        const QString text = QString::fromUtf8("档位数量:%1\r\n当前档位:%2\r\n辐射率:%3\r\n背景温度:%4\r\n距离:%5")
                                 .arg(m.StallNum)
                                 .arg(m.StallNo)
                                 .arg(double(m.Emissivity), 0, 'g', 6)
                                 .arg(double(m.BKTemper), 0, 'g', 6)
                                 .arg(double(m.ObjDistX10) / 10.0, 0, 'g', 6);
        dialog->setPrivateOsdText(text);
    }
}

// Cameras whose picture arrives as raw frames: the values come from the measurement
// library on the session's last frame instead of the camera's own objects.
void WOP_Control_videoPlayerContainer::clientValues(QGraphicsSceneDraw &scene)
{
    // Without new data the tick ends here and the values already shown remain.
    if (!m_session.IsConnected() || !m_decoder.IsRawStreamMode() || !m_session.HasNewMtData())
        return;
    MtObjectCount *count = scene.objectCount();
    if (!count)
        return;
    // The value 10 in "points" doubles as the mark that the capacities are set. startPlay clears
    // this count, so a new start comes through here again and gives up one tick before values are
    // computed.
    if (count->points != 10) {
        // Values are computed from the next tick on.
        count->points = 10;
        count->lines = 10;
        count->rects = 10;
        return;
    }
    std::vector<PointInfo> points;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    scene.getMeasureItems(points, lines, rects);
    const QPair<int, int> size = m_session.GetRawFrameSize();
    if (size.first <= 0 || size.second <= 0)
        return;
    // The scale is the raw frame's own size, not mtImageSize(), because the items are measured on
    // that frame. The max/min markers below use the same size for the same reason.
    scaleItemsToImage(points, lines, rects, size.first, size.second);
    m_session.analyseRawFrame(points, lines, rects);
    scene.updateItemValues(points, lines, rects, 0);
    MT_IMG_INFO info{};
    m_session.GetImgInfo(&info);
    scene.updateMaxMinMarkers(info, size.first, size.second);
}

// Moves the overlay between its dialog and the video picture. A dialog that is still visible after
// the pointer left is only hidden in this tick; the next tick finds it hidden and draws the scene
// into the picture.
void WOP_Control_videoPlayerContainer::overlayIntoPicture()
{
    if (!m_window || !m_window->isWindowVisible())
        return;
    WidgetOnlinePreview_GraphicsView *dialog = overlayDialog();
    if (!dialog)
        return;
    // The pointer over the window shows the dialog itself. A dialog that closed under the
    // pointer (Escape) leaves its picture to the video, as one the pointer left does.
    if ((m_window->isOverlayHovered() && !dialog->isHidden()) || !m_window->isDrawingEnabled()) {
        // With the pointer over the window the dialog shows the items itself, so the copy in the
        // video goes. It also goes when drawing is switched off for the window.
        m_decoder.DestoryAttachImg();
    } else if (dialog->isHidden()) {
        // A hidden view has no laid-out viewport to grab, so the scene is drawn straight into
        // a transparent picture of the dialog's size. The view shows the scene one to one from
        // its top-left corner; its scene rectangle is no guide, as a dialog never shown has not
        // had its resize event and keeps the rectangle of its first size.
        QGraphicsSceneDraw *scene = overlayScene();
        // A picture without width or height would be a null QImage, on which a painter cannot
        // draw.
        if (!scene || dialog->width() <= 0 || dialog->height() <= 0)
            return;
        // Rendering the whole scene is the costly part of the tick, so it is skipped while the
        // decoder still shows an up-to-date picture.
        if (overlayShownAsDrawn(*scene, dialog->size()))
            return;
        // Cleared before rendering, so that a change flagged while the scene is being drawn
        // survives to the next tick.
        m_overlayStale = false;
        m_overlayOutline = bUSingOutlineText;
        m_overlayImage = QImage(dialog->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill they would show wherever no item
        // is drawn.
        m_overlayImage.fill(Qt::transparent);
        QPainter painter(&m_overlayImage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Source and target are the same rectangle, so an item at (100, 50) lands on pixel (100,
        // 50). Without an explicit source, render() would take the scene rectangle.
        scene->render(&painter, QRectF(m_overlayImage.rect()), QRectF(m_overlayImage.rect()));
        // The painter must let go of the image before it is handed to the decoder.
        painter.end();
        m_decoder.SetOverlayImage(m_overlayImage);
    } else {
        dialog->hide();
    }
}

// The scene's updates reach its changed() signal through calls it queues to itself; they are
// delivered first, so that this tick's own changes count. The outline setting is the one
// thing the items draw from outside the scene.
bool WOP_Control_videoPlayerContainer::overlayShownAsDrawn(QGraphicsSceneDraw &scene, QSize size)
{
    // Delivering one queued call can queue another, hence up to three rounds; the loop ends early
    // once the picture is known to be stale. Only the scene's own queued calls are delivered, not
    // other pending events.
    for (int i = 0; i < 3 && !m_overlayStale; ++i)
        QCoreApplication::sendPostedEvents(&scene, QEvent::MetaCall);
    // One failed condition is enough for a redraw: a changed scene, a resized dialog, a switched
    // outline setting, or a decoder that no longer shows this very picture.
    return !m_overlayStale && m_overlayImage.size() == size && m_overlayOutline == bUSingOutlineText
           && m_decoder.ShowsOverlayImage(m_overlayImage);
}

// Restarts the time checkDataLost measures. The first arrival also makes the clock valid, so no
// loss is reported before a camera has sent anything.
void WOP_Control_videoPlayerContainer::mtDataArrived()
{
    m_mtDataClock.start();
    if (m_mtDataLost) {
        m_mtDataLost = false;
        qDebug().noquote() << "Reruvere-VID: " << logIp() << " measurement data back";
    }
}

// A camera that went away leaves its last values in the session: once its data stayed away
// as long as its picture may, the values shown go, so that none is read as live.
bool WOP_Control_videoPlayerContainer::checkDataLost(QGraphicsSceneDraw &scene)
{
    // Without a running session, missing data is no loss. Invalidating the clock keeps the pause
    // between two runs from counting against the next one, which starts with its first data.
    if (!sessionRunning()) {
        m_mtDataClock.invalidate();
        m_mtDataLost = false;
        return false;
    }
    // The flag limits the log line, the clearing and the signal to once per loss. The limit itself
    // is still allowed: with dataLostMs at 3000, 3000 ms passes and 3001 ms counts as lost.
    if (!m_mtDataLost && m_mtDataClock.isValid() && m_mtDataClock.elapsed() > m_timing.dataLostMs) {
        m_mtDataLost = true;
        scene.clearResults();
        qDebug().noquote() << "Reruvere-VID: " << logIp() << " no measurement data for " << m_mtDataClock.elapsed()
                           << " ms: temperatures cleared";
        emit signal_MtDataLost();
    }
    // Stays true on later ticks until mtDataArrived resets the flag or the session stops.
    return m_mtDataLost;
}

// One refresh tick. Data loss is checked first because its result decides whether values are
// fetched; the overlay picture comes after both value passes so that it shows this tick's values.
void WOP_Control_videoPlayerContainer::UpdateTempData()
{
    QGraphicsSceneDraw *scene = overlayScene();
    if (!scene)
        return;
    const bool lost = checkDataLost(*scene);
    // (A raw-frame camera's capacities are the client's own, set by its value pass.)
    if (sessionRunning() && !m_decoder.IsRawStreamMode() && !scene->objectCount()->valid()) {
        MT_IMG_INFO info{};
        MtObjectCount count;
        m_session.GetImgInfoAndCount(&info, &count);
        adoptCameraCounts(count);
    }
    // The flag alone is not enough: it can still be set from earlier, so a running session is
    // asked for as well.
    const bool inStep = m_session.IsMtObjectsChanged() && sessionRunning();
    // A rebuild was requested, so values would go to items about to be replaced. The rest of the
    // tick, including the reconnect flags, the overlay picture and the loading sign, waits for the
    // next one.
    if (inStep && !checkPass(*scene))
        return;
    // There are three cases. In step with live data, values are fetched; out of step, the result
    // flags are cleared; in step but lost, neither happens, since fetching would bring back the
    // old values that checkDataLost removed.
    if (inStep && !lost)
        valuePass(*scene);
    else if (!inStep)
        scene->clearResultFlags();

    // The measurement session tells the stream side whether the camera can be reached: RTSP
    // reconnects by itself only while this is true.
    const bool connected = m_session.IsConnected();
    m_rtsp.SetAutoReconnect(connected);
    m_rtp.SetSessionConnected(connected);

    if (!lost)
        clientValues(*scene);
    overlayIntoPicture();
    // The loading sign stands from the start of RTSP until the play thread shows a picture.
    if (m_window)
        m_window->setLoadingVisible(m_rtsp.IsStarted() && !m_play.IsVideoShown());
}

// Returns false with the three outputs untouched when no session runs. Otherwise it fills them and
// offers the count to the scene, so the capacities may be set here before the first refresh does
// it.
bool WOP_Control_videoPlayerContainer::initMtInfo(MT_IMG_INFO &info, MtObjectCount &count,
                                                  MT_STALL_LENS_INFO &stallLens)
{
    if (!sessionRunning())
        return false;
    m_session.GetImgInfoAndCount(&info, &count);
    m_session.GetStallLensInfo(&stallLens);
    adoptCameraCounts(count);
    return true;
}

// The scene's capacities follow the camera from its first count on; every window takes them
// on its own refresh, so that a spot has the same name in the active window as in the others.
void WOP_Control_videoPlayerContainer::adoptCameraCounts(const MtObjectCount &count)
{
    QGraphicsSceneDraw *scene = overlayScene();
    // The first valid count wins: later ones are ignored until startPlay clears the scene's count
    // for the next run.
    if (scene && count.valid() && !scene->objectCount()->valid()) {
        scene->adoptObjectCount(count);
        qDebug().noquote() << "Reruvere-VID: " << m_request.host << " Ini : Else Mt Img Info IniOnce ";
    }
}

// Without a scene the lists are left as passed in, so the caller should hand over empty ones.
void WOP_Control_videoPlayerContainer::measuredItems(std::vector<PointInfo> &points, std::vector<LineInfo> &lines,
                                                     std::vector<RectInfo> &rects)
{
    if (QGraphicsSceneDraw *scene = overlayScene())
        scene->getMeasuredItems(points, lines, rects);
}

void WOP_Control_videoPlayerContainer::columnNames(QList<ValueColumn> &columns)
{
    if (QGraphicsSceneDraw *scene = overlayScene())
        scene->getColumnNames(columns);
}

// Gives the positions of the two spots in an image of the requested size. On false both outputs
// keep their old values.
bool WOP_Control_videoPlayerContainer::spotPairSensorPos(QPoint &first, QPoint &second, int width, int height)
{
    QGraphicsSceneDraw *scene = overlayScene();
    if (!scene || !m_window)
        return false;
    const QSize view = m_window->playerSize();
    if (view.width() <= 0 || view.height() <= 0)
        return false;
    // The scene rectangle is set to the current view size first, since it is the base of the
    // mapping below; the check above keeps its width and height from being zero.
    scene->setSceneRect(0, 0, view.width(), view.height());
    QPoint a, b;
    if (!scene->getSpot1Spot2Pos(a, b))
        return false;
    const QRectF r = scene->sceneRect();
    const auto map = [&](QPoint p) {
        // The share of the scene is applied to the target size and cut off: in a 640 x 360 view,
        // (320, 180) becomes (192, 144) on a 384 x 288 image.
        return QPoint(int((p.x() - r.x()) / r.width() * width), int((p.y() - r.y()) / r.height() * height));
    };
    first = map(a);
    second = map(b);
    return true;
}

// Same mapping onto the decoded picture, for positions in the video instead of on the sensor.
bool WOP_Control_videoPlayerContainer::spotPairImagePos(QPoint &first, QPoint &second)
{
    return spotPairSensorPos(first, second, m_decoder.FrameWidth(), m_decoder.FrameHeight());
}

// "recording" covers the decoder's recorder, which alarm recordings use too, and sequences have
// their own field. An MP4 recording appears in neither, while IsRecording() does count it.
void WOP_Control_videoPlayerContainer::windowStatus(WindowStatus &status) const
{
    status.recording = m_decoder.IsRecording();
    status.motionDetection = m_decoder.IsMotionDetectionEnabled();
    status.regionalInvasion = m_decoder.IsRegionalInvasionEnabled();
    status.crossBorder = m_decoder.IsCrossBorderEnabled();
    status.cruisePath = m_session.GetCurrentCruisePath();
    status.seqRecording = m_session.IsSeqRecording();
}
