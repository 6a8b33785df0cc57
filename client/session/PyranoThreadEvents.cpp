// Event packets of cameras with intelligent analysis, alarm captures with their hold-off
// and the one-shot radiometric save of the next raw frame.
#include "PyranoThread.h"

#include "AlarmPictureSink.h"
#include "EventAreaConfig.h"
#include "EventWarningLines.h"
#include "IntelligentNamesTable.h"

#include "CaptureFileNames.h"
#include "DebugExeParams.h"
#include "ProgramSettings.h"
#include "SessionDecoder.h"
#include "TipDialogRef.h"
#include "WorkerSettings.h"

#include <QDebug>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <future>
#include <memory>

namespace {

constexpr uint32_t kEventResult = 0xABCD1000u;
constexpr uint32_t kMotionArea = 0xABCD1001u;
constexpr uint32_t kMotionAreaPlus = 0xABCD1002u;
constexpr int kMotionAreaBytes = 664;
constexpr int kMotionAreaPlusBytes = 848;

uint32_t u32At(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t u16At(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint16_t(p[0] | p[1] << 8);
}

// A raw frame stored this recently means the camera is sending them.
constexpr qint64 kRawFrameCurrentMs = 3000;

// What the operator reads in the live view's log when no radiometric picture was saved; the
// same words show as a tip, since the capture was asked for and nothing else would say so.
QString radiometricCaptureRefused(const QString &path, const char *why = "no raw frame from the camera")
{
    const QString text =
        QStringLiteral("Radiometric capture not saved (%1): %2").arg(QLatin1String(why), QFileInfo(path).fileName());
    showTip(text);
    return text;
}

// Seconds between alarm captures; a value that is not positive becomes 30 in the setting.
int alarmCaptureSeconds()
{
    const int32_t t = WorkerSettings::current()->AlarmCaptureTime;
    return t > 0 ? t : 30;
}

} // namespace


void PyranoThread::processEventPacket(const char *data, int length)
{
    if (!data || length < 4) {
        qWarning() << "Reruvere-VID: RES_EVENT packet of" << length << "bytes has no event kind; ignored";
        return;
    }
    const uint32_t kind = u32At(data, 0);
    if (kind == kEventResult) {
        if (length < 6) {
            qWarning() << "Reruvere-VID: RES_EVENT EventResult of" << length << "bytes has no alarm bits; ignored";
            return;
        }
        qDebug() << "Reruvere-VID: Event: EventResult Alarm ";
        slot_AlarmCapture();
        const uint16_t bits = u16At(data, 4);
        const std::shared_ptr<const WorkerSettings> settings = WorkerSettings::current();
        if (settings->SoundAlarmMotionDetection_Poly && (bits & 0x07C0))
            emit signal_SoundAlarmOpen(true);
        if (settings->SoundAlarmCrossBorderAlarm && (bits & 0x001F))
            emit signal_SoundAlarmOpen(true);
        if (settings->SoundAlarmRegionalInvasion && (bits & 0xF800))
            emit signal_SoundAlarmOpen(true);
    } else if (kind == kMotionArea) {
        qDebug() << "Reruvere-VID: GUI_MD_AREA_BCK " << length << kMotionAreaBytes;
        if (length > kMotionAreaBytes)
            return;
        if (length < 585) {
            qWarning() << "Reruvere-VID: GUI_MD_AREA_BCK of" << length << "bytes ends before its flags; ignored";
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_eventIni.fill('\0', kMotionAreaBytes);
            std::memcpy(m_eventIni.data(), data, size_t(length));
        }
        emit signal_queue_EventIni();
        qDebug() << "Reruvere-VID: Event: GUI_MD_AREA_BCK : " << ((u32At(data, 580) & 1u) ? "true" : "false");
        qDebug() << "Reruvere-VID: Event: globalMotionDetection " << int(uint8_t(data[584]));
    } else if (kind == kMotionAreaPlus) {
        qDebug() << "Reruvere-VID: GUI_MD_AREA_BCK_PLUS " << length << kMotionAreaPlusBytes;
    } else {
        qDebug() << "Reruvere-VID: RES_EVENT ProcessEventPacket " << "Check failure\n";
    }
}

void PyranoThread::logEventWarnings(const uint8_t *flags)
{
    if (!flags)
        return;
    QByteArray names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        names = m_eventIniPlus.mid(EventAreaConfig::kNamesAt, IntelligentNamesTable::kTableBytes);
    }
    const QStringList lines = EventWarningLines(flags, names);
    for (const QString &line : lines)
        qWarning().noquote() << line;
    const int window = m_windowIndex.load();
    if (!lines.isEmpty() && window >= 0)
        emit signalAlarmVideoMax(window);
}

QByteArray PyranoThread::GetEventIni() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eventIni;
}

void PyranoThread::slot_AlarmCapture()
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    // Runs on whichever thread saw the alarm: the settings come from the workers' snapshot, and
    // a hold-off put back to 30 is written into the setting by the GUI thread.
    const std::shared_ptr<const WorkerSettings> settings = WorkerSettings::current();
    int32_t captureTime = settings->AlarmCaptureTime;
    if (settings->captureMode != 0) {
        if (m_alarms.captureHold() > 0)
            return;
        qDebug() << "Reruvere-VID: Jpg plus " << "Alarm Capture";
        GetRawFrame(GetAlarmCaptureFilePath(ip));
        if (captureTime <= 0) {
            WorkerSettings::replaceAlarmCaptureTime(captureTime, 30);
            captureTime = 30;
        }
        m_alarms.startCaptureHold(captureTime);
        return;
    }
    if (!settings->AutoCapture)
        return;
    if (captureTime != 0 && m_alarms.captureHold() > 0)
        return;
    qDebug() << "Reruvere-VID: Jpg " << "Alarm Capture";
    if (SessionDecoder *d = decoder())
        d->RequestSnapshot(captureFileName(ip + QLatin1Char('-')));
    if (captureTime == 0)
        return;
    if (captureTime < 0) {
        WorkerSettings::replaceAlarmCaptureTime(captureTime, 30);
        captureTime = 30;
    }
    m_alarms.startCaptureHold(captureTime);
}

