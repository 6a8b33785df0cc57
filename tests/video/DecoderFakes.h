/*
 * Each fake answers the decoder with fixed or test-set values and keeps what it was told in a form
 * that is easy to compare: sizes, MD5 sums, call texts and counters. The accessors of the tile and
 * the recorder return copies taken under the lock, so a test can look while frames still arrive.
 * Dialogs write into an EventDialogRecord that the test holds, because a dialog may be gone before
 * the test looks. That record has no lock, so dialog calls and the test's reads belong on one
 * thread.
 */
#pragma once
// Recording fakes of what the decoder object talks to: the video tile, the AVI recorder,
// the measurement session, the window controller and the event dialog. Every record is
// taken under a std::mutex so ThreadSanitizer sees the hand-over.
#include "DecoderContainer.h"
#include "DecoderRecorder.h"
#include "DecoderSession.h"
#include "EventDialogView.h"
#include "VideoTileSink.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QSize>
#include <QStringList>

#include <opencv2/core.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Entry n of lengths, sizes and md5s describes the same frame, because SetRgbFrame appends to the
// three under one lock.
class FakeTile : public VideoTileSink
{
public:
    void SetRgbFrame(const uint8_t *rgb, int length, int width, int height) override
    {
        // Hashes width * height * 3 bytes, 331776 for 384x288, whatever length says; length is
        // just recorded. fromRawData does not copy, and hashing before the lock keeps readers from
        // waiting for it.
        const QByteArray md5 = QCryptographicHash::hash(
            QByteArray::fromRawData(reinterpret_cast<const char *>(rgb), width * height * 3), QCryptographicHash::Md5);
        std::lock_guard<std::mutex> l(lock);
        lengths.push_back(length);
        sizes.push_back(QSize(width, height));
        md5s << QString::fromLatin1(md5.toHex());
        // Off by default, so long runs do not copy each picture.
        if (keepLast)
            last.assign(rgb, rgb + static_cast<size_t>(width) * height * 3);
    }
    // shows keeps the whole history, visible just the latest state.
    void ShowPicture(bool shown) override
    {
        std::lock_guard<std::mutex> l(lock);
        shows.push_back(shown);
        visible = shown;
    }
    bool IsPictureVisible() const override
    {
        std::lock_guard<std::mutex> l(lock);
        return visible;
    }
    void ResizeTile(int width, int height) override
    {
        std::lock_guard<std::mutex> l(lock);
        resizes.push_back(QSize(width, height));
    }
    void SetOverlayImage(const QImage &) override { ++overlays; }
    void ClearOverlayImage() override { ++overlayClears; }

    int frames() const
    {
        std::lock_guard<std::mutex> l(lock);
        return static_cast<int>(sizes.size());
    }
    QStringList frameMd5s() const
    {
        std::lock_guard<std::mutex> l(lock);
        return md5s;
    }
    std::vector<QSize> frameSizes() const
    {
        std::lock_guard<std::mutex> l(lock);
        return sizes;
    }
    std::vector<bool> showCalls() const
    {
        std::lock_guard<std::mutex> l(lock);
        return shows;
    }
    std::vector<uint8_t> lastFrame() const
    {
        std::lock_guard<std::mutex> l(lock);
        return last;
    }

    std::atomic<bool> keepLast{false};
    std::atomic<int> overlays{0}, overlayClears{0};
    // lengths and resizes have no accessor: a test that reads them while the decoder runs must
    // take this lock itself.
    mutable std::mutex lock;
    std::vector<int> lengths;
    std::vector<QSize> sizes;
    std::vector<QSize> resizes;
    QStringList md5s;
    std::vector<bool> shows;
    std::vector<uint8_t> last;
    bool visible = false;
};

// One flag answers all three state questions, so running, recording and an open writer cannot
// differ here.
class FakeRecorder : public DecoderRecorder
{
public:
    bool IsRunning() const override { return recording.load(); }
    bool IsRecording() const override { return recording.load(); }
    bool IsWriterOpen() const override { return recording.load(); }
    // Counted in stops and not noted, so a stop does not appear in calls().
    void StopRecord() override
    {
        ++stops;
        recording = false;
    }
    // The note goes in before the flag: whoever sees recording turn true also finds "BeginRecord"
    // in calls(), behind the settings made before it.
    void BeginRecord() override
    {
        note("BeginRecord");
        recording = true;
    }
    void SetVideoSize(int w, int h) override { note(QString("SetVideoSize %1x%2").arg(w).arg(h)); }
    void SetMeasureImageSize(int w, int h) override { note(QString("SetMeasureImageSize %1x%2").arg(w).arg(h)); }
    void SetOverlayEnabled(bool on) override { note(QString("SetOverlayEnabled %1").arg(on)); }
    void SetFps(int fps) override { note(QString("SetFps %1").arg(fps)); }
    void SetAlarmMark(bool alarm) override { note(QString("SetAlarmMark %1").arg(alarm)); }
    void SetFilePath(const QString &path) override { note("SetFilePath " + path); }
    void SetRecordSeconds(int s) override { note(QString("SetRecordSeconds %1").arg(s)); }
    // Keeps the size but not the pixels; cols is the width and rows the height.
    void PushFrame(const cv::Mat &bgr) override
    {
        std::lock_guard<std::mutex> l(lock);
        pushed.push_back(QSize(bgr.cols, bgr.rows));
    }

