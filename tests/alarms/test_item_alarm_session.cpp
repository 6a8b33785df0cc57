// A spot of a live window edited through the real properties dialog, its answer carried by
// a session to the camera simulator.
#include "CommandCodes.h"
#include "DebugExeParams.h"
#include "DlgItemFlagPro.h"
#include "Kind1Session.h"
#include "OverlayFakes.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagPoint.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

// Follows one edit from the dialog to the wire: the view's signals are connected to session slots,
// the session sends commands, and the simulator's record is decoded byte by byte. The scene opens
// the dialog itself, so the test finds it among the visible top-level widgets and fills it by
// object name. Sending takes time, so results are polled with waitFor and not read at once. The
// session must be running before the dialog is saved.
DlgItemFlagPro *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DlgItemFlagPro *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Returns an empty array while no such command is on record, which lets callers poll it. With
// several on record the newest counts. The record keeps payloads as hex text, hence the
// conversion.
QByteArray lastPayload(const QString &rec, uint32_t code)
{
    const QList<QJsonObject> requests = CamSim::commandRequests(rec, code);
    return requests.isEmpty() ? QByteArray() : QByteArray::fromHex(requests.last().value("payload").toString().toLatin1());
}

} // namespace

TEST(ItemAlarmSession, SavedSpotAlarmAndLocalParametersReachTheCamera)
{
    resetProgramSettings();
    DebugExeParams::reset();
    Kind1Session k;
    ASSERT_NO_FATAL_FAILURE(k.start());
    OverlayFixture f;
    f.scene()->setItemDialogMaker([] { return std::make_unique<DlgItemFlagPro>(); });
    // Connected by hand here, in place of the window that would otherwise join view and session.
    QObject::connect(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_AlarmPoint, &k.session,
                     &PyranoThread::slot_AlarmPoint);
    QObject::connect(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_LocalParams_Point, &k.session,
                     &PyranoThread::slot_LocalParams_Point);
    f.scene()->AddPointInfo(0, 200, 150);
    QGraphicsItemFlagPoint *spot = nullptr;
    // The type check is what makes the static_cast valid, since the scene may hold other items
    // too.
    for (QGraphicsItem *i : f.scene()->items())
        if (i->type() == ItemSpot)
            spot = static_cast<QGraphicsItemFlagPoint *>(i);
    ASSERT_NE(spot, nullptr);
    // Returns while the dialog is still open, so the test can fill it in afterwards.
    spot->editProperties();
    DlgItemFlagPro *dlg = openDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QComboBox *>("_cbAlarm")->setCurrentIndex(1); // "Alarm Above Threshold"
    dlg->findChild<QLineEdit *>("_lineEditAlarmAbove")->setText("30.0");
    dlg->findChild<QLineEdit *>("_lineEditEmissivity")->setText("0.95");
    dlg->findChild<QLineEdit *>("_lineEditReflectiveTemperature")->setText("21.0");
    dlg->findChild<QLineEdit *>("_lineEditDistance")->setText("3.0");
    QTest::mouseClick(dlg->findChild<QPushButton *>("_btnSave"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());

    QByteArray alarmPayload, attributePayload;
    // Saving sends two separate commands, so the wait ends only when both payloads have arrived.
    ASSERT_TRUE(waitFor([&] {
        alarmPayload = lastPayload(k.rec, COMMAND_SET_POINT_ALARM_INFO);
        attributePayload = lastPayload(k.rec, COMMAND_SET_POINT_ATTRIBUTE);
        return !alarmPayload.isEmpty() && !attributePayload.isEmpty();
    }));
    // The alarm: spot 0, the dialog's mode 1 as the camera's rule 0, 30 °C.
    ASSERT_GE(alarmPayload.size(), 25);
    EXPECT_EQ(quint8(alarmPayload[0]), 0);
    // Counted from the end, so the number of bytes in front of the 24-byte block does not matter.
    // The size check above keeps this pointer inside the payload.
    const char *block = alarmPayload.constData() + alarmPayload.size() - 24;
    EXPECT_EQ(qFromLittleEndian<quint32>(block), 0u);
    float high = 0;
    // Read as little-endian integer bits first, then copied into a float; this works on hosts of
    // either byte order and needs no aligned address.
    const quint32 highBits = qFromLittleEndian<quint32>(block + 8);
    std::memcpy(&high, &highBits, 4);
    EXPECT_FLOAT_EQ(high, 30.0f);
    // The local parameters: spot 0, emissivity 950, distance 30 tenths, 21 °C.
    ASSERT_EQ(attributePayload.size(), 61);
    EXPECT_EQ(quint8(attributePayload[0]), 0);
    // One byte of spot number comes first, leaving a 60-byte structure whose offsets are used
    // below.
    const char *point = attributePayload.constData() + 1;
    // Only the lowest bit is compared, so other bits in this field may change without failing the
    // test.
    EXPECT_EQ(qFromLittleEndian<quint32>(point) & 1u, 1u);
    // The camera takes whole numbers: 0.95 is sent as 950 thousandths and 3.0 as 30 tenths,
    // whereas the temperature stays a float.
    EXPECT_EQ(qFromLittleEndian<quint16>(point + 8), 950);
    EXPECT_EQ(qFromLittleEndian<quint32>(point + 12), 30u);
    float bk = 0;
    const quint32 bkBits = qFromLittleEndian<quint32>(point + 20);
    std::memcpy(&bk, &bkBits, 4);
    EXPECT_FLOAT_EQ(bk, 21.0f);

    // Refused input sends nothing more and leaves the dialog open.
    const int alarmsBefore = CamSim::commandRequests(k.rec, COMMAND_SET_POINT_ALARM_INFO).size();
    spot->editProperties();
    dlg = openDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->findChild<QLineEdit *>("_lineEditEmissivity")->setText("0");
    QTest::mouseClick(dlg->findChild<QPushButton *>("_btnSave"), Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    QTest::mouseClick(dlg->findChild<QPushButton *>("_btnCancel"), Qt::LeftButton);
    // Gives the wait something to look for: a command that was not sent cannot be waited for, but
    // one sent after it can. Once this one is on record, the alarm count is compared.
    k.session.SetStallIndex(9);
    ASSERT_TRUE(waitFor([&] { return !CamSim::commandRequests(k.rec, COMMAND_SET_MT_STALL).isEmpty(); }));
    EXPECT_EQ(CamSim::commandRequests(k.rec, COMMAND_SET_POINT_ALARM_INFO).size(), alarmsBefore);
    k.session.stopSession();
}
