// The measurement-channel dialog over a real video tile, its requests carried by a session to
// the camera simulator.
#include "CDrawPoly.h"
#include "CDrawTool.h"
#include "CDrawView.h"
#include "ChannelMtDialogAdapter.h"
#include "ChannelMtDialogs.h"
#include "CommandCodes.h"
#include "DialogChannelMt.h"
#include "DialogCorrectMt.h"
#include "Kind1Session.h"
#include "MarkerRecordBytes.h"
#include "OpenglWidgetEx.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

// In the save test this request carries 105 bytes: one byte with the object number, then a
// 104-byte polygon record.
constexpr uint32_t kLimitPoly = 0x2780;
constexpr uint32_t kClearPolyLimit = 0x2781;

// Requests of the three codes in the order the camera got them: code and payload.
QList<QPair<uint32_t, QByteArray>> polygonRequests(const QString &rec)
{
    // Each call reads the whole recording again, so a caller polling with waitFor replaces its
    // list and never adds to it. Requests with other codes are dropped, so they do not disturb the
    // counts and positions the tests check.
    QList<QPair<uint32_t, QByteArray>> out;
    for (const QJsonObject &r : CamSim::commandRequests(rec)) {
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (code == kLimitPoly || code == kClearPolyLimit || code == COMMAND_SET_MT_PARA_SAVE)
            out.append({code, QByteArray::fromHex(r.value("payload").toString().toLatin1())});
    }
    return out;
}

// The session learns the 384 x 288 picture from one raw frame.
void giveImageSize(Kind1Session &k)
{
    // Two bytes a pixel make 384 * 288 * 2 = 221184 bytes.
    const QByteArray raw(384 * 288 * 2, '\0');
    k.session.buildMeasureObjects(1, raw.constData(), raw.size());
    int w = 0, h = 0;
    k.session.GetImageSize(w, h);
    // A failed ASSERT leaves only this helper, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(w, 384);
    ASSERT_EQ(h, 288);
}

// The list must not be empty, because its first point gives the starting rectangle. That rectangle
// adds no vertex, so the loop appends the first point as well. Neighbouring points must differ,
// since AppendVertex ignores a repeat of the last one.
CDrawPoly *addPoly(CDrawView *view, const QVector<QPoint> &vertices)
{
    auto *poly = new CDrawPoly(QRect(vertices.first(), QSize(0, 0)));
    for (const QPoint &p : vertices)
        poly->AppendVertex(p, view);
    view->m_drawObjects.append(poly);
    return poly;
}

void click(DialogChannelMt &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// One colour over the whole picture lets a single pixel tell which picture the view is showing.
QImage picture(QRgb colour)
{
    QImage image(384, 288, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// The first vertex lies at x = 10 + i, so the records differ, and at y = 0, so the tile test also
// covers a vertex on the picture's edge.
std::vector<MT_POLYGON> markers(int count)
{
    std::vector<MT_POLYGON> out;
    for (int i = 0; i < count; ++i)
        out.push_back(MT_POLYGON::fromBytes(
            MarkerBytes::record(1, {{unsigned(10 + i), 0}, {200, 20}, {100, 200}}).data()));
    return out;
}

} // namespace

TEST(ChannelMtDialog, FormCarriesItsObjectsAndTexts)
{
    DialogChannelMt d;
    EXPECT_EQ(d.size(), QSize(827, 647));
    // The mask leaves other window flags free to vary; just these two are required.
    EXPECT_EQ(d.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d.drawView()->objectName(), "_widgetDrawArea");
    EXPECT_EQ(d.drawView()->geometry(), QRect(30, 10, 741, 470));
    const QPair<const char *, const char *> texts[] = {
        {"_btnSelect", "Select"}, {"_btnAddPoly", "Add Polygon"}, {"_btnDeleteAll", "Delete All"},
        {"_btnSave", "Save"}, {"_btnNo", "Exit"}};
    for (const auto &t : texts)
        EXPECT_EQ(d.findChild<QPushButton *>(t.first)->text(), t.second);
    EXPECT_EQ(d.findChild<QLabel *>("_labelTitle")->text(), "ROI");
    EXPECT_TRUE(d.findChild<QLabel *>("_labelTip")->wordWrap());
    // The chosen shape is a static of CDrawTool, shared by all views, so it is read without going
    // through the dialog and outlives it.
    click(d, "_btnAddPoly");
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolPolygon));
    click(d, "_btnSelect");
    EXPECT_EQ(CDrawTool::c_drawShape, int(ToolSelect));

    DialogCorrectMt correct;
    EXPECT_EQ(correct.windowTitle(), "yanfa");
    EXPECT_DOUBLE_EQ(correct.findChild<QDoubleSpinBox *>("_doubleSpinBoxSrc1")->value(), 28.0);
    EXPECT_DOUBLE_EQ(correct.findChild<QDoubleSpinBox *>("_doubleSpinBoxDst1")->value(), 34.0);
    EXPECT_EQ(correct.findChild<QDoubleSpinBox *>("_doubleSpinBoxDst6")->decimals(), 1);
}

