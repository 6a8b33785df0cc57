#pragma once
// The picture server of the picture-wall tests (picture_server.py) on 127.0.0.1 at a port it
// picks itself, serving JPEG files the test writes into its folder; every request's path is
// read back from its log.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PictureServer
{
public:
    explicit PictureServer(double slowSeconds = 1.0)
    {
        // It dies with the test, so a test that ends abruptly leaves no server (nor a pipe
        // that keeps ctest waiting).
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("python3"),
                         QStringLiteral(MORAVEL_SOURCE_DIR "/tests/optional/monitoring/picture_server.py"),
                         QStringLiteral("--root"), m_dir.path(), QStringLiteral("--log"), logPath(),
                         QStringLiteral("--slow"), QString::number(slowSeconds)});
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && !m_process.canReadLine() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(1000);
        const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
        if (line.startsWith(QLatin1String("PORT ")))
            m_port = line.mid(5).toInt();
    }
    ~PictureServer()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    int port() const { return m_port; }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    // A JPEG of one colour (or the given picture) at `name` below the server's folder.
    void put(const QString &name, const QImage &picture) const
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        picture.save(path, "JPG", 95);
    }
    void put(const QString &name, const QColor &colour, const QSize &size = QSize(64, 48)) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        put(name, picture);
    }
    QStringList requests() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int requestCount(const QString &path) const { return requests().count(QLatin1Char('/') + path); }

private:
    QString logPath() const { return m_dir.path() + QStringLiteral("/requests.log"); }
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
