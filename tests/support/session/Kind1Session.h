#pragma once
// A kind-1 session against the camera simulator's command port: the simulator records its
// traffic to a file of its own, the session runs with a fake decoder, the shortened
// intervals and a free measurement port.
#include "CamSim.h"
#include "FakeSessionDecoder.h"
#include "PyranoThread.h"
#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace SessionTest {

// Members in this order: the session goes before the simulator and its record file.
// Call the steps through ASSERT_NO_FATAL_FAILURE; settings of the session or the decoder
// that the test needs go in before them.
struct Kind1Session
{
    QTemporaryDir dir;
    const QString rec = dir.filePath("records.jsonl");
    CamSim sim;
    int port = 0;
    FakeSessionDecoder decoder;
    PyranoThread session;

    // Starts the simulator with "--record rec" and `extraArgs`, and points the session at it.
    void startCamera(const QStringList &extraArgs = {})
    {
        port = sim.startCommand(QStringList{"--record", rec} + extraArgs);
        ASSERT_GT(port, 0);
        session.SetTiming(shortTiming());
        session.SetDecoder(&decoder);
        session.SetDeviceAddress("127.0.0.1", port);
        session.SetLocalUdpPort(freeUdpPort());
    }

    // Starts the session and waits for its command channel to the simulator.
    void connectSession()
    {
        session.startSession();
        ASSERT_TRUE(waitFor([this] { return session.GetHaiSiTcpThead()->isConnected(); }));
    }

    void start(const QStringList &extraArgs = {})
    {
        startCamera(extraArgs);
        if (::testing::Test::HasFatalFailure())
            return;
        connectSession();
    }
};

} // namespace SessionTest
