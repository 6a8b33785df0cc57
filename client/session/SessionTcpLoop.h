#pragma once

#include "MtItems.h"
#include "MtObjectCount.h"
#include "MtRecords.h"
#include "TcpSessionTiming.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

class DataBaseThread;
class PyranoThread;
class QTcpSocket;
class QUdpSocket;
struct PendingRequests;
struct qj_MOSession;
struct ProgramSettingsValues;

// The measurement loop of device kind 0, on the session thread: requests go to the camera's
// command port over TCP, the camera's measurement stream arrives on the session's UDP port
// and is gathered by the measurement-object client; each reply is stored in the session's
// measurement state. The socket's connection state comes back queued to the session's thread.
class SessionTcpLoop
{
public:
    explicit SessionTcpLoop(PyranoThread &session);
    SessionTcpLoop(const SessionTcpLoop &) = delete;
    SessionTcpLoop &operator=(const SessionTcpLoop &) = delete;

    // Connects, runs passes and connects again until the session stops.
    void run();

    void setTiming(const TcpSessionTiming &timing) { m_timing = timing; }
    void setSpecialDebug(bool on) { m_specialDebug.store(on); }
    void setAutoSaveDataFlow(bool on) { m_autoSaveDataFlow.store(on); }
    void setDataFlowStore(DataBaseThread *store) { m_dataFlowStore.store(store); }
    bool isConnected() const { return m_connected.load(); }
    void setReconnectFlag(bool on) { m_disconnected.store(on); }
    bool reconnectFlag() const { return m_disconnected.load(); }
    // The connection flags of a new session.
    void resetFlags();
    // Passes that processed a measurement reply, and stream receives (for the tests).
    int processedReplies() const { return m_processedReplies.load(); }
    int receives() const { return m_receives.load(); }

    // The socket's state, reported on the session object's thread.
    void onConnected();
    void onDisconnected();
    static void logSocketError(QAbstractSocket::SocketError error);
    void logState(QAbstractSocket::SocketState state) const;
    // The socket's data notifications: each only raises its flag.
    void noteNewData() { m_newDataArrived.store(true); }
    void noteReadTcp() { m_tcpDataReady.store(true); }
    void noteReadyRead() { m_readyReadSeen.store(true); }
    bool newDataArrived() const { return m_newDataArrived.load(); }
    bool tcpDataReady() const { return m_tcpDataReady.load(); }
    bool readyReadSeen() const { return m_readyReadSeen.load(); }

    // Object requests of the overlay, sent at the next pass.
    void storeObjects(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                      const std::vector<RectInfo> &rects);
    void storeDeletions(const std::set<int> &points, const std::set<int> &lines, const std::set<int> &rects);

private:
    struct ObjectRequests
    {
        bool listsPending = false;
        std::vector<PointInfo> points;
        std::vector<LineInfo> lines;
        std::vector<RectInfo> rects;
        bool deletionsPending = false;
        std::set<int> deletePoints, deleteLines, deleteRects;
    };
    struct PassCounters
    {
        int startup;
        int warmup;
    };

    // The loop and its connection.
    void runSpecialDebug(const QString &ip);
    void runConnections(QString &ip);
    void openClients(QTcpSocket *tcp, QUdpSocket *udp);
    void watchSocket(QTcpSocket *tcp);
    void closeClients(QTcpSocket *tcp, QUdpSocket *udp);
    bool connectOnce(QTcpSocket *tcp, QString &ip);
    bool bindStream(QTcpSocket *tcp, QUdpSocket *udp, const QString &ip);
    void runConnection(QTcpSocket *tcp, QUdpSocket *udp);
    void clearSessionFlags();
    void dropRequests();

    // One pass; false when the connection ends (stop or lost link).
    bool pass(QTcpSocket *tcp, QUdpSocket *udp, PassCounters &counters);
    bool linkLost(QTcpSocket *tcp);
    void sendInitialRequests(QTcpSocket *tcp, PassCounters &counters);
    void sendRequests(QTcpSocket *tcp);
    bool waitForStream(QUdpSocket *udp);
    void receive(QUdpSocket *udp, PassCounters &counters);

    // The pending requests, in the order the camera has always got them.
    void sendPending(QTcpSocket *tcp, const PendingRequests &p);
    void sendStreamRequests(QTcpSocket *tcp, const PendingRequests &p);
    void sendObjectRequests();
    void sendDeletions(const ObjectRequests &objects);
    void sendPositions(const ObjectRequests &objects);
    void sendDeviceRequests(QTcpSocket *tcp, const PendingRequests &p);
    void sendMeasureRequests(const PendingRequests &p);
    void sendEnvironmentRequests(const PendingRequests &p);
    void sendLocalParams(const PendingRequests &p);
    void sendAlarmRequest(int type);
    void sendHighTempProtect(const PendingRequests &p);
    void sendOneClick(const PendingRequests &p);

    // A measurement reply, stored in the session.
    void processReply();
    void publishObjects(const MtObjectCount &count, const QString &ip);
    MtObjectCount readObjectCount();
    void readImageSize();
    MT_IMG_INFO readImageParams();
    void readPackets();
    void readParamsPacket();
    void readRawFramePacket();
    void readGlobalTemperatures(const MT_IMG_INFO &info);
    bool readObjects(const MtObjectCount &count, const QString &ip, std::vector<MT_POINT> &points,
                     std::vector<MT_LINE> &lines, std::vector<MT_RECT> &rects);
    bool storePublished(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                        const std::vector<MT_RECT> &rects, bool readAnything);
    void saveMtsChunks(const QString &ip);
    QVector<QPair<int, QByteArray>> takeMtsChunks();
    void scanObjectAlarms();
    bool firstRaisedObject(const MtObjectCount &count, int &kind, uint32_t &index) const;
    void raiseObjectAlarm(const ProgramSettingsValues &settings, int kind, uint32_t index);
    // The temperature of measurement object `index` of a kind (0 points, 1 lines, 2 boxes).
    float objectTemperature(int kind, uint32_t index) const;

    PyranoThread &m_session;
    TcpSessionTiming m_timing;
    std::atomic<bool> m_specialDebug{false};
    std::atomic<bool> m_autoSaveDataFlow{false};
    std::atomic<DataBaseThread *> m_dataFlowStore{nullptr};
    std::mutex m_objectsMutex;
    ObjectRequests m_objects; // under m_objectsMutex
    qj_MOSession *m_tcpSession = nullptr; // session thread only
    qj_MOSession *m_udpSession = nullptr;
    float m_imageMax = 0, m_imageMin = 0;
    std::atomic<bool> m_imageSizeKnown{false};
    std::atomic<int> m_processedReplies{0};
    std::atomic<int> m_receives{0};
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_sendInitialRequests{false};
    std::atomic<bool> m_disconnected{false};
    std::atomic<bool> m_newDataArrived{false};
    std::atomic<bool> m_tcpDataReady{false};
    std::atomic<bool> m_readyReadSeen{false};
};