    QStringList calls() const
    {
        std::lock_guard<std::mutex> l(lock);
        return callList;
    }
    std::vector<QSize> pushedSizes() const
    {
        std::lock_guard<std::mutex> l(lock);
        return pushed;
    }
    // Clears the texts alone; pushed sizes, stops and the recording flag carry on.
    void clearCalls()
    {
        std::lock_guard<std::mutex> l(lock);
        callList.clear();
    }

    std::atomic<bool> recording{false};
    std::atomic<int> stops{0};

private:
    void note(const QString &c)
    {
        std::lock_guard<std::mutex> l(lock);
        callList << c;
    }
    mutable std::mutex lock;
    QStringList callList;
    std::vector<QSize> pushed;
};

class FakeSession : public DecoderSession
{
public:
    // Writes through both pointers unchecked, so neither may be null.
    void GetImageSize(int *w, int *h) const override
    {
        *w = 384;
        *h = 288;
    }
    int GetVideoFrameRate() const override { return videoFrameRate.load(); }
    int GetRawDataFrameRate() const override { return 9; }
    QString GetCameraIp() const override { return "192.0.2.10"; }
    void RequestIntelligentAnalysis() override { ++analysisRequests; }
    bool IsCommandChannelRunning() const override { return true; }
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
    std::atomic<int> analysisRequests{0};
    std::atomic<int> videoFrameRate{25};
    // Not owned, and null unless the test sets it. It is a plain pointer, so set it before another
    // thread can ask for it.
    HaiSiTcpThead *channel = nullptr;
};

class FakeContainer : public DecoderContainer
{
public:
    bool isMtObjectsChanged() const override { return changed.load(); }
    std::atomic<bool> changed{false};
};

// What the event dialogs saw; the decoder object destroys each dialog once it is closed, or
// with itself.
class FakeEventDialog;

// Must outlive the dialogs that point to it, since their destructor still writes here.
struct EventDialogRecord
{
    int opened = 0;
    int destroyed = 0;
    bool closeAfterwards = true; // false: stays open until close()
    // Set by open() when the dialog stays open; close() and the dialog's destructor reset it.
    FakeEventDialog *waiting = nullptr;
    QSize videoSize;
    std::vector<QSize> backgrounds;
    // The operator closes the dialog that stayed open; false when none is open.
    bool close();
};

// Opening calls `whileOpen` (the test drives the event loop there), then closes, or stays
// open until the record's close().
class FakeEventDialog : public EventDialogView
{
public:
    FakeEventDialog(EventDialogRecord *r, std::function<void()> w) : record(r), whileOpen(std::move(w)) {}
    ~FakeEventDialog() override
    {
        ++record->destroyed;
        // Clears the entry only if it is this dialog's own, so another waiting dialog stays
        // reachable and close() never meets a destroyed one.
        if (record->waiting == this)
            record->waiting = nullptr;
    }
    void SetVideoSize(int w, int h) override { record->videoSize = QSize(w, h); }
    void SetBackgroundImage(const cv::Mat &rgb) override { record->backgrounds.push_back(QSize(rgb.cols, rgb.rows)); }
    bool IsDialogVisible() const override { return m_open; }
    void open(std::function<void()> finished) override
    {
        ++record->opened;
        // Set before whileOpen runs, so the dialog counts as visible while the test drives the
        // event loop.
        m_open = true;
        if (whileOpen)
            whileOpen();
        // Read after whileOpen, so the test can still change the choice from in there.
        if (!record->closeAfterwards) {
            m_finished = std::move(finished);
            record->waiting = this;
            return;
        }
        m_open = false;
        // Comes last because the owner may destroy the dialog in this callback; no member may be
        // touched after it.
        finished();
    }
    // Valid only after open() has stored the callback; calling an empty std::function throws.
    void finish()
    {
        m_open = false;
        m_finished();
    }

private:
    EventDialogRecord *record;
    std::function<void()> whileOpen;
    std::function<void()> m_finished;
    bool m_open = false;
};

// Defined down here because it needs the complete FakeEventDialog.
inline bool EventDialogRecord::close()
{
    if (!waiting)
        return false;
    FakeEventDialog *d = waiting;
    // Reset before finish(): the callback may destroy this dialog or open another that registers
    // itself, and a later reset would lose the new one.
    waiting = nullptr;
    d->finish();
    return true;
}