TEST(ChannelMtDialog, SaveSendsScaledPolygonsByListPositionThenKeep)
{
    Kind1Session k;
    k.decoder.rawStream = true;
    ASSERT_NO_FATAL_FAILURE(k.start());
    ASSERT_NO_FATAL_FAILURE(giveImageSize(k));
    // Declared after the session, so it is destroyed first and its session pointer stays valid for
    // its whole life.
    DialogChannelMt d;
    d.SetPyranoThread(&k.session);
    CDrawView *view = d.drawView();
    // The scaled coordinates expected below hold only for this view size.
    ASSERT_EQ(view->size(), QSize(741, 470));
    addPoly(view, {{10, 10}, {20, 20}});                    // two vertices: kept, not sent
    addPoly(view, {{370, 235}, {740, 0}, {0, 469}});         // sent as object 1
    auto *eleven = addPoly(view, {{1, 1}});                  // eleven vertices: not sent
    // With the first point this makes 1 + 10 = 11 vertices, one above the ten that a record can
    // carry. The points all differ, so none is ignored as a repeat.
    for (int i = 1; i <= 10; ++i)
        eleven->AppendVertex(QPoint(10 * i, 5 * i), view);
    addPoly(view, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}); // sent as object 3
    click(d, "_btnSave");

    QList<QPair<uint32_t, QByteArray>> got;
    // The keep request comes last, so once three requests are there, both polygons have arrived
    // too. The exact count below then rejects a surplus request.
    ASSERT_TRUE(waitFor([&] { got = polygonRequests(k.rec); return got.size() >= 3; }));
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].first, kLimitPoly);
    EXPECT_EQ(got[1].first, kLimitPoly);
    EXPECT_EQ(got[2].first, uint32_t(COMMAND_SET_MT_PARA_SAVE));
    const QByteArray &a = got[0].second;
    ASSERT_EQ(a.size(), 105);
    EXPECT_EQ(quint8(a[0]), 1);
    // The record starts after the object number. It holds a 32-bit flag at 0, the vertex count at
    // 6, and from 8 on the vertices, each as a 16-bit x and a 16-bit y, all little-endian.
    const char *r = a.constData() + 1;
    EXPECT_EQ(qFromLittleEndian<quint32>(r), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 4), 0);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 6), 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 8), 192);  // 370 x 384/741
    // 370 x 384/741 is about 191.7; adding 0.5 and truncating gives 192.
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 10), 144); // 235 x 288/470
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 12), 383); // 740 x 384/741 = 383.5, truncated after + 0.5
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 14), 0);
    // Offset 18 is the y of the third vertex, 8 + 2 * 4 + 2. Its value is 469 x 288/470, about
    // 287.4, which gives 287.
    EXPECT_EQ(qFromLittleEndian<quint16>(r + 18), 287);
    // Three vertices fill bytes 8 to 19; the unused vertex slots up to the record's end must be
    // zero.
    for (int i = 8 + 12; i < 104; ++i)
        EXPECT_EQ(r[i], 0) << i;
    ASSERT_EQ(got[1].second.size(), 105);
    // The number is the position in the view's list, counted from 0 and including polygons that
    // are not sent, so it jumps from 1 to 3.
    EXPECT_EQ(quint8(got[1].second[0]), 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(got[1].second.constData() + 1 + 6), 4);
}

TEST(ChannelMtDialog, SaveWithoutPolygonsKeepsOnlyAndDeleteAllClears)
{
    Kind1Session k;
    k.decoder.rawStream = true;
    ASSERT_NO_FATAL_FAILURE(k.start());
    ASSERT_NO_FATAL_FAILURE(giveImageSize(k));
    {
        // Without a session nothing leaves, and Delete All still empties the view.
        DialogChannelMt lone;
        addPoly(lone.drawView(), {{1, 1}, {50, 1}, {50, 50}});
        click(lone, "_btnSave");
        click(lone, "_btnDeleteAll");
        EXPECT_TRUE(lone.drawView()->m_drawObjects.isEmpty());
    }
    DialogChannelMt d;
    d.SetPyranoThread(&k.session);
    click(d, "_btnSave");
    QList<QPair<uint32_t, QByteArray>> got;
    // Waiting here before the next click fixes the order in which the camera gets the two
    // requests.
    ASSERT_TRUE(waitFor([&] { got = polygonRequests(k.rec); return !got.isEmpty(); }));
    addPoly(d.drawView(), {{1, 1}, {50, 1}, {50, 50}});
    click(d, "_btnDeleteAll");
    EXPECT_TRUE(d.drawView()->m_drawObjects.isEmpty());
    ASSERT_TRUE(waitFor([&] { got = polygonRequests(k.rec); return got.size() >= 2; }));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].first, uint32_t(COMMAND_SET_MT_PARA_SAVE));
    EXPECT_EQ(got[1].first, kClearPolyLimit);
    // The clear request has no payload, so it names no single polygon.
    EXPECT_TRUE(got[1].second.isEmpty());
}

