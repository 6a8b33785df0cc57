// Feeds arbitrary HTTP answers of a picture server to the bounded download as a network reply
// would hand them over (declared length, status, the body in chunks, an error at the end),
// then decodes a complete answer as the picture tip does. Input: byte 0 sets the size cap,
// byte 1 the flags (bit 0 declares a length, bit 1 declares a wrong one, bit 2 ends with a
// transfer error, bit 3 has the whole answer arrive before the wait), byte 2 the chunk size,
// the rest is the body. Never more than the cap may be kept; an answer over the cap, declared
// or received, is refused; a complete one is kept byte for byte.
#include "BoundedDownload.h"
#include "WidgetImgTip.h"

#include <QGuiApplication>
#include <QImage>
#include <QNetworkReply>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

// The application lives as long as the fuzzer: what Qt's offscreen platform and fontconfig
// set up once for it stays.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n"
           "leak:libfontconfig.so\n";
}

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// A reply that hands over a scripted answer, one step per turn of the event loop.
class ScriptedReply : public QNetworkReply
{
public:
    ScriptedReply(const QByteArray &body, int chunk, bool declare, qint64 declared, bool fail)
        : m_body(body), m_chunk(chunk), m_declare(declare), m_declared(declared), m_fail(fail)
    {
        setOperation(QNetworkAccessManager::GetOperation);
        setUrl(QUrl(QStringLiteral("http://192.0.2.5/picture.jpg")));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // One step per turn of the event loop, from the next turn on.
    void start()
    {
        m_stepwise = true;
        QTimer::singleShot(0, this, [this] { step(); });
    }
    // The whole answer at once, before anyone waits for it.
    void runToEnd()
    {
        while (!isFinished())
            step();
    }
    void abort() override
    {
        m_aborted = true;
        m_pending.clear();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_pending.size());
        memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, int(n));
        return n;
    }

private:
    void step()
    {
        if (m_aborted || isFinished())
            return;
        if (!m_headersSent) {
            m_headersSent = true;
            if (m_declare)
                setHeader(QNetworkRequest::ContentLengthHeader, m_declared);
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_fail ? 500 : 200);
            emit metaDataChanged();
        } else if (m_sent < m_body.size()) {
            const QByteArray part = m_body.mid(m_sent, m_chunk);
            m_sent += part.size();
            m_pending += part;
            emit readyRead();
        } else {
            if (m_fail) {
                setError(QNetworkReply::InternalServerError, QStringLiteral("Internal Server Error"));
                emit errorOccurred(QNetworkReply::InternalServerError);
            }
            setFinished(true);
            emit finished();
        }
        if (m_stepwise && !m_aborted && !isFinished())
            QTimer::singleShot(0, this, [this] { step(); });
    }

    const QByteArray m_body;
    const int m_chunk;
    const bool m_declare;
    const qint64 m_declared;
    const bool m_fail;
    bool m_stepwise = false;
    bool m_headersSent = false;
    bool m_aborted = false;
    int m_sent = 0;
    QByteArray m_pending;
};

struct Fixture
{
    Fixture()
    {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_bounded_download";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    QGuiApplication *app = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture f;
    if (size < 3)
        return 0;
    const qint64 cap = qint64(data[0]) * 256;
    const uint8_t flags = data[1];
    const int chunk = 1 + data[2] * 64;
    const QByteArray body(reinterpret_cast<const char *>(data + 3), int(size - 3));
    const bool declare = flags & 1;
    const qint64 declared = (flags & 2) ? body.size() + 1 + 997 * qint64(data[2]) : body.size();
    const bool fail = flags & 4;

    ScriptedReply reply(body, chunk, declare, declared, fail);
    if (flags & 8)
        reply.runToEnd();
    else
        reply.start();
    BoundedDownload download(cap, 10000);
    const BoundedDownload::Result result = download.receive(&reply);

    using Outcome = BoundedDownload::Outcome;
    if (result.bytes.size() > cap)
        std::abort();
    const bool over = body.size() > cap || (declare && declared > cap);
    if (over != (result.outcome == Outcome::TooLarge))
        std::abort();
    if (!over && result.outcome != (fail ? Outcome::Failed : Outcome::Complete))
        std::abort();
    if (result.outcome == Outcome::Complete) {
        if (result.bytes != body || result.status != 200)
            std::abort();
        WidgetImgTip::pictureFromBytes(result.bytes, QString());
        WidgetImgTip::pictureFromBytes(result.bytes, QStringLiteral("1 10 10 50 50 2 -5 0 70000 40"));
    }
    return 0;
}
