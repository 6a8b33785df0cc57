// The camera keypad and the administrator panel offscreen: what each control emits, the
// firmware transfer into a recording fan-out, and the live-view openers.
#include "AppPaths.h"
#include "DlgWarning.h"
#include "LiveViewToolOpeners.h"
#include "ProgramSettings.h"
#include "RemoteconfigTestSupport.h"
#include "TempAppDir.h"
#include "WOP_control.h"
#include "WidgetAdministrator.h"
#include "WidgetVirtualKeyboard.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ToolsTest::child;

namespace {

// Reduces the recorded emissions to their first argument as ints, in emission order, so a whole
// key sequence can be compared in one step. A short press and release of "_btnLeft" gives {1, 10}.
QList<int> keys(const QSignalSpy &spy)
{
    QList<int> out;
    for (const auto &args : spy)
        out << args.at(0).toInt();
    return out;
}

// Searches the application's top-level widgets by type and returns the first one that is showing.
// Hidden windows are skipped, so a closed window that still exists does not count. With two
// visible windows of the same type the result would depend on Qt's list order, which is why tests
// close what they opened.
template <typename T>
T *visibleTopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Waits with the event loop running, which the transfers need to make progress. The default limit
// is 60000 ms. The result goes into ASSERT_TRUE, so a wait that fails stops the test before it
// reads incomplete data.
TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

} // namespace

// The long code is the short one plus 5, and each release sends 10 whichever key it was. "_btnUp"
// gives {3, 10} unchecked and {8, 10} with the long-press box checked.
TEST(Keypad, EachKeySendsItsPressCodeThenTheRelease)
{
    // Declared before the keypad so that it is destroyed after it.
    TempAppDir app;
    WidgetVirtualKeyboard k;
    k.show();
    QSignalSpy spy(&k, &WidgetVirtualKeyboard::virtualKeyCmd);
    struct Row { const char *button; int shortCode; int longCode; };
    const Row rows[] = {{"_btnCenter", 0, 5}, {"_btnLeft", 1, 6}, {"_btnRight", 2, 7}, {"_btnUp", 3, 8}, {"_btnDown", 4, 9}};
    auto *longPress = child<QCheckBox>(&k, "_checkBoxLongPress");
    for (bool held : {false, true}) {
        longPress->setChecked(held);
        for (const Row &r : rows) {
            // Without this the emissions of earlier rows would pile up and the exact two-element
            // comparison would fail from the second row on.
            spy.clear();
            auto *b = child<QPushButton>(&k, r.button);
            // Press and release follow each other without delay, so the long code comes from the
            // checkbox and not from how long the button is held.
            QTest::mousePress(b, Qt::LeftButton);
            QTest::mouseRelease(b, Qt::LeftButton);
            EXPECT_EQ(keys(spy), (QList<int>{held ? r.longCode : r.shortCode, 10})) << r.button << held;
        }
    }
}

