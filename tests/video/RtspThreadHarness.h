#pragma once

#include "LogCapture.h"
#include "RtspRecordingSink.h"
#include "RtspThread.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPair>

#include <functional>

// An RtspThread wired as a window controller wires it, with every signal counted on the
// test's (GUI) thread, and short intervals.
class RtspThreadHarness
{
public:
    static constexpr const char *kPassword = "Pw-7731-secret";

    explicit RtspThreadHarness(int streamMode = 0)
    {
        device = PtrDeviceData::create();
        device->setStreamMode(streamMode);
        thread.SetRingBuffer(&sink);
        QObject::connect(&thread, &RtspThread::rtspConnectSuccess, &context, [this] { ++connectSuccess; });
        QObject::connect(&thread, &RtspThread::rtspDisConnect, &context, [this] { ++disconnects; });
        QObject::connect(&thread, &RtspThread::signal_requestReconnectDevice, &context, [this] { ++reconnectRequests; });
        QObject::connect(&thread, &RtspThread::signal_Passfirewall, &context,
                         [this](int rtp, int rtcp) { firewall.append({rtp, rtcp}); });
        QObject::connect(&thread, &RtspThread::signal_EnableAudio, &context,
                         [this](int rtp, int rtcp) { audio.append({rtp, rtcp}); });
    }
    ~RtspThreadHarness() { thread.StopRTSP(); }

    static RtspTiming fastTiming()
    {
        RtspTiming t;
        t.connectWaitMs = 500;
        t.connectFailSleepMs = 10;
        t.connectFailSleepTurns = 5;
        t.keepAliveMs = 600000; // no keep-alive unless a test asks for one
        t.pauseSleepMs = 10;
        t.pauseTurns = 10;
        t.ffmpegSilenceMs = 1500;
        t.ffmpegSocketTimeoutUs = 500000;
        t.ffmpegRetryPauseMs = 300;
        return t;
    }

    void start(const QString &url, quint16 port, const QString &user = QStringLiteral("admin"),
               const QString &password = QLatin1String(kPassword), const RtspTiming &timing = fastTiming())
    {
        ConnectParams p;
        p.userName = user;
        p.password = password;
        p.streamUrl = url;
        p.host = QStringLiteral("127.0.0.1");
        p.rtspPort = port;
        p.localRtpPort = localRtpPort;
        p.device = device;
        thread.SetConnectParams(p);
        thread.SetTiming(timing);
        thread.BeginRTSP();
    }

    // Runs the test thread's event loop until pred holds or ms have passed.
    static TestWait::Outcome waitUntil(const std::function<bool()> &pred, int ms)
    {
        return TestWait::withEventLoop(pred, ms);
    }
    static void spin(int ms) { waitUntil([] { return false; }, ms); }

    bool passwordLogged() const
    {
        for (const QString &l : logs.lines())
            if (l.contains(QLatin1String(kPassword)))
                return true;
        return false;
    }

    int localRtpPort = 25000;
    LogCapture logs{"RTSP_TEST_VERBOSE"};
    PtrDeviceData device;
    RtspRecordingSink sink;
    RtspThread thread;
    QObject context;
    int connectSuccess = 0;
    int disconnects = 0;
    int reconnectRequests = 0;
    QList<QPair<int, int>> firewall;
    QList<QPair<int, int>> audio;
};