TEST(ChannelMtDialog, TilePictureAndPolygonsFollowTheTile)
{
    Kind1Session k;
    k.decoder.rawStream = true;
    ASSERT_NO_FATAL_FAILURE(k.start());
    ASSERT_NO_FATAL_FAILURE(giveImageSize(k));
    OpenglWidgetEx tile;
    // The tile is red and the picture handed to the dialog is blue, so a background pixel shows
    // which source it came from.
    tile.SetImage(picture(qRgb(200, 30, 30)));
    const std::vector<MT_POLYGON> two = markers(2);
    tile.SetMarkers(two.data(), 2);

    for (int run = 0; run < 2; ++run) {
        // Each opening shows the tile's two polygons, not what the previous run drew.
        DialogChannelMt d;
        d.SetPyranoThread(&k.session);
        d.SetImage(picture(qRgb(0, 0, 255)));
        d.SetVideoTile(&tile);
        // The polygons are there as soon as SetVideoTile returns; no refresh has to pass first.
        ASSERT_EQ(d.drawView()->m_drawObjects.size(), 2) << run;
        auto *first = qobject_cast<CDrawPoly *>(d.drawView()->m_drawObjects.first());
        ASSERT_NE(first, nullptr);
        // 10 x 741/384 is about 19.3, truncated to 19.
        EXPECT_EQ(first->GetPoints()[0], QPoint(int(10 * 741.0 / 384), 0)); // on the top edge, kept
        // If this polygon survived into the second run, the count there would be three and not
        // two.
        addPoly(d.drawView(), {{1, 1}, {50, 1}, {50, 50}});
        EXPECT_EQ(d.refreshTimer()->interval(), 40);
        EXPECT_TRUE(d.refreshTimer()->isActive());
        // No events have been processed since the timer started, so the first refresh cannot have
        // replaced the blue picture yet.
        EXPECT_EQ(d.drawView()->backgroundImage().pixel(5, 5), qRgb(0, 0, 255));
        // The tile's picture becomes the background at the next refresh.
        ASSERT_TRUE(waitFor([&] { return d.drawView()->backgroundImage().pixel(5, 5) == qRgb(200, 30, 30); }));
        // Without a picture in the tile the previous background stays.
        tile.ResetImage();
        QImage none;
        // Makes sure the tile really has no picture to give, or the wait below would prove
        // nothing.
        ASSERT_FALSE(tile.GetImage(none) && !none.isNull());
        // Several refresh periods pass, so the timer has had its chance to change the background.
        QTest::qWait(3 * d.timing().refresh.count());
        EXPECT_EQ(d.drawView()->backgroundImage().pixel(5, 5), qRgb(200, 30, 30));
        // Puts the red picture back for the second run, which waits for it again.
        tile.SetImage(picture(qRgb(200, 30, 30)));
    }

    // More records than the dialog's buffer: none is loaded.
    const std::vector<MT_POLYGON> eleven = markers(11);
    tile.SetMarkers(eleven.data(), 11);
    DialogChannelMt d;
    d.SetPyranoThread(&k.session);
    d.SetVideoTile(&tile);
    EXPECT_TRUE(d.drawView()->m_drawObjects.isEmpty());
}

TEST(ChannelMtDialog, FactoryMadeAtStartUpOpensTheDialog)
{
    const ChannelMtDialogView::Factory maker = channelMtDialogMaker();
    ASSERT_TRUE(bool(maker));
    std::unique_ptr<ChannelMtDialogView> view = maker();
    auto *adapter = dynamic_cast<ChannelMtDialogAdapter *>(view.get());
    ASSERT_NE(adapter, nullptr);
    // Neither Rejected (0) nor Accepted (1), so a callback that never ran is noticed.
    int result = -1;
    view->SetImage(picture(qRgb(1, 2, 3)));
    // The call returns while the dialog is still open; the result arrives through the callback
    // when the dialog closes.
    view->open([&](int r) { result = r; });
    ASSERT_TRUE(adapter->dialog()->isVisible());
    EXPECT_EQ(adapter->dialog()->drawView()->backgroundImage().pixel(0, 0), qRgb(1, 2, 3));
    click(*adapter->dialog(), "_btnNo");
    EXPECT_FALSE(adapter->dialog()->isVisible());
    EXPECT_EQ(result, int(QDialog::Rejected));
    // The callback refers to result, which is declared after view and would go out of scope first.
    // Ending the view here keeps that reference valid for the view's whole life.
    view.reset();
}
