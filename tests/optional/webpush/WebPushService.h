#pragma once
// The mock notification service of the web push tests, started per test: a CA and a server
// certificate for 127.0.0.1 made with openssl, the Python HTTPS service on a port it picked,
// its config file (changed while it runs) and its request log.
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>

#include <functional>

class WebPushService
{
public:
    WebPushService()
    {
        if (!makeCertificates())
            return;
        setConfig(QJsonObject());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(MORAVEL_PYTHON),
                        {QStringLiteral(MORAVEL_SOURCE_DIR "/tests/support/http/mock_push_service.py"), "--cert",
                         file("server.pem"), "--key", file("server.key"), "--config", file("config.json"), "--log",
                         file("requests.log")});
        if (!m_process.waitForStarted(30000))
            return;
        QElapsedTimer clock;
        clock.start();
        QByteArray line;
        while (!line.endsWith('\n') && clock.elapsed() < 60000) {
            m_process.waitForReadyRead(200);
            line += m_process.readLine();
        }
        if (line.startsWith("PORT "))
            port = line.mid(5).trimmed().toInt();
    }
    ~WebPushService()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    bool ready() const { return port > 0; }
    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString caFile() const { return file("ca.pem"); }
    QString otherCaFile() const { return file("other-ca.pem"); }

    // Replaces the service's behaviour (see mock_push_service.py); written whole, then renamed.
    void setConfig(const QJsonObject &config)
    {
        QFile f(file("config.json.new"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(config).toJson());
        f.close();
        QFile::remove(file("config.json"));
        QFile::rename(file("config.json.new"), file("config.json"));
    }

    // The requests so far, optionally only those to `path`.
    QList<QJsonObject> requests(const QString &path = QString()) const
    {
        QList<QJsonObject> out;
        QFile f(file("requests.log"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty() && (path.isEmpty() || o.value("path").toString() == path))
                out << o;
        }
        return out;
    }
    int count(const QString &path) const { return requests(path).size(); }

    int port = 0;

private:
    bool run(const QStringList &arguments)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), arguments);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool makeCa(const QString &name)
    {
        return run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=Moravel test " + name, "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    }
    bool makeCertificates()
    {
        QFile ext(file("server.ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        return makeCa("ca") && makeCa("other-ca")
               && run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"})
               && run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                       "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// Waits for a condition with a generous cap (loaded machines); no event loop runs meanwhile.
inline TestWait::Outcome waitFor(const std::function<bool()> &condition, int capMs = 60000)
{
    return TestWait::withoutEventLoop(condition, capMs);
}
