#pragma once

#include <QString>

#include <array>
#include <memory>
#include <mutex>

class HaiSiTcpThead;
class MutiDataThread;
class PyranoThread;
class UpgradeTcpThread;

// The links a session starts and stops beside its own thread: the command channel of device
// kind 1 (the session's, started and stopped here under one lock, as start and stop come
// from two threads), the upgrade server and the three data links (raw frames, temperatures,
// JPEG pictures); and the camera's address they connect to.
class SessionLinks
{
public:
    SessionLinks(PyranoThread &session, HaiSiTcpThead &channel);
    ~SessionLinks();
    SessionLinks(const SessionLinks &) = delete;
    SessionLinks &operator=(const SessionLinks &) = delete;

    // The channel gets the address too; it keeps its own copy.
    void setAddress(const QString &ip, int port);
    void address(QString &ip, int &port) const;

    // Starts the channel at the camera's address unless the session stopped meanwhile.
    void startChannel();
    // The data links that run, then the channel: asked to end and waited for, each within
    // its bound.
    void stop();
    // The same in two steps. The request returns at once (it only takes the channel's lock,
    // which a start holds for no longer than a thread start); the wait, from any thread
    // but the links' own, takes each end within its bound.
    void requestStop();
    void waitForStop();
    // Whether a data link or the channel still runs.
    bool running() const;
    // Every data link whether it runs or not, then the channel (the session's end).
    void shutDown();
    void stopDataLinks();
    // On: the temperature link when the camera has one; then either the JPEG link (when the
    // window shows JPEG frames) or the raw-frame link at the camera's raw rate. Off: all stop.
    void enableDataLinks(bool on);
    // The links keep their fixed transports and rates for temperature and JPEG.
    void setTransports(bool rawFrameOverTcp);
    void setRawFrameRate(int fps);

    UpgradeTcpThread *upgradeServer() const { return m_upgradeServer.get(); }
    MutiDataThread *rawFrameLink() const { return m_rawFrameLink.get(); }
    MutiDataThread *temperatureLink() const { return m_temperatureLink.get(); }
    MutiDataThread *jpegLink() const { return m_jpegLink.get(); }

private:
    void createDataLinks();
    // The three data links, raw frame first.
    std::array<MutiDataThread *, 3> dataLinks() const { return {rawFrameLink(), temperatureLink(), jpegLink()}; }
    void connectChannel();
    void startJpegOrRawLink();

    PyranoThread &m_session;
    HaiSiTcpThead &m_channel;
    std::mutex m_channelMutex; // start and stop of the channel come from two threads
    std::unique_ptr<UpgradeTcpThread> m_upgradeServer;
    std::unique_ptr<MutiDataThread> m_rawFrameLink;
    std::unique_ptr<MutiDataThread> m_temperatureLink;
    std::unique_ptr<MutiDataThread> m_jpegLink;
    mutable std::mutex m_addressMutex;
    QString m_cameraIp;   // under m_addressMutex
    int m_commandPort = 0; // under m_addressMutex
};
