// Pictures of the remote configuration dialog under a real X server, for review by eye: a
// video window plays a real RTSP peer (GStreamer) with the camera simulator's command port,
// its "Remote Config." command opens the dialog, and every page the tree reaches is shot
// with the camera's replies shown (the OSD page with the window's live picture).
#include "CamSim.h"
#include "LiveviewTestSupport.h"
#include "RemoteConfigurationDialog.h"
#include "RtspPeerProcess.h"
#include "WidgetRemoteConfiguration.h"
#include "WindowShown.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

using namespace LiveviewTest;

namespace {

// Before the application connects: the fixed RTP ports of the window stay our own.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

bool shoot(QWidget *w, const QString &path)
{
    w->raise();
    if (!TestWait::exposedAndPainted(w, path))
        return false;
    const QPixmap shot = w->screen()->grabWindow(0, w->x(), w->y(), w->frameGeometry().width(),
                                                 w->frameGeometry().height());
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    if (!privateNetwork) {
        std::printf("FAILED: no network namespace of our own\n");
        return 1;
    }
    RtspPeerProcess peer;
    if (!peer.start({"--auth", "digest", "--password", kPassword, "--no-audio", "--width", "640", "--height", "480"})) {
        std::printf("FAILED: %s\n", qPrintable(peer.error()));
        return 1;
    }
    QTemporaryDir dir;
    CamSim sim;
    const int port = sim.startCommand(camsimArgs(dir.filePath("cam.jsonl"), 1, {"--remote-config", "--event-io",
                                                                                "0x80000000", "--onvif-alarm", "1"}));
    Fixture f{0};
    VideoWindowDialogs dialogs;
    dialogs.remoteConfiguration = RemoteConfigurationDialog::maker();
    f.c.setDialogs(dialogs);
    f.c.startPlay(request(peer.port(), makeDevice(0, port)));
    if (!waitFor([&] {
            f.liveTick();
            return f.c.pyranoThread()->isRunning() && f.c.decoder()->GetVideoSize().width() > 0;
        })) {
        std::printf("FAILED: the window does not play\n");
        return 1;
    }
    f.c.slot_RemoteConfiguration();
    WidgetRemoteConfiguration *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<WidgetRemoteConfiguration *>(w))
            dialog = d;
    if (!dialog || !waitFor([&] { return !dialog->osdImage().isNull(); })) {
        std::printf("FAILED: no dialog or no live picture\n");
        return 1;
    }
    dialog->move(20, 20);
    if (!QTest::qWaitFor([&] { return dialog->frameGeometry().topLeft() == QPoint(20, 20); }, 10000)) {
        std::printf("FAILED: the dialog not moved to 20,20 within 10 s\n");
        return 1;
    }
    bool ok = true;
    QTreeWidget *tree = dialog->findChild<QTreeWidget *>("_treeWidget");
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        for (int e = 0; e < group->childCount(); ++e) {
            QTreeWidgetItem *entry = group->child(e);
            tree->setCurrentItem(entry);
            const int page = entry->data(0, Qt::UserRole).toInt();
            ok &= shoot(dialog, QString("%1/remote-config-%2-%3.png").arg(out).arg(page, 2, 10, QChar('0'))
                                    .arg(QString(group->text(0) + "-" + entry->text(0)).replace(' ', '_')
                                             .replace('.', QString()).replace('/', '_')));
        }
    }
    tree->setCurrentItem(tree->topLevelItem(6));
    ok &= shoot(dialog, out + "/remote-config-group-DSP.png");
    const QPointer<WidgetRemoteConfiguration> closing(dialog);  // it may delete itself on close
    dialog->close();
    if (!QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }, 10000)) {
        std::printf("FAILED: the dialog still shown 10 s after its close\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
