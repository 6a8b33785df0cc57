// ".seq" recording of the camera's raw frames, and the one-shot radiometric save of the next
// raw frame.

#include "SessionRecordings.h"

#include "AlarmPictureSink.h"
#include "JpgPlusImg.h"
#include "PyranoThread.h"
#include "SessionDecoder.h"
#include "TipDialogRef.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>

#include <future>
#include <memory>

namespace {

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
    const int32_t t = ProgramSettings::snapshot()->AlarmCaptureTime;
    return t > 0 ? t : 30;
}

} // namespace

SessionRecordings::SessionRecordings(PyranoThread &session)
    : m_session(session)
{
}

void SessionRecordings::start(const QString &path, SessionDecoder *decoder)
{
    if (decoder && decoder->IsRawStreamMode())
        m_seqRecorder.SetPalette(unsigned(decoder->GetPalette())); // a negative palette is ignored
    // A camera that streams no raw frames yet is asked for one per second, so the
    // recording gets frames at all; a command-channel camera too, which would otherwise
    // leave the sequence empty.
    MT_IMG_INFO info{};
    m_session.GetImgInfo(&info);
    if (info.OriTransRatex10 == 0)
        m_session.sendRawFps(1.0f);
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    m_seqRecorder.SetDeviceName(ip);
    m_seqRecorder.StartRecord(path);
}

void SessionRecordings::stop()
{
    if (m_seqRecorder.isRunning())
        m_seqRecorder.StopRecord();
}

void SessionRecordings::expireRawSave(qint64 now)
{
    // A capture whose frame never came is dropped rather than saved late under its old name.
    const qint64 requested = m_rawSaveRequestMs.load();
    if (requested < 0 || now - requested <= qint64(alarmCaptureSeconds()) * 1000)
        return; // the usual case, decided without the session lock
    const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
    m_rawSaveRequestMs.store(-1);
    if (m_rawSavePending) {
        qWarning() << "Reruvere-VID: raw frame save to" << m_rawSavePath << "expired: no raw frame arrived";
        m_rawSavePending = false;
        emit m_session.logMsg(radiometricCaptureRefused(m_rawSavePath));
    }
}

bool SessionRecordings::isRawSavePending() const
{
    const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
    return m_rawSavePending;
}

void SessionRecordings::requestRawFrame(const QString &path)
{
    {
        const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
        if (m_rawSavePending)
            return; // one request at a time: the earlier path wins
    }
    // A radiometric picture is made of a raw frame that arrives after this request: a camera
    // that states no raw rate (the client itself may have set it to 0) is asked for one a
    // second, else the request could only expire. A camera that states a rate keeps it, even
    // when its first frames have not come yet.
    const qint64 last = m_session.m_measurement.flags().lastRawFrameMs.load();
    const bool streaming = last >= 0 && m_session.m_run.clock().nowMs() - last <= kRawFrameCurrentMs;
    if (m_session.deviceKind() == 1) {
        // The kind-1 camera states its rate in its device record; the channel decides, so a
        // request made before its connect sequence has set the rate is not undone by it.
        if (!streaming)
            m_session.GetHaiSiTcpThead()->requestRawFrames();
    } else {
        if (m_session.m_measurement.snapshot()->imgInfo.OriTransRatex10 == 0)
            m_session.sendRawFps(1);
    }
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    qDebug() << ip << " Mt Thread: Request Save Raw Frame ";
    const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
    m_rawSavePath = path;
    m_rawSaveAlarmType = -1;
    m_rawSaveRequestMs.store(m_session.m_run.clock().nowMs());
    m_rawSavePending = true;
}

void SessionRecordings::requestAlarmPicture(const QString &path, int type, float max)
{
    requestRawFrame(path);
    const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
    // A request still pending keeps its own path and kind.
    if (m_rawSavePending && m_rawSavePath == path) {
        m_rawSaveAlarmType = type;
        m_rawSaveAlarmMax = max;
    }
}

void SessionRecordings::saveRequestedLocked(JpgPlusImg &image)
{
    if (!m_rawSavePending || !image.IsValid())
        return;
    m_rawSavePending = false;
    const qint64 requested = m_rawSaveRequestMs.exchange(-1);
    if (requested >= 0 && m_session.m_run.clock().nowMs() - requested > qint64(alarmCaptureSeconds()) * 1000) {
        qWarning() << "Reruvere-VID: raw frame save to" << m_rawSavePath << "expired: no raw frame arrived";
        emit m_session.logMsg(radiometricCaptureRefused(m_rawSavePath));
        return;
    }
    // Pictures are drawn with fonts: without a GUI application there is nothing to draw with.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        qWarning() << "Reruvere-VID: radiometric capture" << m_rawSavePath << "dropped: no GUI application";
        emit m_session.logMsg(radiometricCaptureRefused(m_rawSavePath, "no GUI to draw it"));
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
        const HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
        const QString mac = channel ? channel->macAddress().remove(QLatin1Char('-')) : QString();
        if (mac.size() == 12 && mac != QLatin1String("000000000000"))
            alarm.mac = mac;
        else
            alarm.type = -1;
    }
    // The copy is encoded and written on the writer, which announces the file once it is on
    // disk; a copy the full queue refuses is freed at once.
    std::shared_ptr<JpgPlusImg> copy = std::make_shared<JpgPlusImg>();
    image.SetBusy(true);
    const bool copied = image.CopyTo(copy.get());
    image.SetBusy(false);
    if (!copied) {
        qWarning() << "Reruvere-VID: radiometric capture" << path << "dropped: the picture could not be copied";
        emit m_session.logMsg(radiometricCaptureRefused(path, "the picture could not be copied"));
        return;
    }
    m_session.m_writer.post([session = &m_session, path, copy, alarm]() mutable {
        std::shared_future<bool> written;
        bool ok = copy->Save(path, true, &written);
        copy.reset();
        if (ok)
            ok = written.get();
        if (ok) {
            emit session->signalAdd2History(path);
            if (alarm.type >= 0)
                announceAlarmPicture(alarm);
        } else {
            qWarning() << "Reruvere-VID: radiometric capture" << path << "could not be written";
            emit session->logMsg(radiometricCaptureRefused(path, "the file could not be written"));
        }
    });
}

void SessionRecordings::saveRawFrame(const QString &path)
{
    const SessionMeasurement::Locked lock = m_session.m_measurement.locked();
    m_rawSavePath = path;
    m_rawSaveAlarmType = -1;
    m_rawSavePending = true;
}

void SessionRecordings::setMtcRecordDir(const QString &dir)
{
    std::lock_guard<std::mutex> lock(m_mtcMutex);
    m_mtcRecordDir = dir;
}

QString SessionRecordings::mtcRecordDir() const
{
    std::lock_guard<std::mutex> lock(m_mtcMutex);
    return m_mtcRecordDir;
}
