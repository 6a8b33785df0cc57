/*
 * Takes the place of the decoder in session tests: getters answer from atomics the test sets or
 * with a fixed value, and rendering, tile and recorder commands become short text lines in one
 * list, in the order they arrive. The test reads that list through count() and calls(). The
 * atomics and m_mutex let a test change settings and look at the list while a session thread is
 * calling in.
 */
#pragma once

#include "SessionDecoder.h"

#include "MtItems.h"

#include <QStringList>

#include <atomic>
#include <mutex>

// Records what the session asks of its window's decoder and tile.
class FakeSessionDecoder : public SessionDecoder
{
public:
    std::atomic<int> kind{1};
    std::atomic<bool> agc{false};
    std::atomic<bool> rawStream{false};
    std::atomic<bool> renders{true};
    std::atomic<int> palette{0};
    std::atomic<bool> enhance{true};
    std::atomic<int> enhanceCoeff{40};

    int GetDeviceKind() const override { return kind.load(); }
    bool IsRawAgcMode() const override { return agc.load(); }
    bool IsRawStreamMode() const override { return rawStream.load(); }
    int GetPalette() const override { return palette.load(); }
    bool IsUseEnhanceCoeff() const override { return enhance.load(); }
    // This setter and the next store their value where the test can read it and add no line to the
    // call list.
    void SetUseEnhanceCoeff(bool on) override { enhance.store(on); }
    void SetEnhanceCoeff(int coeff) override { enhanceCoeff.store(coeff); }

    void renderRawFrameAgc(const char *, int w, int h, int rule) override
    {
        add(QString("agc %1x%2 rule %3").arg(w).arg(h).arg(rule));
    }
    // The call is logged first, so a refused frame shows up too. With renders off the result is
    // false and *processed stays untouched.
    bool renderRawFrame(const char *data, int w, int h, QByteArray *processed, bool busy) override
    {
        add(QString("raw %1x%2%3").arg(w).arg(h).arg(busy ? " busy" : ""));
        if (!renders.load())
            return false;
        // A busy call reports success but leaves *processed as the caller had it. Otherwise data
        // must hold w * h * 2 bytes: 221184 for 384x288.
        if (!busy) {
            // The processed frame: the input with every byte inverted, so a test can tell it apart.
            *processed = QByteArray(data, w * h * 2);
            for (char &c : *processed)
                c = char(~c);
        }
        return true;
    }
    void renderJpegFrame(const char *, int length) override { add(QString("jpeg %1").arg(length)); }
    void SetPalette(int palette) override { add(QString("palette %1").arg(palette)); }
    void SetAgcMode(int mode) override { add(QString("agc mode %1").arg(mode)); }
    void NotifyParamChanged(int distanceX10) override { add(QString("param changed %1").arg(distanceX10)); }
    void SetLenCoff(int value) override { add(QString("len coff %1").arg(value)); }
    void SetExternalFrameMode(bool on) override { add(QString("external frames %1").arg(int(on))); }
    void SetRawAgcMode(bool on) override { add(QString("raw agc %1").arg(int(on))); }
    QSize GetVideoSize() const override { return QSize(1280, 960); }
    void TileSetFrameSize(int w, int h) override { add(QString("frame size %1x%2").arg(w).arg(h)); }
    void TileSetImageSize(int w, int h) override { add(QString("image size %1x%2").arg(w).arg(h)); }
    void TileSetMarkers(const char *, int count) override { add(QString("markers %1").arg(count)); }
    void TileSetTempPoints(const char *, int count) override { add(QString("temp points %1").arg(count)); }
    std::atomic<bool> saves{true};
    // Writes no file. The attempt is logged even when saves is false, so a test can play a failed
    // save and still see the path.
    bool TileSaveImage(const QString &path) override
    {
        add("save " + path);
        return saves.load();
    }
    void TileSwitchRecord(const QString &path) override { add("record " + path); }
    void EmitAdd2History(const QString &path) override { add("history " + path); }
    void RequestSnapshot(const QString &path) override { add("snapshot " + path); }
    std::atomic<bool> aviRecording{false};
    bool IsAviRecording() const override { return aviRecording.load(); }
    std::atomic<int> agcMode{2};
    int GetAgcMode() const override { return agcMode.load(); }
    // Keeps just the sizes of the lists: two points, no lines and one rectangle give "recorder
    // markers 2 0 1".
    void SetRecorderMarkers(const std::vector<PointInfo> &p, const std::vector<LineInfo> &l,
                            const std::vector<RectInfo> &r) override
    {
        add(QString("recorder markers %1 %2 %3").arg(p.size()).arg(l.size()).arg(r.size()));
    }
    // Matches by prefix: "raw" counts both "raw 640x480" and "raw agc 1", while "raw agc" counts
    // the second kind alone.
    int count(const QString &prefix) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const QString &c : m_calls)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

    QStringList calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // Empties the list but leaves the atomics as they are, so the settings stay in force for the
    // next step of a test.
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    // Takes m_mutex itself, and the mutex is not recursive, so a caller must not hold it already.
    void add(const QString &call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls << call;
    }
    mutable std::mutex m_mutex;
    QStringList m_calls;
};