TEST(Keypad, TitleTextsAndServiceButtons)
{
    TempAppDir app;
    WidgetVirtualKeyboard k;
    k.SetDeviceIp("192.0.2.5");
    k.show();
    EXPECT_EQ(child<QLabel>(&k, "_labelTitle")->text(), "Virtual keyboard-192.0.2.5");
    EXPECT_EQ(child<QPushButton>(&k, "_btnCenter")->text(), "Middle");
    EXPECT_EQ(child<QPushButton>(&k, "_btnTransmtsFile")->text(), "Transmission");
    EXPECT_EQ(child<QPushButton>(&k, "_btnGuiMenuLayout")->text(), "Send interface switching command");
    // isHidden() reports that the button itself was hidden, independent of whether its parents are
    // showing.
    EXPECT_TRUE(child<QPushButton>(&k, "_btnGetDeviceInfo")->isHidden());
    EXPECT_TRUE(k.windowFlags() & Qt::FramelessWindowHint);

    QSignalSpy layout(&k, &WidgetVirtualKeyboard::signalGuiMenuLayout);
    QTest::mouseClick(child<QPushButton>(&k, "_btnGuiMenuLayout"), Qt::LeftButton);
    // The spy is already recording here. The total of two below therefore also shows that ticking
    // the box emits nothing by itself; its state travels with the next click.
    child<QCheckBox>(&k, "_checkBoxGuiMenuLayout")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(&k, "_btnGuiMenuLayout"), Qt::LeftButton);
    ASSERT_EQ(layout.size(), 2);
    EXPECT_FALSE(layout.at(0).at(0).toBool());
    EXPECT_TRUE(layout.at(1).at(0).toBool());

    QSignalSpy trans(&k, &WidgetVirtualKeyboard::signalTransmtsFile);
    QSignalSpy report(&k, &WidgetVirtualKeyboard::signal_OutputCameraReport);
    QTest::mouseClick(child<QPushButton>(&k, "_btnTransmtsFile"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&k, "_btnOutputCameraReport"), Qt::LeftButton);
    EXPECT_EQ(trans.size(), 1);
    EXPECT_EQ(report.size(), 1);

    // "Inquire": 0 at once, then whatever the session answers.
    auto *group = child<QGroupBox>(&k, "_groupBoxMtsFile");
    EXPECT_EQ(group->title(), "Collect data file");
    QSignalSpy inquire(&k, &WidgetVirtualKeyboard::signal_GetMtcCount);
    // Puts a non-zero count in the title first, so that the 0 seen after the click must come from
    // the click and not from the initial state.
    k.slot_updateMtcCount(9);
    QTest::mouseClick(child<QPushButton>(&k, "_pushButtonCheckMtcCount"), Qt::LeftButton);
    EXPECT_EQ(inquire.size(), 1);
    // Read without running the event loop: the reset to 0 happens inside the click itself, before
    // an answer can arrive through slot_updateMtcCount.
    EXPECT_EQ(group->title(), "Collect data file: 0");
    k.slot_updateMtcCount(4);
    EXPECT_EQ(group->title(), "Collect data file: 4");

    QTest::mouseClick(child<QPushButton>(&k, "_btnClose"), Qt::LeftButton);
    EXPECT_FALSE(k.isVisible());
}

// mtsFolder() is a static reference shared by all keypads. While it is empty a keypad falls back
// to D/MTC; only a folder picked in the dialog is stored there, whereas a typed one stays in its
// own line edit.
TEST(Keypad, SaveSendsTheTypedFolderAndAChosenFolderOutlivesTheKeypad)
{
    TempAppDir app;
    QTemporaryDir chosen;
    // The stored folder outlives single tests, so it is emptied here to make the default path
    // predictable, and again at the end so that later tests do not inherit the temporary folder.
    WidgetVirtualKeyboard::mtsFolder().clear();
    {
        // The inner scope destroys this keypad before the second one is built, leaving the shared
        // folder as the way the choice can carry over.
        WidgetVirtualKeyboard k;
        k.show();
        auto *dir = child<QLineEdit>(&k, "_lineEditDir");
        EXPECT_EQ(dir->text(), AppPaths::filePath("D/MTC"));
        QSignalSpy save(&k, &WidgetVirtualKeyboard::signalSaveMtsFile);
        QTest::mouseClick(child<QPushButton>(&k, "_btnSaveMtsFile"), Qt::LeftButton);
        ASSERT_EQ(save.size(), 1);
        EXPECT_EQ(save.at(0).at(0).toString(), AppPaths::filePath("D/MTC"));
        // After saving, the default folder exists on disk.
        EXPECT_TRUE(QDir(AppPaths::filePath("D/MTC")).exists());
        dir->setText(chosen.path() + "/typed");
        QTest::mouseClick(child<QPushButton>(&k, "_btnSaveMtsFile"), Qt::LeftButton);
        EXPECT_EQ(save.at(1).at(0).toString(), chosen.path() + "/typed");

        // "..." with a cancelled choice changes nothing; a chosen folder shows at once.
        QTest::mouseClick(child<QPushButton>(&k, "_btnSelectDir"), Qt::LeftButton);
        // The dialog is found by object name right after the click, which works because opening it
        // does not block the caller.
        auto *dialog = child<QFileDialog>(&k, "chooseMtsFolder");
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
        QApplication::processEvents();
        EXPECT_EQ(dir->text(), chosen.path() + "/typed");
        // Still empty although a typed folder was saved: neither typing, saving nor cancelling
        // writes the shared value.
        EXPECT_TRUE(WidgetVirtualKeyboard::mtsFolder().isEmpty());
        QTest::mouseClick(child<QPushButton>(&k, "_btnSelectDir"), Qt::LeftButton);
        QApplication::processEvents();
        // Looked up again, since the pointer from the cancelled choice need not be the dialog that
        // this click opened.
        dialog = k.findChild<QFileDialog *>("chooseMtsFolder");
        ASSERT_NE(dialog, nullptr);
        // Emitting the signal directly stands for the user's pick. The close that follows must not
        // undo the choice.
        emit dialog->fileSelected(chosen.path());
        dialog->close();
        EXPECT_EQ(dir->text(), chosen.path());
    }
    WidgetVirtualKeyboard second;
    EXPECT_EQ(child<QLineEdit>(&second, "_lineEditDir")->text(), chosen.path());
    WidgetVirtualKeyboard::mtsFolder().clear();
}

