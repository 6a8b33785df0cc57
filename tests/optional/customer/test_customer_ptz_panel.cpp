// The customer housing panel against the camera simulator's housing: the requests each
// control sends (recorded by the simulator), the answers it shows, and its binding.
#include "CommandCodes.h"
#include "LogCapture.h"
#include "PanelTestSupport.h"
#include "WidgetKoreanDambira.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace PanelTest;

namespace {

using Panel = WidgetKoreanDambira;
const QSet<uint32_t> kPanelCodes{COMMAND_SET_KoreanDambira, COMMAND_AUTO_FOCUS};

QString F(uint32_t code, const QString &payload = QString()) { return QString::number(code, 16) + ":" + payload; }
QString housing(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    return F(COMMAND_SET_KoreanDambira, ptzInfo(fields));
}
QString sub(int s) { return housing({{0, le32(s)}}); }

template <typename T>
T *child(Panel &p, const char *name)
{
    T *w = p.findChild<T *>(name);
    EXPECT_TRUE(w) << name;
    return w;
}
QPushButton *button(Panel &p, const char *name) { return child<QPushButton>(p, name); }
QTableWidgetItem *cell(Panel &p, const char *table, int row, int column)
{
    return child<QTableWidget>(p, table)->item(row, column);
}

struct PanelOnCamera : ::testing::Test
{
    SessionTest::Kind1Session camera;
    std::unique_ptr<Panel> panel;
    int seen = 0; // housing and auto-focus requests compared so far

