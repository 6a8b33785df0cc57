/*
 * Runs eight threads that write to and remove from one credential file at the same moment, then
 * checks what is left on disk. Each thread has its own store object, so only the file path joins
 * them and the store must keep their changes apart itself. A prefix in place of encryption keeps
 * the test independent of the platform.
 */
#include "CredentialStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

CredentialStore storeAt(const QString &path)
{
    return CredentialStore(
        path, [](const QString &plain) { return QStringLiteral("p:") + plain; },
        [](const QString &text, QString *plain) {
            // Text without the prefix is refused, as a failed decryption would be.
            if (!text.startsWith(QLatin1String("p:")))
                return false;
            *plain = text.mid(2);
            return true;
        });
}

} // namespace

// Clients of one user changing the store at once (two application folders) keep each
// other's entries, and leave no temporary or lock file behind.
TEST(CredentialStore, ChangesAtOnceKeepEveryEntry)
{
    QTemporaryDir home;
    const QString path = home.path() + "/Moravel/credentials.json";
    constexpr int kClients = 8;
    std::atomic<bool> go{false};
    std::atomic<int> stored{0};
    std::vector<std::thread> clients;
    // The index is copied because the loop changes it; the rest is shared by reference and
    // outlives the joined threads.
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            CredentialStore own = storeAt(path);
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 3; ++round)
                stored += own.store(QStringLiteral("client%1-%2").arg(i).arg(round), QStringLiteral("s%1").arg(i)) ? 1 : 0;
            stored += own.remove(QStringLiteral("client%1-0").arg(i)) ? 1 : 0;
        });
    go = true;
    for (std::thread &t : clients)
        t.join();
    // Three stores and one removal for each client: 32 successes.
    EXPECT_EQ(stored.load(), kClients * 4);
    const CredentialStore later = storeAt(path);
    for (int i = 0; i < kClients; ++i) {
        QString secret;
        EXPECT_FALSE(later.lookup(QStringLiteral("client%1-0").arg(i), &secret)) << i;
        for (int round = 1; round < 3; ++round) {
            EXPECT_TRUE(later.lookup(QStringLiteral("client%1-%2").arg(i).arg(round), &secret)) << i << " " << round;
            EXPECT_EQ(secret, QStringLiteral("s%1").arg(i));
        }
    }
    EXPECT_EQ(QDir(home.path() + "/Moravel").entryList(QDir::Files), QStringList{"credentials.json"});
}
