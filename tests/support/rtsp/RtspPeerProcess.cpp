#include "RtspPeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

RtspPeerProcess::~RtspPeerProcess() { kill(); }

bool RtspPeerProcess::start(const QStringList &arguments, int timeoutMs)
{
    const QString script = QStringLiteral(MORAVEL_SOURCE_DIR "/tests/sim/rtsp_server.py");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(MORAVEL_PYTHON), QStringList{script} + arguments);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start ") + script;
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        m_process.waitForReadyRead(100);
        m_partial += m_process.readAllStandardOutput();
        const int nl = m_partial.indexOf('\n');
        if (nl >= 0 && m_partial.startsWith("PORT ")) {
            m_port = quint16(m_partial.mid(5, nl - 5).trimmed().toUInt());
            m_partial.remove(0, nl + 1);
            return m_port != 0;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    m_error = QString::fromUtf8(m_process.readAllStandardError());
    return false;
}

void RtspPeerProcess::drain()
{
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(0);
    m_partial += m_process.readAllStandardOutput();
    int nl;
    while ((nl = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(nl);
        m_partial.remove(0, nl + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            m_records.append(doc.object());
    }
}

QList<QJsonObject> RtspPeerProcess::records()
{
    drain();
    return m_records;
}

QList<QJsonObject> RtspPeerProcess::requests(const QString &method)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : records())
        if (r.value(QStringLiteral("dir")).toString() == QLatin1String("req") &&
            (method.isEmpty() || r.value(QStringLiteral("method")).toString() == method))
            out.append(r);
    return out;
}

int RtspPeerProcess::framesSent()
{
    int n = 0;
    for (const QJsonObject &r : records())
        n += r.value(QStringLiteral("dir")).toString() == QLatin1String("frame");
    return n;
}

int RtspPeerProcess::restarts()
{
    int n = 0;
    for (const QJsonObject &r : records())
        n += r.value(QStringLiteral("dir")).toString() == QLatin1String("restarted");
    return n;
}

void RtspPeerProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString RtspPeerProcess::state()
{
    if (m_process.state() != QProcess::NotRunning)
        return QStringLiteral("running");
    const QString how = m_process.exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("crashed")
                            : QStringLiteral("exited with code %1").arg(m_process.exitCode());
    return how + QStringLiteral(": ") + QString::fromUtf8(m_process.readAllStandardError().right(2000));
}
