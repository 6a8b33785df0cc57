/*
 * Appends tagged lines with monotonic milliseconds to a text file, for the event loop, a play, a
 * tile's first picture and its running count. Every writer takes the same lock and flushes what it
 * wrote, so lines stay whole and are readable at once. Without an open file the notes write
 * nothing.
 */
#include "PictureShownLog.h"

#include <QByteArray>
#include <QFile>

#include <ctime>
#include <utility>

PictureShownLog::PictureShownLog(const QString &path, std::function<int64_t()> clock)
    : m_clock(clock ? std::move(clock) : std::function<int64_t()>(MonotonicMs))
{
    const QByteArray name = QFile::encodeName(path);
    // Mode "a" keeps earlier lines, and "e" closes the file across an exec. An empty path leaves
    // the log closed without a message.
    m_file = name.isEmpty() ? nullptr : std::fopen(name.constData(), "ae");
    if (!m_file && !name.isEmpty())
        std::fprintf(stderr, "picture log %s cannot be opened\n", name.constData());
}

PictureShownLog::~PictureShownLog()
{
    if (m_file)
        std::fclose(m_file);
}

PictureShownLog *PictureShownLog::Global()
{
    // Made once and kept to the end: tiles may paint until the application object goes.
    static PictureShownLog *const log = []() -> PictureShownLog * {
        const QString path = qEnvironmentVariable("MORAVEL_PICTURE_LOG");
        if (path.isEmpty())
            return nullptr;
        static PictureShownLog instance(path);
        return instance.IsOpen() ? &instance : nullptr;
    }();
    return log;
}

int64_t PictureShownLog::MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds are widened before multiplying; 12 s and 345678901 ns give 12345.
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void PictureShownLog::NoteEventLoop()
{
    char line[64];
    std::snprintf(line, sizeof line, "loop %lld\n", static_cast<long long>(m_clock()));
    write(line);
}

void PictureShownLog::NotePlay(const QString &host)
{
    // Only letters, digits and address punctuation: one word on one line whatever the text.
    QByteArray word;
    for (const QChar c : host.left(64))
        word.append(c.isLetterOrNumber() || c == '.' || c == ':' || c == '-' ? char(c.toLatin1()) : '_');
    if (word.isEmpty())
        word = "-";
    // Large enough: the word has at most 64 bytes, one for each character kept, and the time at
    // most 20.
    char line[128];
    std::snprintf(line, sizeof line, "play %lld %s\n", static_cast<long long>(m_clock()), word.constData());
    write(line);
}

void PictureShownLog::NoteShown(const void *tile, uint64_t shown, bool first)
{
    const int64_t now = m_clock();
    char line[128];
    std::lock_guard<std::mutex> locker(m_lock);
    if (!m_file)
        return;
    bool wrote = false;
    if (first) {
        std::snprintf(line, sizeof line, "first %lld %p\n", static_cast<long long>(now), tile);
        std::fputs(line, m_file);
        wrote = true;
    }
    auto it = m_lastCount.find(tile);
    // A tile's first note writes its count at once, later ones only after the interval: if that is
    // 1000 ms, notes at 5000, 5400 and 6000 write at 5000 and 6000.
    if (it == m_lastCount.end() || now - it->second >= kCountIntervalMs) {
        m_lastCount[tile] = now;
        std::snprintf(line, sizeof line, "count %lld %p %llu\n", static_cast<long long>(now), tile,
                      static_cast<unsigned long long>(shown));
        std::fputs(line, m_file);
        wrote = true;
    }
    if (wrote)
        std::fflush(m_file); // a line a second at most: the benchmark reads the file meanwhile
}

void PictureShownLog::write(const char *line)
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (!m_file)
        return;
    std::fputs(line, m_file);
    std::fflush(m_file);
}
