// Alarm-output switches of one device run in the order they were posted, on pool threads,
// while different devices run side by side; also through the real switch against a device.

#include "AlarmOutputDispatcher.h"
#include "HttpPeer.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>

#include <atomic>
#include <mutex>
#include <thread>

TEST(AlarmOutOrder, OneDeviceKeepsItsOrderManyRunSideBySide)
{
    std::mutex lock;
    QHash<QString, QList<int>> seen; // per device, the sequence numbers in arrival order
    std::atomic<int> running{0}, mostAtOnce{0};
    AlarmOutputDispatcher dispatcher([&](const QString &ip, const QString &user, const QString &, bool) {
        const int now = ++running;
        int best = mostAtOnce.load();
        while (now > best && !mostAtOnce.compare_exchange_weak(best, now)) {
        }
        // Vary the time each switch takes, so a lane that let jobs overtake would show it.
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(2000)));
        {
            std::lock_guard<std::mutex> guard(lock);
            seen[ip].append(user.toInt());
        }
        --running;
        return true;
    });
    const QStringList devices{"198.51.100.1", "198.51.100.2", "198.51.100.3"};
    constexpr int perDevice = 60;
    std::atomic<int> accepted{0};
    // Posted from several threads at once, each device from one thread (its own order).
    std::vector<std::thread> posters;
    for (const QString &device : devices)
        posters.emplace_back([&, device] {
            for (int i = 0; i < perDevice; ++i)
                dispatcher.post(device, QString::number(i), QString(), i % 2 == 0, [&](bool ok) {
                    if (ok)
                        ++accepted;
                });
        });
    for (std::thread &t : posters)
        t.join();
    ASSERT_TRUE(dispatcher.waitForIdle(60000)) << "not within 60 s";
    EXPECT_EQ(accepted.load(), perDevice * int(devices.size()));
    QList<int> inOrder;
    for (int i = 0; i < perDevice; ++i)
        inOrder.append(i);
    for (const QString &device : devices)
        EXPECT_EQ(seen.value(device), inOrder) << device.toStdString();
    EXPECT_GT(mostAtOnce.load(), 1); // devices did not wait for each other
}

TEST(AlarmOutOrder, OnThenOffReachTheDeviceInOrder)
{
    HttpPeer peer({"--mode", "noauth"});
    ASSERT_GT(peer.port, 0);
    HttpAlarmOutTiming timing;
    timing.port = peer.port;
    std::vector<bool> results;
    std::mutex lock;
    {
        AlarmOutputDispatcher dispatcher(AlarmOutputDispatcher::Sender(), timing);
        for (int i = 0; i < 6; ++i)
            dispatcher.post("127.0.0.1", "admin", "pw", i % 2 == 0, [&](bool ok) {
                std::lock_guard<std::mutex> guard(lock);
                results.push_back(ok);
            });
        ASSERT_TRUE(dispatcher.waitForIdle(60000)) << "not within 60 s";
    }
    EXPECT_EQ(results, std::vector<bool>(6, true));
    const QList<HttpPeer::Request> got = peer.requests();
    ASSERT_EQ(got.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(got[i].body.contains(i % 2 == 0 ? "<outputState>high<" : "<outputState>low<")) << i;
}
