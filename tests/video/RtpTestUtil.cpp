#include "RtpTestUtil.h"
#include "WaitUntil.h"

#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>

#include <chrono>
#include <thread>

TestWait::Outcome waitFor(const std::function<bool()> &condition, int ms)
{
    return TestWait::withoutEventLoop(condition, ms);
}

bool udpPortBound(quint16 port)
{
    const QString local = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        f.readLine(); // the column heads
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            if (fields.size() > 1 && QString::fromLatin1(fields.at(1)).endsWith(local))
                return true;
        }
    }
    return false;
}

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress(QHostAddress::Any), 0);
    return s.localPort();
}