TEST(Administrator, EveryButtonEmitsForAllCameras)
{
    WidgetAdministrator a;
    a.show();
    EXPECT_EQ(a.windowTitle(), "Administrator");
    QSignalSpy set(&a, &WidgetAdministrator::signal_OnClickSetAll);
    // One unusable field blocks the whole emission. A decimal comma, an empty text and a trailing
    // unit such as "2m" are refused, while a negative temperature such as "-20" passes.
    struct Row { const char *e, *r, *d; bool sent; };
    const Row rows[] = {{"0.97", "30.0", "2.0", true},  {"0,97", "30.0", "2.0", false}, {"0.5", "-20", "100", true},
                        {"0.97", "30,0", "2.0", false}, {"", "30.0", "2.0", false},     {"0.97", "30.0", "2m", false}};
    for (const Row &r : rows) {
        set.clear();
        child<QLineEdit>(&a, "lineEditEmissivity")->setText(r.e);
        child<QLineEdit>(&a, "lineEditReflTemp")->setText(r.r);
        child<QLineEdit>(&a, "lineEditDistance")->setText(r.d);
        QTest::mouseClick(child<QPushButton>(&a, "_btnOnClickSet"), Qt::LeftButton);
        // Fatal on a mismatch because the lines below read the first emission. The row's texts are
        // printed to identify the failing case.
        ASSERT_EQ(set.size(), r.sent ? 1 : 0) << r.e << " " << r.r << " " << r.d;
        if (r.sent) {
            EXPECT_FLOAT_EQ(set.at(0).at(0).toFloat(), QString(r.e).toFloat());
            EXPECT_FLOAT_EQ(set.at(0).at(1).toFloat(), QString(r.r).toFloat());
            EXPECT_FLOAT_EQ(set.at(0).at(2).toFloat(), QString(r.d).toFloat());
        }
    }
    QSignalSpy osd(&a, &WidgetAdministrator::signal_ShowDebugOSD);
    QTest::mouseClick(child<QCheckBox>(&a, "checkBoxShowDebugOSD"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(&a, "checkBoxShowDebugOSD"), Qt::LeftButton);
    ASSERT_EQ(osd.size(), 2);
    EXPECT_TRUE(osd.at(0).at(0).toBool());
    EXPECT_FALSE(osd.at(1).at(0).toBool());

    QSignalSpy stall(&a, &WidgetAdministrator::signal_SetStallAll);
    // The spy is attached before the selection, so the single emission below belongs to the
    // button. What is sent is the index 1, not the item's text.
    child<QComboBox>(&a, "comboBoxStall")->setCurrentIndex(1); // "B"
    QTest::mouseClick(child<QPushButton>(&a, "_btnOnClickSetStall"), Qt::LeftButton);
    ASSERT_EQ(stall.size(), 1);
    EXPECT_EQ(stall.at(0).at(0).toInt(), 1);
    QSignalSpy reboot(&a, &WidgetAdministrator::signal_RebootAll);
    QSignalSpy zero(&a, &WidgetAdministrator::signal_DoZeroAll);
    QSignalSpy gray(&a, &WidgetAdministrator::signal_ShowGrayAndPot);
    QTest::mouseClick(child<QPushButton>(&a, "_btnOnClickReboot"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&a, "_btnOnClickDoZero"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&a, "_btnShowGrayAndPot"), Qt::LeftButton);
    EXPECT_EQ(reboot.size(), 1);
    EXPECT_EQ(zero.size(), 1);
    EXPECT_EQ(gray.size(), 1);
    // Without a controller the firmware button does nothing.
    QTest::mouseClick(child<QPushButton>(&a, "_btnUpgrade"), Qt::LeftButton);
    EXPECT_EQ(a.findChild<QFileDialog *>(), nullptr);
    EXPECT_FALSE(a.isUpgrading());
}

// Either of two conditions sends a file raw: a size above 1572864 bytes, or the suffix "pkg". The
// limit itself is still not raw, one byte more is. The suffix comparison is case-sensitive: "PKG"
// at 1048576 bytes meets neither condition, while "pkg" needs only 10 bytes.
TEST(Administrator, WhichFilesGoRaw)
{
    struct Row { qint64 size; const char *suffix; bool raw; };
    const Row rows[] = {{1572864, "bin", false}, {1572864, "", false}, {1572865, "bin", true},
                        {10, "pkg", true},       {1048576, "PKG", false}, {3000000, "img", true}};
    for (const Row &r : rows)
        EXPECT_EQ(WidgetAdministrator::goesRaw(r.size, r.suffix), r.raw) << r.size << r.suffix;
}

namespace {

// Gives each transfer test a shown panel whose sender records into a list instead of reaching a
// device. One list entry is one call of the sender, so tests can check the chunk or packet
// boundaries as well as the bytes. The directory is declared before the panel and therefore
// outlives it, together with the firmware files in it.
struct Transfer : ::testing::Test
{
    QTemporaryDir dir;
    WidgetAdministrator a;
    QList<QByteArray> sent;

    void SetUp() override
    {
        AdministratorTiming t;
        // Removes the pauses between packets and chunks so that transfers of thousands of pieces
        // finish quickly. The transfer still advances through the event loop.
        t.slowPacketPauseMs = t.fastPacketPauseMs = t.rawChunkPauseMs = t.rawMegabytePauseMs = 0;
        a.setTiming(t);
        // The QByteArray constructor makes a deep copy, so the record stays valid whatever the
        // panel does with its buffer afterwards.
        a.SetSender([this](const char *data, int length) { sent << QByteArray(data, length); });
        a.show();
    }
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ToolsTest::writeFile(path, bytes));
        return path;
    }
    QProgressBar *progress() { return child<QProgressBar>(&a, "_progressBarUpdate"); }
    QPushButton *button() { return child<QPushButton>(&a, "_btnUpgrade"); }
};

} // namespace

