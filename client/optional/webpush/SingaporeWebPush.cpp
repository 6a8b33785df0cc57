/*
 * Runs a worker thread that sends alarms to a web service one at a time. Callers on other threads
 * put an alarm into a single slot with pushAlarm(); run() fetches a token, then polls the slot,
 * posts what it finds and frees the slot after a pause. When the token nears its end, the inner
 * loop breaks off and the outer one asks for a new token. The atomic m_running carries the stop
 * request and the mutex guards the slot; neither is held up by a request on the network. Both
 * requests go through post(), which bounds their size and time.
 */
#include "SingaporeWebPush.h"

#include "BoundedDownload.h"
#include "JsonDocumentReader.h"
#include "ThreadStop.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

#include <cmath>

// Settings and timing are copied into const members, so a changed setting takes effect only with a
// new object.
SingaporeWebPush::SingaporeWebPush(const WebPushSettings &settings, QObject *parent, const WebPushTiming &timing)
    : QThread(parent), m_settings(settings), m_timing(timing)
{
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_ssl.setProtocol(QSsl::SecureProtocols);
    if (!settings.caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(settings.caFile, QSsl::Pem);
        if (extra.isEmpty())
            qDebug().noquote() << QStringLiteral("Reruvere-VID: WebPush CA file %1 holds no certificate")
                                      .arg(settings.caFile);
        // The extra certificates are added to the system's list, not put in its place, so publicly
        // signed servers are still accepted.
        QList<QSslCertificate> cas = m_ssl.caCertificates();
        cas += extra;
        m_ssl.setCaCertificates(cas);
    }
}

SingaporeWebPush::~SingaporeWebPush()
{
    // The thread must have ended before the QThread base is destroyed; Qt aborts the program when
    // a running QThread is deleted.
    stopTask();
    // A task that ended by itself has cleared the flag; its thread may still be on its way out.
    joinBeforeDestruction(*this, m_timing.stopWaitMs, "SingaporeWebPush");
}

void SingaporeWebPush::startTask()
{
    // The flag alone is not enough: after a stop it is already false while the thread may still be
    // finishing, and start() on a running thread does nothing. A call in that window is dropped.
    if (m_running.load() || isRunning())
        return;
    m_running.store(true);
    start(QThread::InheritPriority);
}

bool SingaporeWebPush::stopTask()
{
    // exchange() clears the flag and tells in one step whether it was set, so stopping an idle
    // task costs no wait.
    if (!m_running.exchange(false))
        return true;
    return stopThreadWithin(*this, m_timing.stopWaitMs, "SingaporeWebPush");
}

bool SingaporeWebPush::pushAlarm(const QString &id, const QString &name, const QString &type, float temperature,
                                 int x, int y)
{
    // Testing and filling the slot under one lock keeps two callers from both taking it. The lock
    // is never held during a request, so callers do not wait for the network.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running.load() || m_request.pending)
        return false;
    m_request.id = id;
    m_request.name = name;
    m_request.type = type;
    m_request.temperature = temperature;
    m_request.x = x;
    m_request.y = y;
    m_request.pending = true;
    return true;
}

