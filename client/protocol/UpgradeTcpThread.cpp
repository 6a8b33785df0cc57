#include "UpgradeTcpThread.h"

#include "ChannelOwnerSession.h"
#include "HaiSiTcpThead.h"
#include "LinkSocket.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#define LOG qDebug().noquote()

UpgradeTcpThread::UpgradeTcpThread(QObject *parent) : QThread(parent) {}

UpgradeTcpThread::~UpgradeTcpThread()
{
    stopUpgrade();
    joinBeforeDestruction(*this, stopWaitMs(), "UpgradeTcpThread");
}

void UpgradeTcpThread::setTiming(const UpgradeTiming &timing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timing = timing;
}

int UpgradeTcpThread::stopWaitMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timing.stopWaitMs;
}

void UpgradeTcpThread::setFilePath(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filePath = path;
}

QString UpgradeTcpThread::filePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filePath;
}

bool UpgradeTcpThread::pickFreePort()
{
    uint16_t port = 0;
    if (!LinkSocket::pickFreePort(SOCK_STREAM, 0, &port))
        return false;
    m_port.store(port);
    return true;
}

void UpgradeTcpThread::startUpgrade()
{
    if (m_runFlag.load() || isRunning() || !m_owner.load())
        return;
    // Set before the thread starts, so a stop right after the start is not lost.
    m_runFlag.store(true);
    start();
}

void UpgradeTcpThread::setRunFlag(bool flag)
{
    const bool was = m_runFlag.exchange(flag);
    if (was && !flag) {
        if (ChannelOwnerSession *o = m_owner.load())
            if (HaiSiTcpThead *ch = o->GetHaiSiTcpThead())
                ch->Send_StopUpgrade();
        emit signal_CurrentProgress(0);
    }
}

void UpgradeTcpThread::stopUpgrade()
{
    if (m_runFlag.load())
        setRunFlag(false);
    // Also after a stop through setRunFlag: the transfer ends before its next block.
    if (isRunning())
        stopThreadWithin(*this, stopWaitMs(), "UpgradeTcpThread");
}

bool UpgradeTcpThread::waitSteps(int fd, bool writable, int ms) const
{
    QElapsedTimer timer;
    timer.start();
    while (m_runFlag.load()) {
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            return false;
        const int step = int(std::min<qint64>(left, m_runTiming.pollStepMs));
        if (writable ? LinkSocket::waitWritable(fd, step) : LinkSocket::waitReadable(fd, step))
            return true;
    }
    return false;
}

void UpgradeTcpThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    LOG << "Reruvere-VID: Enter UpgradeTcpThread ";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_runTiming = m_timing;
    }
    const UpgradeTiming &t = m_runTiming;
    m_refused.store(0);
    ChannelOwnerSession *owner = m_owner.load();
    HaiSiTcpThead *ch = owner ? owner->GetHaiSiTcpThead() : nullptr;
    const QString path = filePath();
    const uint16_t port = m_port.load();
    int listener = -1;
    int conn = -1;

    if (QFile::exists(path)) {
        listener = LinkSocket::create(SOCK_STREAM);
        uint16_t bound = 0;
        if (listener < 0) {
            LOG << "Reruvere-VID: UpgradeTcpThread:  ListenSocket Create Failure! ";
        } else if (!LinkSocket::bindFirstFree(listener, port, port, &bound)) {
            LOG << "Reruvere-VID: UpgradeTcpThread:  ListenSocket bind Failure! ";
        } else if (::listen(listener, 5) != 0) {
            LOG << "Reruvere-VID: UpgradeTcpThread:  ListenSocket listen Failure! ";
        } else {
            LOG << "Reruvere-VID: UpgradeTcpThread:  ListenSocket listen Success! ";
            m_listening.store(true);
            QElapsedTimer clock;
            clock.start();
            if (ch)
                ch->Send_BeginUpgrade(port, m_fileSize.load());
            in_addr camera {};
            const bool known = ch && LinkSocket::resolve(ch->hostAddress(), &camera);
            while (m_runFlag.load()) {
                const qint64 left = t.acceptTimeoutMs - clock.elapsed();
                if (left <= 0) {
                    LOG << "Reruvere-VID: UpgradeTcpThread:  ListenSocket Time Out! ";
                    break;
                }
                if (!waitSteps(listener, false, int(std::min<qint64>(left, t.acceptWaitMs))))
                    continue;
                sockaddr_in peer {};
                socklen_t len = sizeof peer;
                const int c = ::accept4(listener, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
                if (c < 0)
                    continue;
                // The firmware goes to the camera alone.
                if (!known || peer.sin_addr.s_addr != camera.s_addr) {
                    LOG << "Reruvere-VID: UpgradeTcpThread: refused connection from"
                        << LinkSocket::text(peer.sin_addr) << "not the camera"
                        << (known ? LinkSocket::text(camera) : QStringLiteral("(unknown)"));
                    ::close(c);
                    m_refused.fetch_add(1);
                    continue;
                }
                LOG << "Reruvere-VID:UpgradeTcpThread Device Ip:" << LinkSocket::text(peer.sin_addr);
                conn = c;
                break;
            }
        }
    }

    if (conn >= 0) {
        QFile file(path);
        bool wholeFile = false;
        if (file.open(QIODevice::ReadOnly)) {
            const int blockSize = m_blockSize.load();
            std::unique_ptr<char[]> block(new char[size_t(blockSize)]);
            int blocks = 0;
            while (m_runFlag.load()) {
                const qint64 n = file.read(block.get(), blockSize);
                if (n <= 0) {
                    QThread::msleep(ulong(t.endPauseMs));
                    wholeFile = n == 0;
                    break;
                }
                bool writable = false;
                for (int i = 0; i < t.writeWaits && m_runFlag.load(); ++i) {
                    if ((writable = waitSteps(conn, true, t.writeWaitMs)))
                        break;
                    LOG << "UpgradeTcpThread failure" << "SOCKET_Select TimeOut";
                }
                if (!writable)
                    break;
                const ssize_t sent = ::send(conn, block.get(), size_t(n), MSG_NOSIGNAL);
                if (sent < n) {
                    LOG << "UpgradeTcpThread failure" << blocks + 1 << sent << n;
                    break;
                }
                emit signal_CurrentProgress(++blocks);
                QThread::msleep(ulong(t.blockPauseMs));
            }
            file.close();
        }
        if (wholeFile)
            emit signal_LockSoftware(true);
        LinkSocket::closeSocket(conn);
    }
    LinkSocket::closeSocket(listener);
    m_listening.store(false);
    m_runFlag.store(false);
    LOG << "Reruvere-VID: Leave UpgradeTcpThread ";
}
