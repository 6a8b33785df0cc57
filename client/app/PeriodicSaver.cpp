#include "PeriodicSaver.h"

#include "AlarmFileStore.h"
#include "DebugExeParams.h"
#include "GuiSettingsFile.h"

#include <QDataStream>

namespace {
// Everything DebugExeParams::save writes.
QByteArray debugFingerprint()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << LogPort << Virtual_Memory_Limit << EnableImageCapture << AlarmCaptureTime
        << EnableImageRecord << alarmCaptureDir << EnableAlarmSound << EnablePopup << UseLast
        << wop_chartView << wop_history << wop_pyranoControl << wop_ptz << wop_log
        << wop_SplitterType << PlayedDeviceHistory;
    return bytes;
}
} // namespace

PeriodicSaver::PeriodicSaver(int periodMs, QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &PeriodicSaver::saveChanged);
    m_timer.start();
}

void PeriodicSaver::saveChanged()
{
    const QByteArray gui = guiSettingsFileBytes();
    if (m_first || gui != m_gui) {
        saveGuiSettings();
        m_gui = gui;
        ++m_saves;
    }
    const QByteArray debug = debugFingerprint();
    if (m_first || debug != m_debug) {
        DebugExeParams::save();
        m_debug = debug;
        ++m_saves;
    }
    const QByteArray alarms = AlarmFileStore::instance().stateFingerprint();
    if (m_first || alarms != m_alarms) {
        AlarmFileStore::instance().writeAlarmOutParams();
        AlarmFileStore::instance().writeAlarmData();
        m_alarms = alarms;
        ++m_saves;
    }
    m_first = false;
}
