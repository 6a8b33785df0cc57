#pragma once
// The radar camera's RTSP server (tests/sim/radar_rtsp.py) as a child process: its port
// and the scene of each sector it sends.
#include <QColor>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStringList>

namespace RadarTest {

struct RadarScene
{
    QColor colour;
    int barX = 0;
    int barWidth = 0;
};

class RadarServer
{
public:
    ~RadarServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(20000)) {
                m_process.kill();
                m_process.waitForFinished(20000);
            }
        }
    }
    bool start(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(MORAVEL_PYTHON),
                        QStringList{QStringLiteral(MORAVEL_SOURCE_DIR "/tests/sim/radar_rtsp.py")} + args);
        QElapsedTimer t;
        t.start();
        while (m_port == 0 && t.elapsed() < 60000) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(200)) {
                if (m_process.state() == QProcess::NotRunning)
                    return false;
                continue;
            }
            while (m_process.canReadLine()) {
                const QStringList f = QString::fromLatin1(m_process.readLine()).simplified().split(' ');
                if (f.value(0) == "SCENE" && f.size() == 5)
                    m_scenes.insert(f[1].toInt(), {QColor("#" + f[2]), f[3].toInt(), f[4].toInt()});
                else if (f.value(0) == "PORT")
                    m_port = f.value(1).toInt();
            }
        }
        return m_port > 0;
    }
    int port() const { return m_port; }
    QMap<int, RadarScene> scenes() const { return m_scenes; }

private:
    QProcess m_process;
    int m_port = 0;
    QMap<int, RadarScene> m_scenes;
};

} // namespace RadarTest
