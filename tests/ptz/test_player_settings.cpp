/*
 * Checks that a settings record survives the trip through the player settings panel. A record goes
 * in with SetPlaySettings, or controls are changed by hand, and GetPlaySettings fills a second
 * record that is compared whole with the expected one. Controls are looked up by object name, so
 * those names and the list contents are pinned as well. Widget tests build their own panels, so no
 * choice leaks from one test into another.
 */
#include "PlayerSettings.h"
#include "WidgetPlayerSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>

namespace {
template <class T>
T *child(QWidget &panel, const char *name)
{
    // A missing name, or one on a control of another type, gives null and a recorded failure.
    // ASSERT cannot be used here, as it needs a function that returns void.
    T *w = panel.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// `last` is included: rates(25, true) gives "0" to "25" and then "50", 27 entries in all.
QStringList rates(int last, bool fifty)
{
    QStringList list;
    for (int i = 0; i <= last; ++i)
        list << QString::number(i);
    if (fifty)
        list << QStringLiteral("50");
    return list;
}

// Arguments follow the field order: three show flags, three transport flags where true means TCP,
// then the two rates. The six bools stand side by side, so a swapped pair still compiles.
PlayerSettings record(bool rtsp, bool jpg, bool raw, bool jpgTcp, bool rawTcp, bool tempTcp, int jpgFps, int tempFps)
{
    PlayerSettings r;
    r.bShowRtsp = rtsp;
    r.bShowJpg = jpg;
    r.bShowRawFrame = raw;
    r.bTransJpgOverTcp = jpgTcp;
    r.bTransRawOverTcp = rawTcp;
    r.bTransTempOverTcp = tempTcp;
    r.nJpgFps = jpgFps;
    r.nTempFps = tempFps;
    return r;
}
}

TEST(PlayerSettings, RecordLayoutAndDefaults)
{
    // The flags fill bytes 0 to 5; two padding bytes then align the first int at 8. Adding or
    // reordering a field breaks these checks.
    EXPECT_EQ(offsetof(PlayerSettings, bShowRtsp), 0u);
    EXPECT_EQ(offsetof(PlayerSettings, bTransTempOverTcp), 5u);
    EXPECT_EQ(offsetof(PlayerSettings, nJpgFps), 8u);
    EXPECT_EQ(offsetof(PlayerSettings, nTempFps), 12u);

    // Every field starts unlike its default, so one that initPlayerSettings left alone would show
    // in the comparison.
    PlayerSettings r = record(false, true, true, false, false, false, 25, 50);
    initPlayerSettings(r);
    EXPECT_EQ(r, record(true, false, false, true, true, true, 1, 3));
    EXPECT_EQ(r, PlayerSettings()); // the member defaults are the same values
}

TEST(WidgetPlayerSettings, FormHasTheNamedControls)
{
    WidgetPlayerSettings panel;
    EXPECT_EQ(panel.size(), QSize(461, 201));
    EXPECT_EQ(panel.minimumSize(), QSize(461, 201));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Form"));
    auto *group = child<QGroupBox>(panel, "groupBox");
    EXPECT_EQ(group->geometry(), QRect(10, 10, 440, 180));
    EXPECT_EQ(group->title(), QStringLiteral("Window1"));
    EXPECT_EQ(child<QRadioButton>(panel, "_radioButtonVideo")->text(), QStringLiteral("Rtsp"));
    EXPECT_EQ(child<QRadioButton>(panel, "_radioButtonJpg")->text(), QStringLiteral("JPG"));
    EXPECT_EQ(child<QRadioButton>(panel, "_radioButtonRawFrame")->text(), QStringLiteral("Raw Frame"));
    EXPECT_EQ(child<QLabel>(panel, "_labelRealTimeData")->text(), QStringLiteral("Temp. Stream"));
    EXPECT_EQ(child<QComboBox>(panel, "_comboBoxJpgSocket")->maximumWidth(), 80);

    const QStringList transport{QStringLiteral("Tcp"), QStringLiteral("Udp")};
    // Object names must match the form letter for letter, "Socekt" included.
    for (const char *name : {"_comboBoxJpgSocket", "_comboBoxRawFrameSocket", "_comboBoxRealTimeSocekt"})
        EXPECT_EQ(items(child<QComboBox>(panel, name)), transport) << name;
    EXPECT_EQ(items(child<QComboBox>(panel, "_comboBoxJpgFps")), rates(25, true));
    EXPECT_EQ(items(child<QComboBox>(panel, "_comboBoxRawFrameFps")), rates(25, true));
    EXPECT_EQ(items(child<QComboBox>(panel, "_comboBoxRealTimeFps")), rates(25, false));

    panel.show();
    // isVisible() is false for any child of a hidden window, so without showing the panel first
    // the raw frame check would pass for the wrong reason.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel)) << "not within 5 s";
    EXPECT_FALSE(child<QComboBox>(panel, "_comboBoxRawFrameFps")->isVisible());
    EXPECT_TRUE(child<QComboBox>(panel, "_comboBoxJpgFps")->isVisible());
}

TEST(WidgetPlayerSettings, WindowIndexTitlesThePanel)
{
    WidgetPlayerSettings panel;
    auto *group = child<QGroupBox>(panel, "groupBox");
    for (int i = 0; i < 4; ++i) {
        panel.SetWindowIndex(i);
        // The index counts from 0 and the title from 1: index 3 gives "Video:4".
        EXPECT_EQ(group->title(), QStringLiteral("Video:%1").arg(i + 1));
    }
}

TEST(WidgetPlayerSettings, FreshPanelReadsFirstItems)
{
    WidgetPlayerSettings panel;
    PlayerSettings r = record(false, true, true, false, false, false, 9, 9);
    panel.GetPlaySettings(&r);
    // The rates read 0, not the defaults 1 and 3, because an untouched box stands on its first
    // entry, "0". The first transport entry, "Tcp", likewise reads as true.
    EXPECT_EQ(r, record(true, false, false, true, true, true, 0, 0));
    panel.GetPlaySettings(nullptr); // no record: nothing to fill, no crash
}

TEST(WidgetPlayerSettings, ShowsAndReadsBackRecords)
{
    // What the panel reads back after showing a record: the panel offers one of the three
    // streams, so the shown choice wins in the order RTSP, raw frame, JPEG.
    const struct {
        PlayerSettings shown;
        PlayerSettings read;
    } cases[] = {
        {PlayerSettings(), PlayerSettings()},
        {record(true, false, false, true, true, false, 1, 3), record(true, false, false, true, true, false, 1, 3)},
        {record(false, true, false, false, true, true, 50, 25), record(false, true, false, false, true, true, 50, 25)},
        {record(false, false, true, true, false, true, 0, 0), record(false, false, true, true, false, true, 0, 0)},
        {record(false, true, true, false, false, false, 12, 7), record(false, false, true, false, false, false, 12, 7)},
        {record(true, true, true, true, true, true, 1, 3), record(true, false, false, true, true, true, 1, 3)},
    };
    for (const auto &c : cases) {
        // A new panel for each case keeps a choice left by the previous one from hiding a value
        // that was not applied.
        WidgetPlayerSettings panel;
        panel.SetPlaySettings(c.shown);
        PlayerSettings r;
        panel.GetPlaySettings(&r);
        EXPECT_EQ(r, c.read) << "jpgFps " << c.shown.nJpgFps << " tempFps " << c.shown.nTempFps;
        EXPECT_EQ(int(r.bShowRtsp) + int(r.bShowJpg) + int(r.bShowRawFrame), 1);
    }
}

TEST(WidgetPlayerSettings, ValuesOutsideTheListsKeepThePreviousChoice)
{
    WidgetPlayerSettings panel;
    // Puts every control on a known valid choice, so the next call has something to keep or to
    // replace.
    panel.SetPlaySettings(record(false, true, false, true, true, true, 5, 7));
    // All show flags off keeps JPG; 26 is not a JPEG rate, 50 not a temperature rate.
    panel.SetPlaySettings(record(false, false, false, false, false, false, 26, 50));
    PlayerSettings r;
    panel.GetPlaySettings(&r);
    // Only the transports changed: false is a valid choice there and selects "Udp", while the
    // stream and the rates 5 and 7 stay.
    EXPECT_EQ(r, record(false, true, false, false, false, false, 5, 7));
    EXPECT_EQ(child<QComboBox>(panel, "_comboBoxJpgFps")->currentText(), QStringLiteral("5"));
}

TEST(WidgetPlayerSettings, OperatorChoicesAreReadBack)
{
    WidgetPlayerSettings panel;
    panel.SetPlaySettings(PlayerSettings());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel)) << "not within 5 s";

    auto *raw = child<QRadioButton>(panel, "_radioButtonRawFrame");
    QTest::mouseClick(raw, Qt::LeftButton);
    EXPECT_TRUE(raw->isChecked());
    child<QComboBox>(panel, "_comboBoxRealTimeSocekt")->setCurrentIndex(1); // "Udp"
    // On a box that is not editable, setCurrentText selects the matching entry and does nothing if
    // there is none, so the text must be in the list.
    child<QComboBox>(panel, "_comboBoxRealTimeFps")->setCurrentText(QStringLiteral("25"));
    child<QComboBox>(panel, "_comboBoxJpgFps")->setCurrentText(QStringLiteral("50"));

    PlayerSettings r;
    panel.GetPlaySettings(&r);
    // The click also cleared RTSP, as one stream is chosen at a time. The JPEG and raw transports
    // keep the TCP setting shown at the start.
    EXPECT_EQ(r, record(false, false, true, true, true, false, 50, 25));

    // Reading does not change the panel.
    PlayerSettings again;
    panel.GetPlaySettings(&again);
    EXPECT_EQ(again, r);
}

TEST(WidgetPlayerSettings, RateTextThatIsNotANumberReadsAsZero)
{
    WidgetPlayerSettings panel;
    auto *fps = child<QComboBox>(panel, "_comboBoxJpgFps");
    // The list holds numbers only, so the box must be editable before it can carry other text.
    fps->setEditable(true);
    fps->setEditText(QStringLiteral("fast"));
    PlayerSettings r;
    panel.GetPlaySettings(&r);
    // The record starts with a JPEG rate of 1, so 0 proves the field was written.
    EXPECT_EQ(r.nJpgFps, 0);
}