// The size is above the raw limit. 3000000 / 1024 is 2929.7, so 2930 chunks are expected, the last
// one holding the remaining 704 bytes. The progress maximum is that same chunk count.
TEST_F(Transfer, RawFileGoesWholeInKilobyteChunks)
{
    const QByteArray image = ToolsTest::rawFirmware(3000000);
    QSignalSpy ended(&a, &WidgetAdministrator::upgradeEnded);
    a.upgradeFile(file("camera.img", image));
    EXPECT_EQ(progress()->maximum(), 2930);
    EXPECT_EQ(button()->text(), "Stop upgrading");
    // A raw transfer shows the bare file name, whereas a packet transfer shows the full path.
    EXPECT_EQ(child<QLabel>(&a, "_labelUpgradeName")->text(), "camera.img");
    EXPECT_EQ(child<QLabel>(&a, "_labelUpgradeSize")->text(), "Size:3000000 Byte");
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    EXPECT_EQ(sent.size(), 2930);
    // Joining the chunks in order and comparing with the image catches lost, repeated or reordered
    // data.
    EXPECT_EQ(sent.join(), image);
    EXPECT_EQ(button()->text(), "Remote upgrade");
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_FALSE(a.isUpgrading());
}

TEST_F(Transfer, PacketFileGoesPacketForPacket)
{
    const QByteArray image = ToolsTest::packetFirmware(64 + 1000, 2);
    // The counts below hold for this exact length, so a different image from the helper stops the
    // test here.
    ASSERT_EQ(image.size(), 1064);
    QSignalSpy ended(&a, &WidgetAdministrator::upgradeEnded);
    const QString path = file("camera.bin", image);
    a.upgradeFile(path);
    // The bar's range is not the number of packets: it runs to 9 while 5 packets are sent.
    EXPECT_EQ(progress()->maximum(), 9);
    EXPECT_EQ(child<QLabel>(&a, "_labelUpgradeName")->text(), path);
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    // Compares the lists entry by entry, so the packet boundaries must match too, not just the
    // joined bytes.
    EXPECT_EQ(sent, ToolsTest::packetsOf(image));
    EXPECT_EQ(sent.size(), 5);
    EXPECT_EQ(button()->text(), "Remote upgrade");
}

