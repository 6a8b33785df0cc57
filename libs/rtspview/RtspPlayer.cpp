/*
 * Starts and stops one player's threads and hands out its last picture in encoded form.
 * startThreads first stops whatever runs, then picks the threads by transport; each run flag is
 * set before its thread starts and cleared before the join. Sockets are closed only after the
 * threads have been stopped. URL and credentials are plain strings, so they must be set while no
 * thread runs.
 */
#include "RtspPlayer.h"

#include "RtspDebug.h"
#include "RtspNet.h"

#include <unistd.h>

namespace {
constexpr int kStopRoundMs = 1000;
} // namespace

RtspPlayer::RtspPlayer() = default;

RtspPlayer::~RtspPlayer()
{
    stopThreads();
}

bool RtspPlayer::setUrl(const char *url)
{
    std::string address;
    int port = 0;
    // Parsed into locals, so a refused URL leaves the earlier address, port and session URL
    // unchanged.
    if (!RtspNet::parseRtspUrl(url, &address, &port))
        return false;
    deviceAddress = address;
    rtspPort = port;
    urlCopy = url;
    session.url = urlCopy;
    return true;
}

void RtspPlayer::setCredentials(const char *user, const char *password)
{
    // A null in either argument keeps both earlier values.
    if (!user || !password)
        return;
    session.user = user;
    session.password = password;
}

void RtspPlayer::stopOne(JoinableWorker &thread, std::atomic<bool> &run)
{
    run.store(false);
    // Each thread works on the player to its end, so nothing of it may go before.
    thread.joinBeforeDestruction(kStopRoundMs);
}

void RtspPlayer::stopThreads()
{
    stopOne(rtpThread, rtpRun);
    stopOne(rtspThread, rtspRun);
    stopOne(playThread, playRun);
    closeRtpSockets();
}

void RtspPlayer::closeRtpSockets()
{
    for (std::atomic<int> *fd : {&rtpSocket, &rtcpSocket}) {
        // Swapping in -1 lets this run repeatedly without closing the same descriptor number
        // twice.
        const int old = fd->exchange(-1);
        if (old >= 0)
            ::close(old);
    }
}

void RtspPlayer::startThreads(int transport)
{
    stopThreads();
    packets.reset();
    session.interleaved = transport != 0;
    if (session.interleaved) {
        playRun.store(true);
        playThread.start([this] { Play_ThreadStaticEntryPoint(this); });
        rtspRun.store(true);
        rtspThread.start([this] { Rtsp_ThreadStaticEntryPoint(this); });
    } else {
        // Over UDP the RTSP thread is not started here, and rtspRun is not set here either.
        rtpRun.store(true);
        rtpThread.start([this] { Rtp_ThreadStaticEntryPoint(this); });
        playRun.store(true);
        playThread.start([this] { Play_ThreadStaticEntryPoint(this); });
    }
}

int RtspPlayer::snapshot(int32_t *size, uint8_t *out)
{
    std::lock_guard<std::mutex> lock(pictureLock);
    if (lastPicture.empty() || lastWidth <= 0 || lastHeight <= 0)
        return 0;
    snapshotFlag.store(1);
    const long n = encoder.encode(out, lastPicture.data(), lastWidth, lastHeight, colourOrder.load() != 0);
    snapshotFlag.store(0);
    if (n <= 0)
        return 0;
    *size = int32_t(n);
    return 1;
}
