#pragma once

#include "PosixMutex.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QThread>

#include <opencv2/core.hpp>

#include <atomic>
#include <mutex>

// Records what a video tile shows into an AVI file (MPEG-4 v2, "MP42"). The tile offers
// each annotated picture from its paint; one picture waits at a time and a picture offered
// while the previous one is still pending is skipped, so a slow writer drops pictures
// instead of growing memory. The recording ends by Stop or after "VideoPacketMinute"
// minutes of pictures at the nominal rate, or when the disk fills (the file then ends whole
// and the low space is reported).
class RecordQImage : public QThread
{
    Q_OBJECT
public:
    explicit RecordQImage(QObject *parent = nullptr);
    ~RecordQImage() override;

    // Target file, frame size and nominal frame rate of the next recording; call while idle.
    void Setup(const QString &path, const QSize &size, int frameRate);
    void Start();
    // Ends a running recording and waits for the writer to close the file.
    void Stop();
    // Offers one picture (RGB888, RGB32 or ARGB32; converted to BGR). True when it was taken.
    bool PushImage(const QImage &image);

    bool IsRunFlagSet() const { return m_run.load(std::memory_order_acquire); }

signals:
    void signalAdd2History(QString path);

protected:
    void run() override;

private:
    std::atomic<bool> m_run{false};
    int m_frameRate = 0;
    int m_width = 0;
    int m_height = 0;
    QString m_path;
    cv::Mat m_frame;
    PosixMutex m_lock;
    std::atomic<bool> m_framePending{false};
    std::atomic<bool> m_writerReady{false};
    std::atomic<bool> m_bodyDone{true}; // set as the body's very last action
};
