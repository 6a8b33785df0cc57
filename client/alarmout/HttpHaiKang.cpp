#include "HttpHaiKang.h"

#include "BoundedDownload.h"

#include "HttpLogin.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
const char kIpProperty[] = "moravelPsiaIp";
const char kTimedOutProperty[] = "moravelPsiaTimedOut";
} // namespace

HttpHaiKang::HttpHaiKang(QObject *parent, const HttpAlarmOutTiming &timing)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_timing(timing)
{
    HttpLogin::watch(m_manager);
}

bool HttpHaiKang::put(const QString &ip, const QString &urlText, const QString &user, const QString &password, const QByteArray &body,
                      bool formHeaders)
{
    const QUrl url(urlText, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        qWarning() << "Reruvere-VID: HttpHaiKang: unusable camera address in" << urlText;
        return false;
    }
    QNetworkRequest request(url);
    if (formHeaders) {
        request.setRawHeader("X-Requested-With", "XMLHttpRequest");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
    QNetworkReply *reply = m_manager->put(request, body);
    HttpLogin::give(reply, user, password);
    BoundedDownload::discardBody(reply);
    reply->setProperty(kIpProperty, ip);
    connect(reply, &QNetworkReply::finished, this, &HttpHaiKang::slot_finished);
    // The timer is the reply's child: it goes with the reply and never fires after it.
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    connect(limit, &QTimer::timeout, reply, [reply, ms = m_timing.psiaRequestMs] {
        if (reply->isFinished())
            return;
        const QUrl u = reply->url();
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpHaiKang: no answer from %1:%2 to PUT %3 within %4 ms, "
                                               "request aborted")
                                    .arg(u.host())
                                    .arg(u.port(80))
                                    .arg(u.path())
                                    .arg(ms);
        reply->setProperty(kTimedOutProperty, true);
        reply->abort();
    });
    limit->start(m_timing.psiaRequestMs);
    return true;
}

bool HttpHaiKang::Slot_GotoPreset(QString ip, QString user, QString password, int preset)
{
    return put(ip, QStringLiteral("http://%1/PSIA/PTZ/channels/1/presets/%2/goto").arg(ip).arg(preset + 1), user, password,
               QByteArray(), false);
}

bool HttpHaiKang::Slot_SetPreset(QString ip, QString user, QString password, int preset)
{
    const QString body = QStringLiteral("<PTZPreset xmlns=\"urn:psialliance-org\" version=\"1.0\"><id>%1</id>"
                                        "<presetName>%2</presetName></PTZPreset>")
                             .arg(preset + 1)
                             .arg(QStringLiteral("DuzPreset%1").arg(preset + 1));
    return put(ip, QStringLiteral("http://%1/PSIA/PTZ/channels/1/presets/%2").arg(ip).arg(preset + 1), user, password,
               body.toUtf8(), true);
}

bool HttpHaiKang::Slot_SetIris(QString ip, QString user, QString password, int value)
{
    const QString body =
        QStringLiteral("<IrisData xmlns=\"urn:psialliance-org\" version=\"1.0\"><iris>%1</iris></IrisData>").arg(value);
    return put(ip, QStringLiteral("http://%1/PSIA/System/Video/inputs/channels/1/iris").arg(ip), user, password,
               body.toUtf8(), true);
}

bool HttpHaiKang::Slot_SetFocus(QString ip, QString user, QString password, int value)
{
    const QString body =
        QStringLiteral("<FocusData xmlns=\"urn:psialliance-org\" version=\"1.0\"><focus>%1</focus></FocusData>").arg(value);
    return put(ip, QStringLiteral("http://%1/PSIA/System/Video/inputs/channels/1/focus").arg(ip), user, password,
               body.toUtf8(), true);
}

bool HttpHaiKang::Slot_SetScan(QString ip, QString user, QString password, int speed)
{
    const QString body = QStringLiteral("<PTZData xmlns=\"urn:psialliance-org\" version=\"1.0\"><pan>%1</pan>"
                                        "<tilt>0</tilt></PTZData>")
                             .arg(speed);
    return put(ip, QStringLiteral("http://%1/PSIA/PTZ/channels/1/continuous").arg(ip), user, password, body.toUtf8(),
               true);
}

void HttpHaiKang::slot_finished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool timedOut = reply->property(kTimedOutProperty).toBool();
    if (reply->error() != QNetworkReply::NoError && !timedOut)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpHaiKang: %1 %2: %3")
                                    .arg(reply->url().path())
                                    .arg(status)
                                    .arg(reply->errorString());
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    const QString ip = reply->property(kIpProperty).toString();
    reply->deleteLater();
    emit requestFinished(ip, ok);
}