// At 200 bytes and with this suffix the file does not qualify as raw, so it has to contain
// packets. The refusal comes within the call: nothing is waited for before the checks.
TEST_F(Transfer, AFileWithoutPacketsIsRefused)
{
    a.upgradeFile(file("notes.txt", QByteArray(200, 'x')));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(a.isUpgrading());
    DlgWarning *warning = visibleTopLevel<DlgWarning>();
    ASSERT_NE(warning, nullptr);
    bool shown = false;
    for (QLabel *l : warning->findChildren<QLabel *>())
        shown = shown || l->text() == "Not a valid file!";
    EXPECT_TRUE(shown);
    // Closed so that later searches for a visible warning do not find this one.
    warning->close();
}

TEST_F(Transfer, StopClickAndClosingEndTheTransfer)
{
    const QByteArray image = ToolsTest::rawFirmware(200000);
    QSignalSpy ended(&a, &WidgetAdministrator::upgradeEnded);
    // Pads the image to 1572865 bytes, the smallest size that goes raw by size alone. A complete
    // run would take 1537 chunks, so a single recorded chunk proves an early end.
    a.upgradeFile(file("a.img", image + QByteArray(1572865 - image.size(), 'a')));
    QTest::mouseClick(button(), Qt::LeftButton); // "Stop upgrading"
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(button()->text(), "Remote upgrade");

    sent.clear();
    // Sends the file written above a second time. The spy is not cleared, so the second end brings
    // its count to 2.
    a.upgradeFile(dir.filePath("a.img"));
    // Closing the panel ends the transfer as the button does, and upgradeEnded still arrives
    // afterwards.
    a.close();
    ASSERT_TRUE(waitFor([&] { return ended.size() == 2; }));
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(Transfer, TheButtonAsksForTheFile)
{
    QSignalSpy ended(&a, &WidgetAdministrator::upgradeEnded);
    QTest::mouseClick(button(), Qt::LeftButton);
    auto *dialog = a.findChild<QFileDialog *>("chooseFirmware");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    // The panel already counts as upgrading while the file is being chosen. Cancelling must
    // therefore end that state and emit upgradeEnded once, even though nothing was sent.
    EXPECT_TRUE(a.isUpgrading());
    dialog->reject();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(a.isUpgrading());
    EXPECT_TRUE(sent.isEmpty());
}

TEST(LiveViewOpeners, TheAdministratorOpensOnlyInTheChineseInterface)
{
    TempAppDir app;
    // The language is a global, saved here and put back at the end for the tests that follow.
    const int32_t language = s_LanguageType;
    WOP_control control;
    LiveViewToolOpeners::install(&control);
    s_LanguageType = Lan_English;
    control.showWidget_Administrator();
    EXPECT_EQ(visibleTopLevel<WidgetAdministrator>(), nullptr);
    // The openers are not installed again after the switch: the language is checked on each
    // request, not at installation.
    s_LanguageType = Lan_Chinese;
    control.showWidget_Administrator();
    WidgetAdministrator *panel = visibleTopLevel<WidgetAdministrator>();
    ASSERT_NE(panel, nullptr);
    // Closing deletes it.
    QPointer<WidgetAdministrator> guard(panel);
    panel->close();
    QApplication::processEvents();
    // deleteLater() posts a DeferredDelete event that processEvents() does not deliver outside a
    // running event loop, so it is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // No started window: no keypad.
    control.showWidget_virtualKeyboard();
    EXPECT_EQ(visibleTopLevel<WidgetVirtualKeyboard>(), nullptr);
    s_LanguageType = language;
}
