#include "BoundedDownload.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// The network layer reads no further ahead of the caller than this.
constexpr qint64 kReadAheadBytes = 256 * 1024;

} // namespace

BoundedDownload::BoundedDownload(qint64 maxBytes, int limitMs)
    : m_maxBytes(qMax<qint64>(0, maxBytes))
    , m_limitMs(qMax(0, limitMs))
{
}

void BoundedDownload::setCancelCheck(std::function<bool()> cancelled, int pollMs)
{
    m_cancelled = std::move(cancelled);
    m_pollMs = qMax(1, pollMs);
}

BoundedDownload::Result BoundedDownload::get(QNetworkAccessManager &manager, const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.scheme() != QLatin1String("http")) {
        Result result;
        result.outcome = Outcome::NotHttp;
        result.error = QStringLiteral("not an http address");
        return result;
    }
    if (m_abandoned.load()) {
        Result result;
        result.outcome = Outcome::Abandoned;
        result.error = QStringLiteral("abandoned");
        return result;
    }
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    Result result = receive(reply);
    delete reply;
    return result;
}

BoundedDownload::Result BoundedDownload::receive(QNetworkReply *reply)
{
    Result result;
    reply->setReadBufferSize(kReadAheadBytes);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QTimer poll;
    bool tooLarge = false;
    bool cancelled = false;
    const auto declaredTooLarge = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() && length.toLongLong() > m_maxBytes;
    };
    // Taken as it comes, never more than one byte past the cap.
    const auto take = [&] {
        while (!tooLarge && reply->bytesAvailable() > 0) {
            const qint64 room = m_maxBytes - result.bytes.size();
            const QByteArray chunk = reply->read(qMin(reply->bytesAvailable(), room + 1));
            if (chunk.isEmpty())
                break;
            if (chunk.size() > room)
                tooLarge = true;
            else
                result.bytes += chunk;
        }
        if (tooLarge)
            loop.quit();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (declaredTooLarge()) {
            tooLarge = true;
            loop.quit();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (m_cancelled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (m_cancelled()) {
                cancelled = true;
                loop.quit();
            }
        });
        poll.start(m_pollMs);
    }
    bool wait = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wait = !m_abandoned.load();
        if (wait)
            m_loop = &loop;
    }
    if (wait && !reply->isFinished()) {
        limit.start(m_limitMs);
        loop.exec();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = nullptr;
    }
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    if (!tooLarge) {
        if (declaredTooLarge())
            tooLarge = true;
        else
            take();
    }
    const bool finished = reply->isFinished();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge) {
        result.outcome = Outcome::TooLarge;
        result.error = QStringLiteral("picture larger than %1 bytes").arg(m_maxBytes);
    } else if (!finished) {
        const bool abandoned = cancelled || m_abandoned.load() || (m_cancelled && m_cancelled());
        result.outcome = abandoned ? Outcome::Abandoned : Outcome::TimedOut;
        result.error = abandoned ? QStringLiteral("abandoned") : QStringLiteral("no answer within %1 ms").arg(m_limitMs);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.outcome = Outcome::Failed;
        result.error = reply->errorString();
    } else {
        result.outcome = Outcome::Complete;
    }
    // An answer still under way is dropped here, not read on.
    if (!finished || tooLarge)
        reply->abort();
    return result;
}

void BoundedDownload::abandon()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abandoned = true;
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
}

void BoundedDownload::discardBody(QNetworkReply *reply)
{
    reply->setReadBufferSize(kReadAheadBytes);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
}

void BoundedDownload::log(const QString &label, const QString &address, const QString &error)
{
    if (error.isEmpty())
        qDebug().noquote() << QStringLiteral("Reruvere-VID: download ") + label + QStringLiteral(" true ") + address;
    else
        qDebug().noquote() << QStringLiteral("Reruvere-VID: download ") + label + QStringLiteral(" false ") + error
                + QLatin1Char(' ') + address;
}
