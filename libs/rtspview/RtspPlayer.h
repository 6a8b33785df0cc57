#pragma once
// One player of the library: the record every thread works on, and how its three threads
// (RTSP dialogue, RTP over UDP, decode and draw) are started and stopped.
#include "include/rtspview.h"
#include "JpegEncoder.h"
#include "RtpPackets.h"
#include "RtspSession.h"

#include "JoinableWorker.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtspPlayer
{
public:
    RtspPlayer();
    ~RtspPlayer();

    bool setUrl(const char *url);
    void setCredentials(const char *user, const char *password);
    void startThreads(int transport);
    // Stops RTP before RTSP (so the RTP thread cannot start an RTSP thread afterwards), then play.
    void stopThreads();
    int snapshot(int32_t *size, uint8_t *out);

    // Thread bodies.
    static int Rtsp_ThreadStaticEntryPoint(RtspPlayer *player);
    static int Rtp_ThreadStaticEntryPoint(RtspPlayer *player);
    static int Play_ThreadStaticEntryPoint(RtspPlayer *player);

    std::string deviceAddress;
    int rtspPort = 0;

    JoinableWorker rtspThread{"RtspPlayer RTSP"};
    std::atomic<bool> rtspRun{false};
    JoinableWorker rtpThread{"RtspPlayer RTP"};
    std::atomic<bool> rtpRun{false};
    JoinableWorker playThread{"RtspPlayer play"};
    std::atomic<bool> playRun{false};

    RtspSession session;
    RtpPackets packets;
    std::string urlCopy;
    std::atomic<int> localPorts[3] = {{0}, {0}, {0}};

    std::atomic<unsigned long> window{0};
    std::atomic<RtspFrameCallback> frameCallback{nullptr};
    std::atomic<RtspStreamCallback> streamCallback{nullptr};
    std::atomic<int32_t> width{0}, height{0}, fps{0};
    std::atomic<int> colourOrder{0};
    std::atomic<intptr_t> userData{0};
    // The RTP thread's sockets; closed by stopThreads after the RTP and RTSP threads ended.
    std::atomic<int> rtpSocket{-1}, rtcpSocket{-1};

    JpegEncoder encoder;
    // The last picture, its size and colour order; the play thread copies into it and the
    // snapshot encodes from it under this lock, so neither sees the other half-way.
    std::mutex pictureLock;
    std::vector<uint8_t> lastPicture;
    int lastWidth = 0, lastHeight = 0;
    std::atomic<int> snapshotFlag{0};
    std::atomic<uint32_t> lastRtpTimestamp{0};

private:
    static void stopOne(JoinableWorker &thread, std::atomic<bool> &run);
    void closeRtpSockets();
};

// What the handle points to: the cell holding the player.
struct RtspPlayerCell
{
    RtspPlayer *player;
};
