#include "HttpAlarmOutCmd.h"

#include "BoundedDownload.h"

#include "HttpLogin.h"
#include "HttpReplyHead.h"
#include "LocalCodePage.h"
#include "RtspAuthChallenge.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

const char *const TriggerUri = "/ISAPI/System/IO/outputs/1/trigger";

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(LocalCodePage::fromUnicode(text), QCryptographicHash::Md5).toHex());
}

// A quoted-string value: backslash and double quote escaped.
QString quoted(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The address goes into Host, Origin and Referer: no control characters, no space.
bool isSafeAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    for (const QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// The qop this client answers with: "auth" when offered, none when the challenge names no
// qop (RFC 2069); null when only options it cannot answer are offered.
QString chooseQop(const QString &offered)
{
    if (offered.trimmed().isEmpty())
        return QLatin1String("");
    for (const QString &option : offered.split(QLatin1Char(',')))
        if (option.trimmed() == QLatin1String("auth"))
            return QStringLiteral("auth");
    return QString();
}

} // namespace

HttpAlarmOutCmd::HttpAlarmOutCmd(QObject *parent) : QObject(parent) {}

QString HttpAlarmOutCmd::digestResponse(const QString &user, const QString &password, const QString &uri,
                                        const QString &method, const QString &nonce, const QString &realm,
                                        const QString &nc, const QString &cnonce, const QString &qop)
{
    const QString ha1 = md5Hex(user + QLatin1Char(':') + realm + QLatin1Char(':') + password);
    const QString ha2 = md5Hex(method + QLatin1Char(':') + uri);
    if (qop.isEmpty())
        return md5Hex(ha1 + QLatin1Char(':') + nonce + QLatin1Char(':') + ha2);
    return md5Hex(ha1 + QLatin1Char(':') + nonce + QLatin1Char(':') + nc + QLatin1Char(':') + cnonce
                  + QLatin1Char(':') + qop + QLatin1Char(':') + ha2);
}

QString HttpAlarmOutCmd::quotedValue(const QString &text, const QString &key)
{
    const int at = text.indexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int end = text.indexOf(QLatin1Char('"'), start);
    if (end < 0)
        return QString();
    return text.mid(start, end - start);
}

QByteArray HttpAlarmOutCmd::triggerBody(bool high)
{
    return high ? QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><IOPortData><outputState>high</outputState></IOPortData>")
                : QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><IOPortData><outputState>low</outputState></IOPortData>");
}

QByteArray HttpAlarmOutCmd::triggerRequest(const QString &deviceIp, bool high, const QString &authorizationLine)
{
    const QByteArray body = triggerBody(high);
    QString head;
    head += QStringLiteral("PUT %1 HTTP/1.1\r\n").arg(QLatin1String(TriggerUri));
    head += QStringLiteral("Host: %1\r\n").arg(deviceIp);
    head += QStringLiteral("Connection: keep-alive\r\n");
    head += QStringLiteral("Content-Length: %1\r\n").arg(body.size());
    head += QStringLiteral("Cache-Control: max-age=0\r\n");
    head += authorizationLine;
    head += QStringLiteral("Accept: */*\r\n");
    head += QStringLiteral("Origin: http://%1\r\n").arg(deviceIp);
    head += QStringLiteral("X-Requested-With: XMLHttpRequest\r\n");
    head += QStringLiteral("If-Modified-Since: 0\r\n");
    head += QStringLiteral("User-Agent: Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                           "Chrome/60.0.3112.90 Safari/537.36\r\n");
    head += QStringLiteral("Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n");
    head += QStringLiteral("Referer: http://%1/doc/page/config.asp\r\n").arg(deviceIp);
    head += QStringLiteral("Accept-Encoding: gzip, deflate\r\n");
    head += QStringLiteral("Accept-Language: zh-CN,zh;q=0.8\r\n");
    head += QStringLiteral("Cookie: language=zh; sdMarkTab_1_0=0%3AsettingBasic; sdMarkMenu=6_0%3Aevent; "
                           "sdMarkTab_6_0=3%3AeventAlarmOutput\r\n");
    head += QStringLiteral("\r\n");
    return LocalCodePage::fromUnicode(head) + body;
}

QString HttpAlarmOutCmd::authorizationLine(const QString &user, const QString &realm, const QString &nonce,
                                           const QString &response, const QString &qop, const QString &cnonce,
                                           const QString &opaque)
{
    QString line = QStringLiteral("Authorization: Digest username=%1, realm=%2, nonce=%3, uri=%4, response=%5")
                       .arg(quoted(user), quoted(realm), quoted(nonce), quoted(QLatin1String(TriggerUri)),
                            quoted(response));
    if (!qop.isEmpty())
        line += QStringLiteral(", qop=%1, nc=00000001, cnonce=%2").arg(qop, quoted(cnonce));
    if (!opaque.isNull())
        line += QStringLiteral(", opaque=%1").arg(quoted(opaque));
    return line + QStringLiteral("\r\n");
}

QString HttpAlarmOutCmd::newClientNonce()
{
    const quint64 value = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

bool HttpAlarmOutCmd::connectTo(QTcpSocket &socket, const QString &deviceIp) const
{
    socket.connectToHost(deviceIp, quint16(m_timing.port));
    return socket.waitForConnected(m_timing.connectWaitMs);
}

HttpReplyHead HttpAlarmOutCmd::readHead(QTcpSocket &socket, qint64 deadlineMs, const QElapsedTimer &clock) const
{
    QByteArray data;
    while (true) {
        const HttpReplyHead head = HttpReplyHead::parse(data);
        if (head.state() != HttpReplyHead::State::Incomplete)
            return head;
        if (socket.bytesAvailable() == 0) {
            const qint64 left = deadlineMs - clock.elapsed();
            if (left <= 0 || socket.state() != QAbstractSocket::ConnectedState)
                return head;
            if (!socket.waitForReadyRead(int(qMin<qint64>(left, m_timing.readWaitMs))))
                continue; // the deadline or the peer's close ends the loop above
        }
        data += socket.read(HttpReplyHead::MaxSize + 1 - data.size());
    }
}

bool HttpAlarmOutCmd::SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password, bool on)
{
    qDebug() << "Reruvere-VID: HttpAlarmOutCmd(HaiKang):" << deviceIp << user << on;
    if (!isSafeAddress(deviceIp) || hasLineBreak(user)) {
        qWarning() << "Reruvere-VID: HttpAlarmOutCmd: device address or user name unusable in a request, nothing sent:"
                   << deviceIp << user;
        return false;
    }
    QTcpSocket first;
    if (!connectTo(first, deviceIp)) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: no connection to %1: %2")
                                    .arg(deviceIp, first.errorString());
        return false;
    }
    first.write(triggerRequest(deviceIp, on));
    first.flush();
    QElapsedTimer clock;
    clock.start();
    const HttpReplyHead reply = readHead(first, m_timing.budgetMs, clock);
    first.close();
    if (reply.state() != HttpReplyHead::State::Complete) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: no answer from %1").arg(deviceIp);
        return false;
    }
    if (reply.statusCode() / 100 == 2)
        return true;
    if (reply.statusCode() != 401) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: %1 answered %2")
                                    .arg(deviceIp)
                                    .arg(reply.statusCode());
        return false;
    }

    const RtspAuthChallenge challenge = RtspAuthChallenge::parse(reply.values("WWW-Authenticate"));
    const QString qop = challenge.hasDigest() ? chooseQop(challenge.qop()) : QString();
    // Values the device sent go back in a header line of their own: no line breaks.
    const bool breaksLine =
        hasLineBreak(challenge.realm()) || hasLineBreak(challenge.nonce()) || hasLineBreak(challenge.opaque());
    if (!challenge.hasDigest() || qop.isNull() || breaksLine) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: %1 offers no Digest login this client can answer: %2")
                                    .arg(deviceIp, QString::fromLatin1(reply.values("WWW-Authenticate").join(" | ")));
        return false;
    }
    const QString cnonce = newClientNonce();
    const QString nc = QStringLiteral("00000001");
    const QString response = digestResponse(user, password, QLatin1String(TriggerUri), QStringLiteral("PUT"),
                                            challenge.nonce(), challenge.realm(), nc, cnonce, qop);
    const QString authorization =
        authorizationLine(user, challenge.realm(), challenge.nonce(), response, qop, cnonce, challenge.opaque());

    QTcpSocket second;
    if (!connectTo(second, deviceIp)) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: no second connection to %1: %2")
                                    .arg(deviceIp, second.errorString());
        return false;
    }
    second.write(triggerRequest(deviceIp, on, authorization));
    second.flush();
    const HttpReplyHead answer = readHead(second, m_timing.budgetMs, clock);
    second.close();
    if (answer.state() == HttpReplyHead::State::Complete && answer.statusCode() / 100 == 2)
        return true;
    if (answer.state() != HttpReplyHead::State::Complete)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: no answer from %1 to the login").arg(deviceIp);
    else if (answer.statusCode() == 401)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: %1 refused the login of user %2")
                                    .arg(deviceIp, user);
    else
        qWarning().noquote() << QStringLiteral("Reruvere-VID: HttpAlarmOutCmd: %1 answered %2 to the login")
                                    .arg(deviceIp)
                                    .arg(answer.statusCode());
    return false;
}

bool HttpAlarmOutCmd::SendPresetCmd(const QString &deviceIp, const QString &user, const QString &password, int preset)
{
    const QUrl url(QStringLiteral("http://%1/PSIA/PTZ/channels/1/presets/%2/goto").arg(deviceIp).arg(preset + 1),
                   QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        qWarning() << "Reruvere-VID: SendPresetCmd: unusable device address" << deviceIp;
        return false;
    }
    auto *manager = new QNetworkAccessManager(this);
    HttpLogin::watch(manager);
    QNetworkRequest request(url);
    QNetworkReply *reply = manager->put(request, QByteArray());
    HttpLogin::give(reply, user, password);
    BoundedDownload::discardBody(reply);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(m_timing.presetTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    bool ok = false;
    if (!reply->isFinished()) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: SendPresetCmd: no answer from %1 in time").arg(deviceIp);
        reply->abort();
    } else {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ok = status / 100 == 2;
        if (!ok)
            qWarning().noquote() << QStringLiteral("Reruvere-VID: SendPresetCmd: %1 answered %2 (%3)")
                                        .arg(deviceIp)
                                        .arg(status)
                                        .arg(reply->errorString());
    }
    reply->deleteLater();
    return ok;
}
