#pragma once
// Runs a QFFmpeg reader on its own thread: opens it and reads until stopped.
#include <QThread>

#include <atomic>

class QFFmpeg;

class SimpleRtspThread : public QThread
{
    Q_OBJECT
public:
    explicit SimpleRtspThread(QObject *parent = nullptr) : QThread(parent) {}
    ~SimpleRtspThread() override;

    void SetFFmpeg(QFFmpeg *ffmpeg) { this->ffmpeg = ffmpeg; }
    QFFmpeg *GetFFmpeg() const { return ffmpeg; }
    bool IsRunning() const { return running.load(); }
    // Clears the running flag (a pending read gives up) and waits for the thread.
    void Stop();

protected:
    void run() override;

private:
    QFFmpeg *ffmpeg = nullptr;
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
};