    void start(const QStringList &args = {"--customer-housing"})
    {
        ASSERT_NO_FATAL_FAILURE(camera.start(args));
        panel = std::make_unique<Panel>();
        panel->SetPyranoThread(&camera.session);
        panel->SetCameraIp("127.0.0.1");
    }
    // The requests the step made, in order, as "code:payload".
    QStringList step(const std::function<void(Panel &)> &act, int expected)
    {
        act(*panel);
        QStringList out;
        for (const Request &r : newRequests(camera.rec, kPanelCodes, seen, expected))
            out << F(r.code, r.payload);
        seen += expected;
        return out;
    }
    void TearDown() override { panel.reset(); }
};

TEST_F(PanelOnCamera, EveryControlSendsItsRecordInOrder)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QByteArray s31 = QByteArray::fromHex("1f1f");
    struct Row
    {
        const char *name;
        std::function<void(Panel &)> act;
        QStringList frames;
    };
    const Row rows[] = {
        {"left with release-stop on: move, stop, auto-focus", [](Panel &p) { button(p, "_btnLeft")->click(); },
         {housing({{0, le32(1)}, {4, le32(0)}, {16, s31}}), sub(0), F(COMMAND_AUTO_FOCUS)}},
        {"zoom in: zoom with the zoom mode, stop", [](Panel &p) { button(p, "_btnZoomIn")->click(); },
         {housing({{0, le32(10)}, {8, le32(0)}, {40, le32(3)}}), sub(0)}},
        {"focus far: focus, stop", [](Panel &p) { button(p, "_btnFocusFar")->click(); },
         {housing({{0, le32(11)}, {8, le32(1)}, {40, le32(3)}}), sub(0)}},
        {"release-stop off: right sends the move only",
         [](Panel &p) {
             button(p, "_btnAutoRun")->click();
             button(p, "_btnRight")->click();
         },
         {housing({{0, le32(1)}, {4, le32(1)}, {16, s31}})}},
        {"stop button", [](Panel &p) { button(p, "_btnStop")->click(); }, {sub(0)}},
        {"speeds 63 / 0, down, release-stop on again",
         [](Panel &p) {
             button(p, "_btnManualOn")->click();
             child<QSlider>(p, "_horizontalSliderSpeed")->setValue(63);
             child<QSlider>(p, "_verticalSliderSpeed")->setValue(0);
             button(p, "_btnDown")->click();
             child<QSlider>(p, "_horizontalSliderSpeed")->setValue(31);
             child<QSlider>(p, "_verticalSliderSpeed")->setValue(31);
         },
         {housing({{0, le32(1)}, {4, le32(7)}, {16, byte(63)}}), sub(0), F(COMMAND_AUTO_FOCUS)}},
        {"Aux3 checked, then unchecked",
         [](Panel &p) {
             child<QCheckBox>(p, "_checkBoxAux3")->click();
             child<QCheckBox>(p, "_checkBoxAux3")->click();
         },
         {housing({{0, le32(13)}, {8, le32(3)}, {24, le32(3)}}), housing({{0, le32(13)}, {8, le32(4)}, {24, le32(3)}})}},
        {"Aux7 checked", [](Panel &p) { child<QCheckBox>(p, "_checkBoxAux7")->click(); },
         {housing({{0, le32(13)}, {8, le32(3)}, {24, le32(7)}})}},
        {"Temp Set FAN 5 Heater 0", [](Panel &p) { button(p, "_btnTempSet")->click(); },
         {housing({{0, le32(13)}, {8, le32(5)}, {24, le32(8)}, {28, byte(5)}})}},
        {"Temp Set FAN 50 Heater 20",
         [](Panel &p) {
             child<QSpinBox>(p, "_spinBoxFan")->setValue(50);
             child<QSpinBox>(p, "_spinBoxHeater")->setValue(20);
             button(p, "_btnTempSet")->click();
         },
         {housing({{0, le32(13)}, {8, le32(5)}, {24, le32(8)}, {28, byte(50)}, {29, byte(20)}})}},
        {"preset 7: set, go, clear",
         [](Panel &p) {
             child<QSpinBox>(p, "_spinBoxPresetID")->setValue(7);
             button(p, "_btnPresetSet")->click();
             button(p, "_btnPresetGo")->click();
             button(p, "_btnPresetClr")->click();
         },
         {housing({{0, le32(2)}, {12, le32(7)}}), housing({{0, le32(3)}, {12, le32(7)}}),
          housing({{0, le32(4)}, {12, le32(7)}})}},
        {"reset, temperatures, present, maximum, minimum position",
         [](Panel &p) {
             for (const char *b : {"_btnResetCamera", "_btnTempAuxView", "_btnInquirePos", "_btnInquireMaxPos",
                                   "_btnInquireMinPos"})
                 button(p, b)->click();
         },
         {sub(12), sub(14), sub(16), sub(18), sub(17)}},
        {"Run: 12345 -> 0x2345, empty -> 0, -1A, 7F",
         [](Panel &p) {
             const char *texts[] = {"12345", "", "-1A", "7F"};
             for (int r = 0; r < 4; ++r)
                 cell(p, "_tableWidgetAbsolutePos", r, 2)->setText(texts[r]);
             button(p, "_btnAbsolutePosition")->click();
         },
         {housing({{0, le32(15)}, {32, le16(0x2345)}, {34, le16(0)}, {36, le16(-26)}, {38, le16(0x7F)}})}},
        {"Run with text that is no number sends 0",
         [](Panel &p) {
             cell(p, "_tableWidgetAbsolutePos", 0, 2)->setText("G1");
             button(p, "_btnAbsolutePosition")->click();
         },
         {housing({{0, le32(15)}, {34, le16(0)}, {36, le16(-26)}, {38, le16(0x7F)}})}},
        {"Opt-Zoom: zoom mode 1, then zoom out carries it",
         [](Panel &p) {
             child<QRadioButton>(p, "_radioButtonOptZoom")->click();
             button(p, "_btnZoomOut")->click();
         },
         {housing({{0, le32(19)}, {40, le32(1)}}), housing({{0, le32(10)}, {8, le32(1)}, {40, le32(1)}}), sub(0)}},
        {"E-Zoom and Opt,E-Zoom",
         [](Panel &p) {
             child<QRadioButton>(p, "_radioButtonEZoom")->click();
             child<QRadioButton>(p, "_radioButtonOptEZoom")->click();
             button(p, "_btnFocusNear")->click();
         },
         {housing({{0, le32(19)}, {40, le32(2)}}), housing({{0, le32(19)}, {40, le32(0)}}),
          housing({{0, le32(11)}, {8, le32(0)}, {40, le32(0)}}), sub(0)}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(step(row.act, row.frames.size()), row.frames);
    }
    // The golden frame of "up" at 31 / 31: 74 bytes, sum 0x45.
    const int before = requests(camera.rec, kPanelCodes).size();
    EXPECT_EQ(before, seen);
    button(*panel, "_btnAutoRun")->click();
    button(*panel, "_btnUp")->click();
    const QList<Request> up = newRequests(camera.rec, kPanelCodes, before, 1);
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].frame, "ff004000" "35000080" "01000000" "06000000" "0000000000000000" "1f1f"
                           + QString(46 * 2, '0') + "45ff");
    EXPECT_EQ(up[0].frame.size(), 74 * 2);
}

