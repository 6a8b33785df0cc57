// Pictures of the remote-configuration tools under a real X server, for review by eye:
// the keypad, the administrator panel mid-transfer, the address dialog with DHCP and with
// its refusal, the name dialog and the timed task running.
#include "AppResources.h"
#include "CommonResources.h"
#include "DialogDeviceNameSettings.h"
#include "DialogIpAddrSettings.h"
#include "DialogTimingTask.h"
#include "DlgWarning.h"
#include "ImageStyleHelpers.h"
#include "WidgetAdministrator.h"
#include "WidgetVirtualKeyboard.h"
#include "WindowShown.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QString g_out;

bool shoot(QWidget *w, const QString &name)
{
    w->show();
    w->raise();
    if (!TestWait::exposedAndPainted(w, name))
        return false;
    const QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->frameGeometry().width(),
                                                 w->frameGeometry().height());
    const bool ok = shot.save(g_out + "/" + name + ".png");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(g_out + "/" + name + ".png"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's own style sheet, as the client loads it at start-up.
    initCommonResources();
    initAppResources();
    loadAppStyleSheet(QStringLiteral(":/qss/checkBoxes"));
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    bool ok = true;

    WidgetVirtualKeyboard keypad;
    keypad.SetDeviceIp("192.0.2.10");
    keypad.move(50, 50);
    keypad.slot_updateMtcCount(3);
    ok &= shoot(&keypad, "keypad");

    WidgetAdministrator admin;
    admin.move(50, 50);
    AdministratorTiming slow;
    slow.rawChunkPauseMs = slow.rawMegabytePauseMs = 50;
    admin.setTiming(slow);
    admin.SetSender([](const char *, int) {});
    const QString firmware = g_out + "/firmware.img";
    {
        QFile f(firmware);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1600000, 'a'));
    }
    admin.show();
    admin.upgradeFile(firmware);
    auto *progress = admin.findChild<QProgressBar *>("_progressBarUpdate");
    // Under way: the bar shows at least 1 %.
    if (progress && QTest::qWaitFor([&] { return progress->value() * 100 >= progress->maximum(); }, 10000)) {
        ok &= shoot(&admin, "administrator-upgrading");
    } else {
        std::printf("FAILED administrator-upgrading: the transfer not under way within 10 s\n");
        ok = false;
    }
    admin.close();
    QFile::remove(firmware);

    DialogIpAddrSettings address;
    address.move(50, 50);
    ok &= shoot(&address, "address");
    address.SetDhcp(1);
    ok &= shoot(&address, "address-dhcp");
    address.SetDhcp(0);
    address.SetIpAddr("192.168.1.300");
    QTest::mouseClick(address.findChild<QPushButton *>("_btnOk"), Qt::LeftButton);
    DlgWarning *refusal = nullptr;
    const bool refused = QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<DlgWarning *>(w); d && d->isVisible())
                    refusal = d;
            return refusal != nullptr;
        },
        10000);
    if (refused) {
        refusal->move(100, 120);
        ok &= shoot(refusal, "address-refused");
        refusal->close();
    } else {
        std::printf("FAILED address-refused: no warning shown within 10 s\n");
        ok = false;
    }
    address.close();

    DialogDeviceNameSettings name;
    name.move(50, 50);
    name.findChild<QLineEdit *>("_lineEditDeviceName")->setText(QString::fromUtf8("红外热像仪 Gate-7"));
    ok &= shoot(&name, "device-name");

    DialogTimingTask task;
    task.move(50, 50);
    task.show();
    QTest::mouseClick(task.findChild<QPushButton *>("_btnDoIt"), Qt::LeftButton);
    ok &= shoot(&task, "timing-task-running");
    return ok ? 0 : 1;
}
