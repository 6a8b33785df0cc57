#pragma once

#include "DataLinkTiming.h"
#include "LinkWakeup.h"

#include <QString>
#include <QThread>

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ChannelOwnerSession;
class HaiSiTcpThead;
class ReplyFrameAssembler;

// One camera data link: temperatures, raw detector frames or JPEG frames. Its thread asks
// the camera to open the stream, receives it over a TCP server of its own, a UDP port or a
// connection to the camera's data server, reassembles the transfer frames and hands every
// complete message to its owner's packet dispatcher on this thread.
//
// Only the camera may feed a link: the TCP server accepts connections from the camera's
// address alone and the UDP port drops datagrams from any other sender.
class MutiDataThread : public QThread
{
    Q_OBJECT
public:
    enum LinkKind { DATA_LINK_TEMPERATURE = 0, DATA_LINK_RAW_FRAME = 1, DATA_LINK_JPEG = 2 };
    static constexpr int kReceiveBuffer = 1024 * 1024;
    static constexpr int kMessageBuffer = 2 * 1024 * 1024;
    static constexpr uint32_t kHeartBeatReply = 0x1102;

    explicit MutiDataThread(QObject *parent = nullptr);
    ~MutiDataThread() override;

    static QString dataLinkTypeName(int kind);

    // Intervals; set before the thread starts.
    void setTiming(const DataLinkTiming &timing);
    DataLinkTiming timing() const;

    void startLink();
    // Asks the run to end and waits for it within the timing's bound.
    void stopLink();
    // The same in two steps, for a caller that waits elsewhere: the request returns at once;
    // the wait (any thread but the link's) takes the run's end within the timing's bound,
    // false when the bound ran out (the thread still runs).
    void requestStop();
    bool waitForStop();
    bool runFlag() const { return m_runFlag.load(); }

    void setOwner(ChannelOwnerSession *owner) { m_owner.store(owner); }
    ChannelOwnerSession *owner() const { return m_owner.load(); }
    void setLinkType(int kind);
    int linkType() const { return m_kind.load(); }
    void setFrameRate(int rate) { m_frameRate.store(uint8_t(rate)); }
    int frameRate() const { return m_frameRate.load(); }
    void setTcpMode(bool tcp) { m_tcp.store(tcp); }
    bool tcpMode() const { return m_tcp.load(); }
    bool enabled() const { return m_enabled.load(); }
    void setEnabled(bool on) { m_enabled.store(on); }
    bool spareFlag() const { return m_spare.load(); }
    void setSpareFlag(bool on) { m_spare.store(on); }
    bool pendingChange() const { return m_pendingChange.load(); }
    void setPendingChange(bool on) { m_pendingChange.store(on); }
    // The local port in use; 9527 until the first bind.
    uint16_t port() const { return m_port.load(); }

    // Sends the current stream attributes: on a data-server connection they wait for the
    // link thread, otherwise they go through the command channel at once.
    void applyStreamAttr();
    bool pickFreeTcpPort();
    bool pickFreeUdpPort();

    // Observations of the current or last run.
    bool listening() const { return m_listening.load(); }   // TCP server listens or UDP port bound
    int receiveBufferBytes() const { return m_rcvBuf.load(); } // SO_RCVBUF the kernel granted
    uint64_t messagesDelivered() const { return m_delivered.load(); }
    uint64_t foreignDatagrams() const { return m_foreignDatagrams.load(); }
    uint64_t refusedConnections() const { return m_refused.load(); }
    uint64_t lostMessages() const { return m_lost.load(); } // begun but never completed

protected:
    void run() override;

private:
    void runDataServer(HaiSiTcpThead *channel);
    void runTcpServer(HaiSiTcpThead *channel);
    void runUdp(HaiSiTcpThead *channel);
    // Waits `ms`; false as soon as the run flag falls.
    bool pause(int ms);
    // Sleeps until `fd` is readable (true), a wake or `ms` (false).
    bool waitReadable(int fd, int ms);
    // Pushes received bytes and hands every complete message on; with `dropHeartBeat`
    // heart-beat replies are dropped.
    void takeBytes(const uint8_t *bytes, size_t count, bool dropHeartBeat);
    // Bytes the next read may take without overflowing the assembler.
    size_t readRoom() const;
    bool cameraAddress(HaiSiTcpThead *channel, in_addr *out) const;
    HaiSiTcpThead *channel() const;

    std::atomic<bool> m_runFlag{false};
    // Set last by run(): whoever sees it set also sees everything run() did (a join that
    // ThreadSanitizer can follow, unlike QThread::wait inside uninstrumented Qt).
    std::atomic<bool> m_runDone{true};
    std::atomic<ChannelOwnerSession *> m_owner{nullptr};
    std::atomic<uint16_t> m_port{9527};
    std::atomic<int> m_kind{-1};
    std::atomic<uint8_t> m_frameRate{1};
    std::atomic<bool> m_tcp{true};
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_spare{false};
    std::atomic<bool> m_pendingChange{false};
    std::atomic<bool> m_dataServerMode{false};
    std::atomic<bool> m_listening{false};
    std::atomic<int> m_rcvBuf{0};
    std::atomic<uint64_t> m_delivered{0};
    std::atomic<uint64_t> m_foreignDatagrams{0};
    std::atomic<uint64_t> m_refused{0};
    std::atomic<uint64_t> m_lost{0};
    LinkWakeup m_wakeup; // a stop, or a changed rate for the data-server connection
    mutable std::mutex m_timingMutex;
    DataLinkTiming m_timing;
    DataLinkTiming m_runTiming; // the link thread's copy for one run

    std::unique_ptr<ReplyFrameAssembler> m_assembler;
    std::unique_ptr<uint8_t[]> m_readBuffer;
    std::unique_ptr<uint8_t[]> m_message;
};
