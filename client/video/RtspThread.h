#pragma once

#include "ConnectParams.h"
#include "LinkWakeup.h"
#include "RtspRequestBuilder.h"
#include "RtspTiming.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpSocket;
class RtspResponse;
class RtspStreamSink;
class FFmpegStreamInput;

// The RTSP control side of one video window. Stream mode 0: its own RTSP/1.0 client
// (OPTIONS, DESCRIBE, SETUP video and audio, PLAY, GET_PARAMETER keep-alive, TEARDOWN) with
// Digest or Basic authorisation; the RTP arrives over UDP at the window's RTP receiver.
// Modes 1 and 2: FFmpeg's RTSP input over UDP or TCP feeding the window's ring buffer.
// It reconnects by itself until stopped.
class RtspThread : public QThread
{
    Q_OBJECT
public:
    explicit RtspThread(QObject *parent = nullptr);
    ~RtspThread() override;

    // Set only while the thread is stopped.
    void SetRingBuffer(RtspStreamSink *ring) { m_ring = ring; }
    void SetConnectParams(const ConnectParams &params);
    void SetTiming(const RtspTiming &timing) { m_timing = timing; }

    // A start joins a thread still finishing an earlier stop before it begins again.
    void BeginRTSP();
    // Asks the thread to end and returns at once: it ends within one of its waits by itself.
    // StopRTSP, the next BeginRTSP or the destructor joins it.
    void RequestStop();
    // Ends the thread and joins it.
    void StopRTSP();

    bool IsStarted() const { return m_run.load(); }
    bool IsConnected() const { return m_connected.load(); }
    bool IsPlaying() const { return m_playing.load(); }
    int GetStreamMode() const { return m_streamMode; }
    bool IsFFmpegMode() const { return m_streamMode == 1 || m_streamMode == 2; }
    void SetAutoReconnect(bool on) { m_autoReconnect.store(on); }
    bool IsPlayingDevice(const QString &url) const;

    const ConnectParams &connectParams() const { return m_params; }
    const RtspTiming &timing() const { return m_timing; }
    RtspStreamSink *ringBuffer() const { return m_ring; }

    static QString basicAuthorization(const QString &user, const QString &password);

    // The stream URL for log lines: any user name and password in it are left out.
    static QString urlForLog(const QString &url);

signals:
    void rtspConnectSuccess();
    void rtspDisConnect();
    void rtspThreadEnd();
    void rtspDeviceCannotConnect();
    void siganlRtspError(QAbstractSocket::SocketError error);
    void signal_requestReconnectDevice();
    void signal_Passfirewall(int serverRtpPort, int serverRtcpPort);
    void signal_EnableAudio(int serverRtpPort, int serverRtcpPort);

public slots:
    void slot_disconnect();
    void slot_connect();
    void SocketErrorOccurr(QAbstractSocket::SocketError error);

protected:
    void run() override;

private:
    friend class FFmpegStreamInput;

    void connectionAttempt(QTcpSocket &socket);
    bool setUpSession(QTcpSocket &socket);
    void receiveLoop(QTcpSocket &socket);
    // Judges the keep-alive answers collected so far: false when one of them ends the
    // session (401, 454).
    bool keepAliveAnswersAccepted(int lastSetUpCseq);
    bool sendRequest(QTcpSocket *socket, RtspCmdType kind);
    bool parseResponse(QTcpSocket *socket, RtspCmdType kind);
    bool judgeResponse(const RtspResponse &response, RtspCmdType kind);
    bool readChallenge(const RtspResponse &response);
    bool readSetupAnswer(const RtspResponse &response, RtspCmdType kind);
    void socketDisconnected(quint64 generation);
    // Sleeps stepMs x turns in one wait that a stop ends at once; false when stopped.
    bool sleepWhileRunning(int stepMs, int turns);
    bool pauseWhileRunning(qint64 ms);
    void log(const QString &text) const;

    RtspStreamSink *m_ring = nullptr;
    std::atomic<bool> m_run{false};
    LinkWakeup m_stopWakeup; // ends the pauses and the wait while playing when m_run falls
    bool m_digest = false;
    bool m_basic = false;
    int m_cseq = 0;
    QString m_nonce;
    QString m_realm;
    QString m_videoControl;
    QString m_session;
    int m_sessionTimeout = 0; // seconds announced by the server, 0 when none
    QString m_videoSsrc;
    int m_videoServerRtpPort = 0;
    int m_videoServerRtcpPort = 0;
    bool m_audioTrack = false;
    QString m_audioControl;
    int m_audioServerRtpPort = 0;
    int m_audioServerRtcpPort = 0;
    ConnectParams m_params;
    std::atomic<bool> m_disconnected{false};
    int m_streamMode = 0;
    std::atomic<bool> m_autoReconnect{false};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_playing{false};

    // Worker-only state of the current connection.
    RtspTiming m_timing;
    QByteArray m_scratch;           // receive buffer while playing, reserved once
    QByteArray m_pending;           // answer bytes collected but not yet used
    bool m_lastRequestAuthorised = false;
    bool m_descriptionRead = false;
    std::atomic<quint64> m_generation{0}; // one per TCP connection
};
