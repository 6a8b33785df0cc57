#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

// One HTTP answer read as it arrives, never past a size cap nor a time limit, on the calling
// thread in a local event loop. Hosts named by outside data can answer with anything: an
// answer over the cap ends the transfer at once, whatever its header says. Decoding the bytes
// is the caller's, so it can be tried on bytes from anywhere.
class BoundedDownload
{
public:
    enum class Outcome {
        Complete, // the whole answer arrived without a transfer error
        NotHttp,  // not an "http://" address: nothing sent
        TooLarge, // larger than the cap (declared or received)
        TimedOut, // not finished within the time limit
        Abandoned, // cut short by abandon() or the cancel check
        Failed,   // a transfer error (refused, HTTP error status, ...)
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QByteArray bytes; // what arrived, at most the cap
        int status = 0;   // the HTTP status, 0 when none came
        QString error;    // why not Complete, for the log; empty when Complete
    };

    // The pictures of the other system's picture server stay well below this.
    static constexpr qint64 kDefaultMaxBytes = 32 * 1024 * 1024;

    BoundedDownload(qint64 maxBytes, int limitMs);
    BoundedDownload(const BoundedDownload &) = delete;
    BoundedDownload &operator=(const BoundedDownload &) = delete;

    // Asked every pollMs while waiting; true abandons the transfer.
    void setCancelCheck(std::function<bool()> cancelled, int pollMs);

    // GET of an "http://" address (parsed leniently).
    Result get(QNetworkAccessManager &manager, const QString &address);
    // Waits for a reply the caller made (any method or scheme) in the same way. The reply stays
    // the caller's; one still under way is aborted before this returns.
    Result receive(QNetworkReply *reply);
    // From any thread: ends the running or next get/receive at once.
    void abandon();

    qint64 maxBytes() const { return m_maxBytes; }
    int limitMs() const { return m_limitMs; }

    // For a reply whose body nobody reads: it is dropped as it arrives, so the reply never
    // holds more than a small read-ahead however much the peer sends.
    static void discardBody(QNetworkReply *reply);

    // The debug line of a picture download: "Reruvere-VID: download <label> true <address>",
    // or "... false <error> <address>" when error is not empty.
    static void log(const QString &label, const QString &address, const QString &error);

private:
    const qint64 m_maxBytes;
    const int m_limitMs;
    std::function<bool()> m_cancelled;
    int m_pollMs = 50;
    std::mutex m_mutex; // guards m_loop; std::mutex so ThreadSanitizer sees the hand-over
    QEventLoop *m_loop = nullptr;
    std::atomic<bool> m_abandoned{false};
};