void PyranoThread::expireAlarmCaptureHold()
{
    const qint64 now = m_clock->nowMs();
    m_alarms.expireCaptureHold(now);
    // A capture whose frame never came is dropped rather than saved late under its old name.
    const qint64 requested = m_rawSaveRequestMs.load();
    if (requested < 0 || now - requested <= qint64(alarmCaptureSeconds()) * 1000)
        return; // the usual case, decided without the session lock
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rawSaveRequestMs.store(-1);
    if (m_rawSavePending) {
        qWarning() << "Reruvere-VID: raw frame save to" << m_rawSavePath << "expired: no raw frame arrived";
        m_rawSavePending = false;
        emit logMsg(radiometricCaptureRefused(m_rawSavePath));
    }
}

bool PyranoThread::IsRawSavePending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rawSavePending;
}

void PyranoThread::GetRawFrame(const QString &path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_rawSavePending)
            return; // one request at a time: the earlier path wins
    }
    // A radiometric picture is made of a raw frame that arrives after this request: a camera
    // that states no raw rate (the client itself may have set it to 0) is asked for one a
    // second, else the request could only expire. A camera that states a rate keeps it, even
    // when its first frames have not come yet.
    const qint64 last = m_lastRawFrameMs.load();
    const bool streaming = last >= 0 && m_clock->nowMs() - last <= kRawFrameCurrentMs;
    if (deviceKind() == 1) {
        // The kind-1 camera states its rate in its device record; the channel decides, so a
        // request made before its connect sequence has set the rate is not undone by it.
        if (!streaming)
            GetHaiSiTcpThead()->requestRawFrames();
    } else {
        bool statesRate = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            statesRate = m_imgInfo.OriTransRatex10 != 0;
        }
        if (!statesRate)
            sendRawFps(1);
    }
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    qDebug() << ip << " Mt Thread: Request Save Raw Frame ";
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rawSavePath = path;
    m_rawSaveAlarmType = -1;
    m_rawSaveRequestMs.store(m_clock->nowMs());
    m_rawSavePending = true;
}

void PyranoThread::requestAlarmPicture(const QString &path, int type, float max)
{
    GetRawFrame(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A request still pending keeps its own path and kind.
    if (m_rawSavePending && m_rawSavePath == path) {
        m_rawSaveAlarmType = type;
        m_rawSaveAlarmMax = max;
    }
}

void PyranoThread::saveRequestedRawFrameLocked()
{
    if (!m_rawSavePending || !m_image.IsValid())
        return;
    m_rawSavePending = false;
    const qint64 requested = m_rawSaveRequestMs.exchange(-1);
    if (requested >= 0 && m_clock->nowMs() - requested > qint64(alarmCaptureSeconds()) * 1000) {
        qWarning() << "Reruvere-VID: raw frame save to" << m_rawSavePath << "expired: no raw frame arrived";
        emit logMsg(radiometricCaptureRefused(m_rawSavePath));
        return;
    }
    // Pictures are drawn with fonts: without a GUI application there is nothing to draw with.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        qWarning() << "Reruvere-VID: radiometric capture" << m_rawSavePath << "dropped: no GUI application";
        emit logMsg(radiometricCaptureRefused(m_rawSavePath, "no GUI to draw it"));
        return;
    }
    const QString path = m_rawSavePath;
    AlarmPicture alarm;
    alarm.type = m_rawSaveAlarmType;
    alarm.max = m_rawSaveAlarmMax;
    alarm.path = path;
    m_rawSaveAlarmType = -1;
    if (alarm.type >= 0) {
        // The camera's MAC as the temperature log names it; none known (all zeros): not logged.
        const HaiSiTcpThead *channel = GetHaiSiTcpThead();
        const QString mac = channel ? channel->macAddress().remove(QLatin1Char('-')) : QString();
        if (mac.size() == 12 && mac != QLatin1String("000000000000"))
            alarm.mac = mac;
        else
            alarm.type = -1;
    }
    // The copy is encoded and written on the writer, which announces the file once it is on
    // disk; a copy the full queue refuses is freed at once.
    std::shared_ptr<JpgPlusImg> copy = std::make_shared<JpgPlusImg>();
    m_image.SetBusy(true);
    const bool copied = m_image.CopyTo(copy.get());
    m_image.SetBusy(false);
    if (!copied) {
        qWarning() << "Reruvere-VID: radiometric capture" << path << "dropped: the picture could not be copied";
        emit logMsg(radiometricCaptureRefused(path, "the picture could not be copied"));
        return;
    }
    m_writer.post([this, path, copy, alarm]() mutable {
        std::shared_future<bool> written;
        bool ok = copy->Save(path, true, &written);
        copy.reset();
        if (ok)
            ok = written.get();
        if (ok) {
            emit signalAdd2History(path);
            if (alarm.type >= 0)
                announceAlarmPicture(alarm);
        } else {
            qWarning() << "Reruvere-VID: radiometric capture" << path << "could not be written";
            emit logMsg(radiometricCaptureRefused(path, "the file could not be written"));
        }
    });
}
