// Saves one screenshot of each common dialog as PNG into the given folder (default: the
// build folder's "screenshots"), for a look by eye. Run under xvfb-run; not part of ctest.
#include "CDeviceData.h"
#include "DialogAboutExe.h"
#include "DialogEditCruise.h"
#include "DialogEditCruiseV2.h"
#include "DialogTip.h"
#include "DialogWarning.h"
#include "DlgOptions.h"
#include "DlgWarning.h"
#include "IconHelper.h"
#include "MaskWidget.h"
#include "QDateLabel.h"
#include "WidgetEditDate.h"
#include "WidgetWaiting.h"
#include "WindowShown.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdio>

static void save(QWidget *w, const QString &dir, const char *name)
{
    w->show();
    const QString path = dir + "/" + name + ".png";
    if (!TestWait::exposedAndPainted(w, path))
        return;
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORAVEL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);

    DialogTip tip;
    tip.permanentShowTip("Device 192.0.2.15 is offline.");
    save(&tip, dir, "DialogTip");

    DlgWarning warning;
    warning.setMainText("Do you really want to delete the selected device? This cannot be undone.");
    save(&warning, dir, "DlgWarning");

    DialogWarning disk;
    save(&disk, dir, "DialogWarning");

    DialogAboutExe about;
    save(&about, dir, "DialogAboutExe");

    DlgOptions options;
    options.setPointCount(300);
    options.setYRange(true, 80.0f, 20.0f);
    save(&options, dir, "DlgOptions");

    WidgetEditDate editDate;
    editDate.setOkButtonStyle();
    save(&editDate, dir, "WidgetEditDate");

    WidgetWaiting waiting;
    save(&waiting, dir, "WidgetWaiting");

    // The map-form cruise editors of a camera with a few named presets and a stored path.
    PtrDeviceData camera(new CDeviceData);
    camera->setPresetNames({{0, QStringLiteral("大门")}, {1, QStringLiteral("油罐区")}, {2, "Pump"}, {4, QStringLiteral("变压器")}});
    camera->cruiseDefinitions[1] = {{4, QString(), 20}, {1, QString(), 5}, {4, QString(), 30}};
    DialogEditCruise firstEditor;
    firstEditor.SetCruisePath(camera, 1);
    firstEditor.SetTitleNumber(2);
    save(&firstEditor, dir, "DialogEditCruise");
    DialogEditCruiseV2 secondEditor;
    secondEditor.SetCruisePath(camera, 1);
    secondEditor.SetTitleNumber(2);
    save(&secondEditor, dir, "DialogEditCruiseV2");

    // The mask over a main window while a warning shows: a screen grab shows both.
    QWidget mainWindow;
    mainWindow.setStyleSheet("background-color: rgb(200, 220, 240);");
    mainWindow.setGeometry(0, 0, 640, 420);
    auto *label = new QLabel("Main window content", &mainWindow);
    label->setGeometry(20, 20, 300, 30);
    IconHelper icons;
    auto *glyph = new QLabel(&mainWindow);
    glyph->setGeometry(20, 60, 60, 60);
    icons.setIcon(glyph, QChar(0xF00E), 28);
    mainWindow.show();
    MaskWidget::instance()->setMainWidget(&mainWindow);
    MaskWidget::instance()->setDialogNames({"DlgWarning"});
    DlgWarning over;
    over.move(95, 110);
    over.show();
    const QString path = dir + "/MaskWidget.png";
    // The mask comes up over the main window when the warning shows (only with a compositing
    // manager); the screen is grabbed once all are exposed and painted (the grab follows on
    // the same X connection).
    QWidget *mask = MaskWidget::instance();
    const bool masked = MaskWidget::canBeTranslucent();
    if ((masked && !QTest::qWaitFor([&] { return mask->isVisible(); }, 10000))
        || !QTest::qWaitForWindowExposed(&mainWindow, 10000) || (masked && !QTest::qWaitForWindowExposed(mask, 10000))
        || !QTest::qWaitForWindowExposed(&over, 10000)) {
        std::printf("FAILED %s: the main window, the mask and the warning not shown within 10 s\n", qPrintable(path));
        return 1;
    }
    mainWindow.repaint();
    if (masked)
        mask->repaint();
    over.repaint();
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 420).save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return 0;
}
