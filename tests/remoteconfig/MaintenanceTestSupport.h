#pragma once
// What the maintenance-page tests share: a kind-1 session against camsim's maintenance store,
// a dialog bound to it with short pauses and files answered without a file dialog, the
// warning boxes it opens, and camsim's records.
#include "CamSim.h"
#include "HaiSiTcpThead.h"
#include "Kind1Session.h"
#include "RemoteConfigMaintenance.h"
#include "RemoteconfigTestSupport.h"
#include "WidgetRemoteConfiguration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QPushButton>

#include <memory>
#include <mutex>

namespace MaintenanceTest {

using SessionTest::waitFor;

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString sha256Hex(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// A framed upgrade file of the given kind holding an image of `imageBytes` bytes.
inline QByteArray packetFile(int imageBytes, int kind)
{
    const QByteArray image = ToolsTest::rawFirmware(imageBytes);
    QByteArray out(int(qj_UpgradeSizeBound(size_t(imageBytes))), 0);
    const size_t n = qj_UpgradeFileMake(reinterpret_cast<uint8_t *>(out.data()),
                                        reinterpret_cast<const uint8_t *>(image.constData()), size_t(imageBytes), kind);
    return out.left(int(n));
}

// An open warning box of the given object name, or null.
inline QDialog *warning(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

inline void answerWarning(const char *name, bool yes)
{
    QDialog *box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = warning(name)) != nullptr; })) << name;
    QPushButton *button = box->findChild<QPushButton *>(yes ? "_btnYes" : "_btnNo");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(waitFor([&] { return warning(name) == nullptr; }));
}

// Log lines of every thread while it lives.
struct Messages
{
    Messages()
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
        previous() = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            std::lock_guard<std::mutex> lock(mutex());
            lines() << m;
        });
    }
    ~Messages() { qInstallMessageHandler(previous()); }
    bool contains(const QString &part) const
    {
        std::lock_guard<std::mutex> lock(mutex());
        for (const QString &l : lines())
            if (l.contains(part))
                return true;
        return false;
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
};

struct MaintenanceCamera : SessionTest::Kind1Session
{
    QString answer; // the file the next file question gets
    std::unique_ptr<WidgetRemoteConfiguration> dialog;

    MaintenanceCamera()
    {
        MaintenanceTiming t;
        t.slowPacketPauseMs = 2;
        t.fastPacketPauseMs = 1;
        t.rawBlockPauseMs = 0;
        t.rawMegabytePauseMs = 1;
        t.lastPacketWaitMs = 20;
        t.rebootStepMs = 100;
        t.rebootCloseMs = 300;
        t.resetStepMs = 100;
        t.countDownTickMs = 2;
        RemoteConfigMaintenance::timing() = t;
        RemoteConfigMaintenance::fileChooser() = [this](QWidget *, const QString &, const QString &, const QString &,
                                                        bool) { return answer; };
    }
    ~MaintenanceCamera()
    {
        dialog.reset();
        RemoteConfigMaintenance::timing() = MaintenanceTiming();
    }

    void startMaintenance(const QStringList &extra = {})
    {
        ASSERT_NO_FATAL_FAILURE(start(QStringList{"--remote-config", "--maintenance"} + extra));
        ASSERT_TRUE(waitFor([this] { return session.GetHaiSiTcpThead()->hasDeviceInfo(); }));
        dialog = std::make_unique<WidgetRemoteConfiguration>();
        dialog->SetDeviceIp("127.0.0.1");
        dialog->SetPyranoThread(&session);
        dialog->show();
    }
    template <typename T> T *widget(const char *name) { return ToolsTest::child<T>(dialog.get(), name); }
    bool busy() const { return dialog->maintenance().upgradeBusy(); }
    void click(const char *button) { widget<QPushButton>(button)->click(); }

    QList<QJsonObject> records(const QString &link, const QString &kind) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : CamSim::records(rec))
            if (r["link"].toString() == link && r["kind"].toString() == kind)
                out << r;
        return out;
    }
    QList<QJsonObject> requests(uint32_t code) const { return CamSim::commandRequests(rec, code); }
    QList<uint32_t> codes(const QList<uint32_t> &wanted) const
    {
        QList<uint32_t> out;
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            const uint32_t code = uint32_t(r["code"].toDouble());
            if (wanted.contains(code))
                out << code;
        }
        return out;
    }
    // Everything sent before this point has reached camsim once this request has.
    void barrier()
    {
        const int before = requests(0x80000046).size();
        session.GetHaiSiTcpThead()->Send_GetOnvifAlarm();
        ASSERT_TRUE(waitFor([&] { return requests(0x80000046).size() > before; }));
    }
};

} // namespace MaintenanceTest
