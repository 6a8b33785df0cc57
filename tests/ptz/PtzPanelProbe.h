#pragma once
// What leaves the PTZ panel, in order, as one line per signal or iris request: the tests of
// the panel compare these lines with the expected route of a button.
#include "PtzIrisClient.h"
#include "PtzMove.h"
#include "WidgetOnlinePreview_PTZcontrol.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTest>

#include <memory>

namespace PtzTest {

// The iris requests reach this list in place of the HTTP client.
struct IrisLog
{
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
};

class RecordingIrisClient : public PtzIrisClient
{
public:
    void Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level) override
    {
        IrisLog::lines() << QStringLiteral("iris %1 %2 %3 %4").arg(ip, user, password).arg(level);
    }
};

inline void useRecordingIris()
{
    WidgetOnlinePreview_PTZcontrol::setIrisClientFactory([] { return std::make_unique<RecordingIrisClient>(); });
}

// Collects the panel's signals and the iris requests into one ordered list.
class PanelProbe
{
public:
    explicit PanelProbe(WidgetOnlinePreview_PTZcontrol *panel)
    {
        using P = WidgetOnlinePreview_PTZcontrol;
        IrisLog::lines().clear();
        QObject::connect(panel, &P::signalPTZMove_Onvif, [this](PTZ_Move m) { add(QStringLiteral("onvif %1").arg(int(m))); });
        QObject::connect(panel, &P::signalPTZMove_PD, [this](PTZ_Move m, int a, int s) {
            add(QStringLiteral("pd %1 %2 %3").arg(int(m)).arg(a).arg(s));
        });
        QObject::connect(panel, &P::signalPtzSpeedChanged, [this](int s) { add(QStringLiteral("speed %1").arg(s)); });
        QObject::connect(panel, &P::signal_Preset_Onvif, [this](PTZ_Move m, int a, int p) {
            add(QStringLiteral("preset-onvif %1 %2 %3").arg(int(m)).arg(a).arg(p));
        });
        QObject::connect(panel, &P::signal_Preset_PD, [this](PTZ_Move m, int a, int p) {
            add(QStringLiteral("preset-pd %1 %2 %3").arg(int(m)).arg(a).arg(p));
        });
        QObject::connect(panel, &P::signal_PtzMove_Tarvik, [this](PTZ_Move m, int a, int s) {
            add(QStringLiteral("rail %1 %2 %3").arg(int(m)).arg(a).arg(s));
        });
        QObject::connect(panel, &P::signalSetBaud, [this](int b) { add(QStringLiteral("baud %1").arg(b)); });
        QObject::connect(panel, &P::signal_FocusAuto, [this] { add(QStringLiteral("focus-auto")); });
        QObject::connect(panel, &P::signal_EnableCruisePath, [this](int p, bool on) {
            add(QStringLiteral("enable-cruise %1 %2").arg(p).arg(on));
        });
        QObject::connect(panel, &P::signalUpdateCruise2Device, [this] { add(QStringLiteral("update-cruise")); });
        QObject::connect(panel, &P::signal_DoCrusiePath, [this](int p) { add(QStringLiteral("do-cruise %1").arg(p)); });
    }

    // Everything so far, iris requests after the signals that came before them.
    QStringList take()
    {
        flushIris();
        const QStringList out = m_lines;
        m_lines.clear();
        return out;
    }

private:
    void add(const QString &line)
    {
        flushIris();
        m_lines << line;
    }
    void flushIris()
    {
        m_lines << IrisLog::lines();
        IrisLog::lines().clear();
    }

    QStringList m_lines;
};

inline QAbstractButton *button(QWidget *panel, const char *name)
{
    return panel->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

inline void press(QWidget *panel, const char *name)
{
    QAbstractButton *b = button(panel, name);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

inline void release(QWidget *panel, const char *name)
{
    QAbstractButton *b = button(panel, name);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

} // namespace PtzTest