TEST_F(PanelOnCamera, AbsolutePositionCellsConvertAndClear)
{
    Panel p;
    struct Row
    {
        const char *hex;
        const char *decimal; // what column 1 shows afterwards
    };
    const Row rows[] = {{"1A", "26"}, {"-1A", "-26"}, {"G1", "-26"}, {"12345", "74565"}, {"0", "0"}, {"", "0"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.hex);
        cell(p, "_tableWidgetAbsolutePos", 1, 2)->setText(r.hex);
        EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", 1, 1)->text(), r.decimal);
        EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", 1, 0)->text(), "PAN");
        EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", 1, 1)->flags(), Qt::NoItemFlags);
    }
    cell(p, "_tableWidgetAbsolutePos", 3, 2)->setText("7F");
    button(p, "_btnClearAbsolutePosition")->click();
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", r, 1)->text(), "0000");
        EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", r, 2)->text(), "");
    }
    EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", 0, 0)->text(), "TILT");
    EXPECT_EQ(cell(p, "_tableWidgetAbsolutePos", 3, 0)->text(), "FOCUS");
}

TEST_F(PanelOnCamera, AuxTextsFollowOnlySetCameraIpAndAnEmptyAddressDisablesTheControls)
{
    ASSERT_NO_FATAL_FAILURE(start());
    auto *aux3 = child<QCheckBox>(*panel, "_checkBoxAux3");
    aux3->click();
    EXPECT_TRUE(aux3->isChecked());
    EXPECT_EQ(aux3->text(), "Aux3 Off");
    panel->SetCameraIp("127.0.0.1");
    EXPECT_EQ(aux3->text(), "Aux3 on");
    EXPECT_EQ(child<QCheckBox>(*panel, "_checkBoxAux4")->text(), "Aux4 Off");
    EXPECT_EQ(child<QLabel>(*panel, "_labelCameraIp")->text(), "127.0.0.1");

    panel->SetCameraIp(QString());
    EXPECT_FALSE(child<QWidget>(*panel, "_groupBoxWidgets")->isEnabled());
    EXPECT_FALSE(button(*panel, "_btnUp")->isEnabled());
    // Disabled controls send nothing; enabled again they do.
    button(*panel, "_btnStop")->click();
    panel->SetCameraIp("127.0.0.1");
    EXPECT_TRUE(button(*panel, "_btnUp")->isEnabled());
    EXPECT_EQ(step([](Panel &p) { button(p, "_btnResetCamera")->click(); }, 2).value(0),
              housing({{0, le32(13)}, {8, le32(3)}, {24, le32(3)}}));
    EXPECT_EQ(requests(camera.rec, kPanelCodes).last().payload, ptzInfo({{0, le32(12)}}));
}

