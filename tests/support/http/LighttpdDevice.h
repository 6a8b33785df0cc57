#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <sched.h>
#include <unistd.h>

// Debian's lighttpd as another maker's HTTP device: Digest login (realm "moravel", user admin,
// password pw) on 127.0.0.1 ports 80 and 8080 of a network namespace of the test's own, no
// login on port 8081; a
// CGI behind every /ISAPI/ and /PSIA/ path records what came (method, path, login, body) and
// answers 200; the access log keeps method, path and status of every request. The CGI notes
// "begin" and "end" of each request it serves in spans.log (overlapping requests interleave
// there) and, after setCgiDelayMs, takes that long over each.
class LighttpdDevice
{
public:
    // Moves the calling process into a new network namespace (call before any thread that
    // must share it starts); false with the reason when that is impossible here.
    static bool enterOwnNetwork(QString *why)
    {
        if (::geteuid() != 0) {
            *why = "a network namespace needs root";
            return false;
        }
        if (::unshare(CLONE_NEWNET) != 0) {
            *why = "unshare(CLONE_NEWNET) refused";
            return false;
        }
        if (QProcess::execute("ip", {"link", "set", "lo", "up"}) != 0) {
            *why = "cannot bring loopback up";
            return false;
        }
        return true;
    }

    LighttpdDevice()
    {
        const QString d = m_dir.path();
        writeFile("rec.cgi", QStringLiteral(
            "import os, sys, json, time\n"
            "def span(what):\n"
            "    with open('%1/spans.log', 'a') as f:\n"
            "        f.write(what + '\\n')\n"
            "span('begin')\n"
            "try:\n"
            "    time.sleep(int(open('%1/delay').read()) / 1000.0)\n"
            "except (OSError, ValueError):\n"
            "    pass\n"
            "n = int(os.environ.get('CONTENT_LENGTH') or 0)\n"
            "body = sys.stdin.buffer.read(n) if n else b''\n"
            "rec = {k: os.environ.get(k, '') for k in ('REQUEST_METHOD', 'REQUEST_URI', 'CONTENT_LENGTH', "
            "'CONTENT_TYPE', 'REMOTE_USER', 'AUTH_TYPE', 'HTTP_X_REQUESTED_WITH', 'HTTP_HOST', 'SERVER_PORT')}\n"
            "rec['body'] = body.decode('latin-1')\n"
            "with open('%1/record.jsonl', 'a') as f:\n"
            "    f.write(json.dumps(rec) + '\\n')\n"
            "span('end')\n"
            "sys.stdout.write('Status: 200 OK\\r\\nContent-Type: text/plain\\r\\n\\r\\nok')\n").arg(d).toUtf8());
        const QByteArray ha1 = QCryptographicHash::hash("admin:moravel:pw", QCryptographicHash::Md5).toHex();
        writeFile("htdigest", "admin:moravel:" + ha1 + "\n");
        writeFile("lighttpd.conf", QStringLiteral(
            "server.document-root = \"%1\"\n"
            "server.bind = \"127.0.0.1\"\n"
            "server.port = 80\n"
            "server.errorlog = \"%1/error.log\"\n"
            "server.modules += (\"mod_rewrite\", \"mod_auth\", \"mod_authn_file\", \"mod_cgi\", \"mod_accesslog\")\n"
            "accesslog.filename = \"%1/access.log\"\n"
            "accesslog.format = \"%r %s\"\n"
            "url.rewrite-once = (\"^/(ISAPI|PSIA)/\" => \"/rec.cgi\")\n"
            "cgi.assign = (\".cgi\" => \"%2\")\n"
            "auth.backend = \"htdigest\"\n"
            "auth.backend.htdigest.userfile = \"%1/htdigest\"\n"
            "auth.require = (\"/\" => (\"method\" => \"digest\", \"realm\" => \"moravel\", \"require\" => \"valid-user\"))\n"
            "$SERVER[\"socket\"] == \"127.0.0.1:8080\" { }\n"
            "$SERVER[\"socket\"] == \"127.0.0.1:8081\" { auth.require = () }\n").arg(d, QStringLiteral(MORAVEL_PYTHON)).toUtf8());
        m_server.setProcessChannelMode(QProcess::ForwardedChannels);
        m_server.start("lighttpd", {"-D", "-f", d + "/lighttpd.conf"});
        if (!m_server.waitForStarted(10000))
            return;
        for (int i = 0; i < 500 && !ready; ++i) {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", 8080);
            ready = probe.waitForConnected(100);
            if (!ready)
                QThread::msleep(10);
        }
    }
    ~LighttpdDevice() { stop(); }
    LighttpdDevice(const LighttpdDevice &) = delete;
    LighttpdDevice &operator=(const LighttpdDevice &) = delete;

    // Ends the server, which writes out its access log.
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
    }

    // What the CGI recorded, one object per request that passed the login.
    QList<QJsonObject> records() const
    {
        QList<QJsonObject> out;
        for (const QByteArray &line : readFile("record.jsonl").split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }
    // "request-line status" per request; complete after stop().
    QStringList accessLog() const
    {
        return QString::fromLatin1(readFile("access.log")).split('\n', Qt::SkipEmptyParts);
    }
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    void setCgiDelayMs(int ms) { writeFile("delay", QByteArray::number(ms)); }
    // "begin" / "end" per request served, in the order they happened.
    QStringList spans() const { return QString::fromLatin1(readFile("spans.log")).split('\n', Qt::SkipEmptyParts); }

    bool ready = false;

private:
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QProcess m_server;
};
