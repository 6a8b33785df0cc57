#pragma once
// When pictures reach the screen, for the start-up and live-view benchmarks: the file named
// by MORAVEL_PICTURE_LOG gets a line for every play a window starts, one when a tile shows
// its first picture (after none, or after its picture was reset), and each tile's count of
// newly shown pictures at most once a second. Times are milliseconds of CLOCK_MONOTONIC,
// the clock every process on the machine shares, so a benchmark compares them with its own.
// Without the variable Global() is null and the tile's cost is one pointer test a picture.
// The client also notes when its event loop starts.
//
//   loop <ms>
//   play <ms> <host>
//   first <ms> <tile>
//   count <ms> <tile> <pictures shown since the tile was made>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

class PictureShownLog
{
public:
    static constexpr int64_t kCountIntervalMs = 1000;

    // Appends to `path`; a file that cannot be opened is named on stderr and nothing is
    // written. `clock` gives milliseconds (CLOCK_MONOTONIC when empty).
    explicit PictureShownLog(const QString &path, std::function<int64_t()> clock = {});
    ~PictureShownLog();
    PictureShownLog(const PictureShownLog &) = delete;
    PictureShownLog &operator=(const PictureShownLog &) = delete;

    // The process's log when MORAVEL_PICTURE_LOG names a file, else null (read once).
    static PictureShownLog *Global();

    bool IsOpen() const { return m_file != nullptr; }
    void NoteEventLoop();
    void NotePlay(const QString &host);
    // A tile has shown a new picture, its `shown`th; `first` when it showed none before.
    void NoteShown(const void *tile, uint64_t shown, bool first);

    static int64_t MonotonicMs();

private:
    void write(const char *line);

    std::mutex m_lock;
    FILE *m_file = nullptr;
    std::function<int64_t()> m_clock;
    std::map<const void *, int64_t> m_lastCount;
};