// The result holds the client secret in clear text, so it belongs in the request and in no log
// line.
QByteArray SingaporeWebPush::tokenRequestBody(const WebPushSettings &settings)
{
    QJsonObject o;
    o.insert(QStringLiteral("client_id"), settings.clientId);
    o.insert(QStringLiteral("client_secret"), settings.clientSecret);
    o.insert(QStringLiteral("grant_type"), settings.grantType);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray SingaporeWebPush::notificationBody(const AlarmPushRequest &r, qint64 timestamp)
{
    QJsonObject camera;
    camera.insert(QStringLiteral("id"), r.id);
    camera.insert(QStringLiteral("name"), r.name);
    camera.insert(QStringLiteral("vendor"), QString());
    camera.insert(QStringLiteral("type"), r.type);
    // Sent as a text, not as a JSON array: x 12 and y 34 give the string "[12,34]".
    camera.insert(QStringLiteral("coordinate"), QStringLiteral("[%1,%2]").arg(r.x).arg(r.y));
    QJsonObject payload;
    payload.insert(QStringLiteral("timestamp"), timestamp);
    // The float is widened without rounding: 36.6 goes out as about 36.599998, while the message
    // text below says 36.6.
    payload.insert(QStringLiteral("themperature"), double(r.temperature));
    payload.insert(QStringLiteral("url_video"), QString());
    payload.insert(QStringLiteral("detail_camera"), camera);
    QJsonObject o;
    o.insert(QStringLiteral("severity"), 1);
    o.insert(QStringLiteral("type"), QStringLiteral("thermal-camera"));
    // Both values go into one arg() call, so a "%2" inside the type is not taken for a
    // placeholder. Type "Spot" at 85.04 gives "Spot hit temperature 85.0 celsius".
    o.insert(QStringLiteral("message"), QStringLiteral("%1 hit temperature %2 celsius")
                                            .arg(r.type, QString::number(double(r.temperature), 'f', 1)));
    o.insert(QStringLiteral("payload"), payload);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool SingaporeWebPush::readTokenReply(const QByteArray &body, QString *accessToken, int *expiresIn,
                                      QString *tokenType)
{
    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(body, &error);
    // On a false return the three outputs are left untouched.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (!o.contains(QLatin1String("access_token")) || !o.contains(QLatin1String("expires_in"))
        || !o.contains(QLatin1String("token_type")))
        return false;
    *accessToken = o.value(QLatin1String("access_token")).toString();
    // Whole seconds, the fraction dropped; not a number (or beyond an int) reads as 0.
    const QJsonValue lifetime = o.value(QLatin1String("expires_in"));
    // 3599.9 becomes 3599, while the text "3600" becomes 0, which run() treats as no usable
    // lifetime. The range test below comes before the cast because converting a double that does
    // not fit an int is undefined.
    const double seconds = lifetime.isDouble() ? std::trunc(lifetime.toDouble()) : 0.0;
    *expiresIn = (std::isfinite(seconds) && seconds >= -2147483648.0 && seconds <= 2147483647.0) ? int(seconds) : 0;
    *tokenType = o.value(QLatin1String("token_type")).toString();
    return true;
}

// Waits for the outcome and returns it by value, so it may only be called from the worker thread,
// where run() created the manager.
SingaporeWebPush::Reply SingaporeWebPush::post(QNetworkAccessManager *manager, const QString &path,
                                               const QByteArray &body, const QByteArray &authorization)
{
    QNetworkRequest request(QUrl(m_settings.baseUrl + path));
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // The token request passes an empty value, as there is no token yet.
    if (!authorization.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Authorization"), authorization);

    QNetworkReply *reply = manager->post(request, body);
    BoundedDownload download(kMaxReplyBytes, m_timing.requestLimitMs);
    BoundedDownload::Result result = download.receive(reply);

    Reply out;
    out.finished = result.outcome == BoundedDownload::Outcome::Complete;
    out.status = result.status;
    // The body stays empty here although the status may be 200; the callers then fail on the empty
    // body.
    if (result.outcome == BoundedDownload::Outcome::TooLarge) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: WebPush request failed: answer larger than %1 bytes")
                                      .arg(kMaxReplyBytes);
    } else {
        // The body is kept for failed requests too, so that the text of an error page can reach
        // the log of pushAlarmNotification().
        out.body = result.bytes;
        if (result.outcome == BoundedDownload::Outcome::Failed && out.status == 0)
            qDebug().noquote() << QStringLiteral("Reruvere-VID: WebPush request failed: %1").arg(result.error);
    }
    // The caller of QNetworkAccessManager::post() owns the reply; everything needed has been
    // copied into out by now.
    delete reply;
    return out;
}

bool SingaporeWebPush::requestAccessToken(QNetworkAccessManager *manager, QString *accessToken, int *expiresIn,
                                          QString *tokenType)
{
    const Reply reply = post(manager, m_settings.tokenPath, tokenRequestBody(m_settings), QByteArray());
    bool ok = false;
    // A 2xx status is asked for as well: an error page that happens to be JSON is no token.
    if (reply.status >= 200 && reply.status < 300 && readTokenReply(reply.body, accessToken, expiresIn, tokenType)) {
        ok = true;
        // Logs the lifetime and the type, but not the token.
        qDebug().noquote() << QStringLiteral("Reruvere-VID: WebApiRequstToken %1 %2").arg(*expiresIn).arg(*tokenType);
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: WebApiRequstToken %1 %2")
                              .arg(QLatin1String(ok ? "true" : "false"), m_settings.baseUrl + m_settings.tokenPath);
    return ok;
}

bool SingaporeWebPush::pushAlarmNotification(QNetworkAccessManager *manager, const QString &accessToken,
                                             const QString &tokenType, const AlarmPushRequest &request)
{
    // The timestamp is the time of sending, not the time the alarm was put into the slot.
    const QByteArray body = notificationBody(request, QDateTime::currentSecsSinceEpoch());
    // Joins the type as the service sent it with the token: "Bearer" and "abc" give "Bearer abc".
    const QByteArray authorization = (tokenType + QLatin1Char(' ') + accessToken).toLocal8Bit();
    const Reply reply = post(manager, m_settings.notifyPath, body, authorization);
    // Delivered only with a 2xx status; a body alone (an error page) is no delivery.
    const bool ok = reply.finished && reply.status >= 200 && reply.status < 300 && !reply.body.isEmpty();
    // Only the text before the first zero byte is logged.
    const int zero = reply.body.indexOf('\0');
    QString text = QString::fromUtf8(zero < 0 ? reply.body : reply.body.left(zero));
    // Replacing an empty string would insert the stars between all characters, hence the test.
    if (!accessToken.isEmpty())
        text.replace(accessToken, QStringLiteral("***")); // a service that echoes the request

    qDebug().noquote() << QStringLiteral("Reruvere-VID: WebApiNotificationAlarm %1 %2 %3 (HTTP %4)")
                              .arg(QLatin1String(ok ? "true" : "false"), text)
                              .arg(double(request.temperature))
                              .arg(reply.status);
    return ok;
}

bool SingaporeWebPush::pauseWhileRunning(int steps, int stepMs) const
{
    // With the default 10 steps of 100 ms the pause lasts about one second, and a stop is noticed
    // after at most one step.
    for (int i = 0; i < steps; ++i) {
        if (!m_running.load())
            return false;
        QThread::msleep(unsigned(stepMs));
    }
    return m_running.load();
}

void SingaporeWebPush::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    qDebug().noquote() << QStringLiteral("Reruvere-VID: enter SingaporeWebPush Task");
    m_running.store(true);
    // Made here and without a parent, because it must belong to this thread; the SingaporeWebPush
    // object itself lives in the thread that created it.
    auto *manager = new QNetworkAccessManager;

    // By default 10000 / 100 = 100 steps. The inner max avoids a division by zero, the outer one
    // keeps at least one step, so failed requests do not follow each other without a pause.
    const int retrySteps = std::max(1, m_timing.retryPauseMs / std::max(1, m_timing.pauseStepMs));
    while (m_running.load()) {
        QString accessToken;
        QString tokenType;
        int expiresIn = 0;
        if (!requestAccessToken(manager, &accessToken, &expiresIn, &tokenType)) {
            // Asked again after a pause: one failure must not end the forwarding for good.
            pauseWhileRunning(retrySteps, m_timing.pauseStepMs);
            continue;
        }
        qDebug().noquote() << QStringLiteral("Reruvere-VID: SingaporeWebPush Succeed Requst Token. expires_in:%1")
                                  .arg(expiresIn);
        // A lifetime of 0 or less would count as used up at once, and the loop would ask for
        // tokens without a break.
        if (expiresIn <= 0) {
            pauseWhileRunning(retrySteps, m_timing.pauseStepMs);
            continue;
        }

        QElapsedTimer stopwatch;
        stopwatch.start();
        {
            std::lock_guard<std::mutex> lock(m_mutex); // what came while the token was asked for is discarded
            m_request.pending = false;
        }
        // A lifetime of 3600 s gives 2400 s, so the token is replaced while it is still valid.
        const int renewSeconds = (2 * expiresIn) / 3;
        while (m_running.load()) {
            if (double(stopwatch.nsecsElapsed()) / 1e9 > double(renewSeconds)) {
                qDebug().noquote() << QStringLiteral("Reruvere-VID: SingaporeWebPush Task expires_in timeout");
                break;
            }
            AlarmPushRequest copy;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Works on a copy, so that the lock is free during the request, which may take
                // seconds.
                copy = m_request;
            }
            if (copy.pending) {
                pushAlarmNotification(manager, accessToken, tokenType, copy);
                // The slot stays pending during this pause, so pushAlarm() refuses new alarms;
                // this limits how often the service is called.
                pauseWhileRunning(m_timing.pauseSteps, m_timing.pauseStepMs);
                std::lock_guard<std::mutex> lock(m_mutex);
                // Nothing is lost here, since pushAlarm() writes nothing into a pending slot. The
                // slot is freed whether or not the delivery succeeded; a failed alarm is not sent
                // again.
                m_request.pending = false;
            }
            QThread::msleep(unsigned(m_timing.pollMs));
        }
    }

    delete manager;
    // The flag goes down before the slot is emptied; in the other order an alarm could still slip
    // in between and stay pending.
    m_running.store(false);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_request.pending = false;
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: leave SingaporeWebPush Task");
}
