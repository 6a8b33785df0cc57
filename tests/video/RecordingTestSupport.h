// Recorder test fixtures: a scripted free-space provider and a recorder that collects the
// files it announces.
#pragma once

#include "FreeSpaceProvider.h"
#include "RecordThread.h"
#include "RtpTestUtil.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

inline constexpr int64_t kGiB = 1024LL * 1024 * 1024;

class FakeSpace : public FreeSpaceProvider
{
public:
    std::function<std::optional<int64_t>(int removed)> answer;
    std::function<bool(const QString &)> remover = [](const QString &p) { return QFile::remove(p); };
    std::optional<int64_t> AvailableBytes(const QString &) override
    {
        ++asked;
        return answer(removed);
    }
    bool RemoveFile(const QString &path) override
    {
        ++attempts;
        const bool ok = remover(path);
        removed += ok ? 1 : 0;
        return ok;
    }
    int removed = 0;
    int attempts = 0;
    int asked = 0;
};

class Recording
{
public:
    explicit Recording(const QString &target)
    {
        recorder.SetFilePath(target);
        QObject::connect(&recorder, &RecordThread::signalAdd2History, [this](const QString &p) {
            std::lock_guard<std::mutex> lock(lock_);
            announced << p;
        });
    }
    QStringList Announced()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return announced;
    }
    // Pushes n frames, waiting whenever the writer is closed (between files) or the queue full.
    void Push(const cv::Mat &frame, int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(waitFor([&] { return recorder.IsWriterOpen() && recorder.QueuedFrameCount() < 30; }, 60000));
            recorder.PushFrame(frame);
        }
    }
    RecordThread recorder;
    std::mutex lock_;
    QStringList announced;
};
