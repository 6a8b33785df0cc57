#pragma once

#include "MeasurementSnapshot.h"
#include "MtSnapshotRecord.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class JpgPlusImg;
class PyranoThread;
class SessionDecoder;
struct MT_STALL_LENS_INFO;
struct RealInfoBlock;

// The session's measurement state: what the camera's packets say (image information, object
// table, sizes, calibration block), the radiometric picture being built from them and the
// window's play settings. Writers (the packet dispatcher on the session thread, the data links,
// the command channel, the GUI's setters) change it under one lock and publish an immutable
// snapshot when they are done; readers take the last snapshot and never wait on a writer.
class SessionMeasurement
{
public:
    // Counters and switches read without the lock.
    struct Flags
    {
        std::atomic<bool> analysisBusy{false};    // the caller's raw-frame analysis holds the frame
        std::atomic<bool> hasNewMtData{false};
        std::atomic<bool> mtObjectsChanged{false};
        std::atomic<int> rawFrameCount{0};
        std::atomic<int> realInfoCounter{0};
        std::atomic<qint64> lastRawFrameMs{-1}; // when the camera's last raw frame was stored; -1 none
    };

    // The state under the lock; an edit publishes a new snapshot when it ends.
    class Locked
    {
    public:
        Locked(SessionMeasurement &owner, bool publish);
        ~Locked();
        Locked(const Locked &) = delete;
        Locked &operator=(const Locked &) = delete;
        MeasurementSnapshot &state() { return m_owner.m_state; }
        MeasurementSnapshot *operator->() { return &m_owner.m_state; }
        JpgPlusImg &image() { return *m_owner.m_image; }

    private:
        SessionMeasurement &m_owner;
        std::lock_guard<std::mutex> m_lock;
        bool m_publish;
    };

    explicit SessionMeasurement(PyranoThread &session);
    ~SessionMeasurement();
    SessionMeasurement(const SessionMeasurement &) = delete;
    SessionMeasurement &operator=(const SessionMeasurement &) = delete;

    std::shared_ptr<const MeasurementSnapshot> snapshot() const { return std::atomic_load(&m_published); }
    Locked edit() { return Locked(*this, true); }
    // The lock alone, for the picture and for what must change together with it (the raw save).
    Locked locked() { return Locked(*this, false); }
    Flags &flags() { return m_flags; }
    const Flags &flags() const { return m_flags; }

    // ---- packets ----
    void checkRealInfo(const char *data, int length);
    void storeRawPacket(const char *data, int length);
    void storeRawFrame(const char *data, int length);
    void storeMtParams(const char *data, int length);
    // The calibration block of the UDP stream; the copy for the analysis stays while it runs.
    void storeMtParamsUnlessAnalysing(const char *data, int length);

    // ---- what the kind-0 loop reads from its replies ----
    MtObjectCount createTable(size_t points, size_t lines, size_t rects);
    void setImageSize(int width, int height);
    void setImageParams(const MT_IMG_INFO &info);
    // True on the first publication that read anything.
    bool publishObjects(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                        const std::vector<MT_RECT> &rects, bool readAnything);

    // ---- setters and resets ----
    // Drops the tables and the image information; `dropParams` the calibration block too.
    void resetTables(bool dropParams);
    void clearRealInfoHead();
    void setReferenceTemp(double celsius);
    void setPlayerSettings(const PlayerSettings &settings);
    void setColorRule(int palette);
    void setAlarmOutputFlag(bool on);
    void setTempUnit(int unit);
    int tempUnit() const;
    void setImageNote(const QString &note);
    QString imageNote() const;
    void setImageMtObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                           const std::vector<RectInfo> &rects);

    // ---- readers ----
    // Switches off the published objects outside the image, then lists those switched on.
    void viewObjects(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects);
    bool takeLogSample(MT_IMG_INFO *out);
    QByteArray storedRawFrame() const;
    // For the raw-frame analysis: raises the busy flag, so frame and block stay as they are.
    void takeAnalysisFrame(QByteArray &frame, QByteArray &block, int &width, int &height);
    void probeData(int &width, int &height, QByteArray &raw, QByteArray &block);
    MtSnapshotRecord *snapshotRecord() { return &m_snapshotRecord; }

private:
    void publishLocked();
    void logRealInfoRate(int length);
    bool readRealInfoBlock(const char *data, int length, RealInfoBlock &block);
    MT_IMG_INFO storeRealInfo(const RealInfoBlock &block, bool &publishFirst);
    void fitRealInfoTableLocked(int np, int nl, int nr);
    void storeRealInfoImageLocked(const RealInfoBlock &block);
    void announceRealInfo(const MT_IMG_INFO &info, bool publishFirst);
    void showRealInfoOnTile(const RealInfoBlock &block, const MT_IMG_INFO &info);
    void setImageSizeLocked(int width, int height);
    void renderRawAgc(SessionDecoder *d, const char *data, int width, int height);
    bool storeRenderedRawFrame(SessionDecoder *d, const char *data, int length, int width, int height);
    void storeRawFrameLocked(const char *data, int length);
    bool rawFrameSizeAccepted(int &width, int &height, int length);
    void pushRawFrameToRecorderLocked();

    PyranoThread &m_session;
    Flags m_flags;
    mutable std::mutex m_mutex;
    MeasurementSnapshot m_state;                          // under m_mutex
    std::shared_ptr<const MeasurementSnapshot> m_published; // std::atomic_load/store
    // Under m_mutex as well, outside the snapshot.
    std::unique_ptr<JpgPlusImg> m_image;
    QByteArray m_rawFrame;
    QElapsedTimer m_realInfoTimer;
    // The last stated image size whose raw frames were dropped, logged once.
    int m_refusedRawWidth = 0;
    int m_refusedRawHeight = 0;
    bool m_logSampleFresh = false; // a section not yet logged
    MtSnapshotRecord m_snapshotRecord;
};