TEST_F(PanelOnCamera, AnswersShowTemperaturesStatesAndPositions)
{
    ASSERT_NO_FATAL_FAILURE(start({"--customer-housing", "--housing-temps", "35,-3,10"}));
    auto *pcb = child<QLineEdit>(*panel, "_lineEditPcbTem");
    auto *ret = child<QLabel>(*panel, "_labelRet");
    button(*panel, "_btnTempAuxView")->click();
    ASSERT_TRUE(waitFor([&] { return pcb->text() == "35"; }));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditFan")->text(), "-3");
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditHeater")->text(), "10");
    EXPECT_EQ(ret->text(), "cmd=\n14,\nret=\n0");
    const struct
    {
        const char *label;
        const char *style;
    } states[] = {{"_labelCheckWiper", "color:green"}, {"_labelCheckDefros", "color:red"},
                  {"_labelCheckLaser", "color:green"}, {"_labelCheckCamer", "color:red"},
                  {"_labelCheckThCam", "color:green"}, {"_labelCheckFan", "color:red"},
                  {"_labelCheckHeater", "color:green"}};
    for (const auto &s : states)
        EXPECT_EQ(child<QLabel>(*panel, s.label)->styleSheet(), s.style) << s.label;

    // The housing keeps the outputs and set-points the panel sends.
    child<QCheckBox>(*panel, "_checkBoxAux2")->click(); // on
    child<QCheckBox>(*panel, "_checkBoxAux1")->click(); // on, as the housing had it
    child<QCheckBox>(*panel, "_checkBoxAux1")->click(); // off
    child<QSpinBox>(*panel, "_spinBoxFan")->setValue(12);
    child<QSpinBox>(*panel, "_spinBoxHeater")->setValue(3);
    button(*panel, "_btnTempSet")->click();
    button(*panel, "_btnTempAuxView")->click();
    ASSERT_TRUE(waitFor([&] { return child<QLineEdit>(*panel, "_lineEditFan")->text() == "12"; }));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditHeater")->text(), "3");
    EXPECT_EQ(child<QLabel>(*panel, "_labelCheckDefros")->styleSheet(), "color:green");
    EXPECT_EQ(child<QLabel>(*panel, "_labelCheckWiper")->styleSheet(), "color:red");

    // Positions: tilt -5 set by Run comes back as the present position.
    struct Row
    {
        const char *button;
        QStringList shown;
        const char *feedback;
    };
    const Row rows[] = {
        {"_btnInquirePos", {"0x-5", "0x0", "0x1a", "0x0"}, "cmd=\n16,\nret=\n0"},
        {"_btnInquireMinPos", {"0x-5a", "0x-b4", "0x0", "0x0"}, "cmd=\n17,\nret=\n0"},
        {"_btnInquireMaxPos", {"0x5a", "0xb4", "0x4000", "0x1000"}, "cmd=\n18,\nret=\n0"},
    };
    cell(*panel, "_tableWidgetAbsolutePos", 0, 2)->setText("-5");
    cell(*panel, "_tableWidgetAbsolutePos", 1, 2)->setText("0");
    cell(*panel, "_tableWidgetAbsolutePos", 2, 2)->setText("1A");
    cell(*panel, "_tableWidgetAbsolutePos", 3, 2)->setText("");
    button(*panel, "_btnAbsolutePosition")->click();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.button);
        button(*panel, r.button)->click();
        ASSERT_TRUE(waitFor([&] { return ret->text() == r.feedback; }));
        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown << cell(*panel, "_tableWidgetPresentPos", row, 1)->text();
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(ret->text().split('\n').size(), 4);
    }
    // Other answers change only the feedback.
    button(*panel, "_btnResetCamera")->click();
    ASSERT_TRUE(waitFor([&] { return ret->text() == "cmd=\n12,\nret=\n0"; }));
    EXPECT_EQ(cell(*panel, "_tableWidgetPresentPos", 2, 1)->text(), "0x4000");
    EXPECT_EQ(pcb->text(), "35");
}

// Answers shorter than the 20-byte record are only logged; the dispatch copies the record
// from anywhere in the reply buffer. Emitted on this thread, the answer reaches the panel at once.
TEST_F(PanelOnCamera, ShortAnswersAreOnlyLogged)
{
    PyranoThread session;
    Panel p;
    p.SetPyranoThread(&session);
    HaiSiTcpThead *c = session.GetHaiSiTcpThead();
    auto *ret = child<QLabel>(p, "_labelRet");
    QByteArray reply = QByteArray(1, 'x') + le32(16) + le32(-2) + le16(-5) + le16(7) + le16(0) + le16(1) + QByteArray(4, 0);
    struct Row
    {
        int length;
        const char *feedback;
    };
    LogCapture log;
    const Row rows[] = {{0, ""}, {4, ""}, {19, ""}, {20, "cmd=\n16,\nret=\n-2"}, {24, "cmd=\n16,\nret=\n-2"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.length);
        ret->clear();
        c->dispatchReply(reply.constData() + 1, r.length, RES_SET_KoreanDambira);
        EXPECT_EQ(ret->text(), r.feedback);
        EXPECT_TRUE(log.contains(QStringLiteral("PTZ_CLIENT_RES_t %1").arg(r.length)));
    }
    EXPECT_EQ(cell(p, "_tableWidgetPresentPos", 0, 1)->text(), "0x-5");
    EXPECT_EQ(cell(p, "_tableWidgetPresentPos", 1, 1)->text(), "0x7");
}

} // namespace
