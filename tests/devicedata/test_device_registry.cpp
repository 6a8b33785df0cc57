// The registry of managed devices: what it says on every change and after a batch, and that
// keeping it in "config" writes the same bytes as the device-list file does on its own.

#include "CDeviceData.h"
#include "DeviceListFile.h"
#include "DeviceRegistry.h"
#include "SecretProtector.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

PtrDeviceData record(const QString &ip, const QString &name = QString())
{
    PtrDeviceData d(new CDeviceData);
    d->ip = ip;
    d->deviceName = name.isEmpty() ? QStringLiteral("cam ") + ip : name;
    d->userName = "admin";
    d->rtspPort = 554;
    return d;
}

// Everything the registry says, in order.
struct Heard
{
    QStringList said;
    explicit Heard(DeviceRegistry &r)
    {
        QObject::connect(&r, &DeviceRegistry::deviceAdded, [this](const QString &ip) { said << "added " + ip; });
        QObject::connect(&r, &DeviceRegistry::deviceRemoved, [this](const QString &ip) { said << "removed " + ip; });
        QObject::connect(&r, &DeviceRegistry::deviceChanged, [this](const QString &ip) { said << "changed " + ip; });
        QObject::connect(&r, &DeviceRegistry::devicesReset, [this] { said << "reset"; });
        QObject::connect(&r, &DeviceRegistry::devicesChanged, [this] { said << "devices"; });
    }
};

TEST(DeviceRegistryTest, SaysWhatChanged)
{
    const PtrDeviceData a = record("10.0.0.1");
    const PtrDeviceData b = record("10.0.0.2");
    const PtrDeviceData b2 = record("10.0.0.2", "other");
    const PtrDeviceData c = record("10.0.0.3");
    const PtrDeviceData c2 = record("10.0.0.3", "later");
    struct Case
    {
        const char *name;
        std::function<void(DeviceRegistry &)> act;
        QStringList said;
        QStringList keys;
    };
    const std::vector<Case> cases = {
        {"add a new one", [&](DeviceRegistry &r) { EXPECT_TRUE(r.add(c)); },
         {"added 10.0.0.3", "devices"}, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
        {"add another record under a known IP", [&](DeviceRegistry &r) { EXPECT_TRUE(r.add(b2)); },
         {"changed 10.0.0.2", "devices"}, {"10.0.0.1", "10.0.0.2"}},
        {"add the same record again", [&](DeviceRegistry &r) { EXPECT_TRUE(r.add(a)); },
         {"changed 10.0.0.1", "devices"}, {"10.0.0.1", "10.0.0.2"}},
        {"add null", [&](DeviceRegistry &r) { EXPECT_FALSE(r.add({})); },
         {}, {"10.0.0.1", "10.0.0.2"}},
        {"remove a known one", [&](DeviceRegistry &r) { EXPECT_TRUE(r.remove("10.0.0.1")); },
         {"removed 10.0.0.1", "devices"}, {"10.0.0.2"}},
        {"remove an unknown one", [&](DeviceRegistry &r) { EXPECT_FALSE(r.remove("10.9.9.9")); },
         {}, {"10.0.0.1", "10.0.0.2"}},
        {"edited in place", [&](DeviceRegistry &r) { r.markChanged("10.0.0.2"); r.markChanged("10.9.9.9"); },
         {"changed 10.0.0.2", "devices"}, {"10.0.0.1", "10.0.0.2"}},
        {"replace the whole list", [&](DeviceRegistry &r) { r.replaceAll({c, b2, {}, c2}); },
         {"removed 10.0.0.1", "changed 10.0.0.2", "added 10.0.0.3", "devices"}, {"10.0.0.2", "10.0.0.3"}},
        {"a record without IP is kept under the empty text", [&](DeviceRegistry &r) { r.replaceAll({record("")}); },
         {"removed 10.0.0.1", "removed 10.0.0.2", "added ", "devices"}, {""}},
        {"replace with the same records", [&](DeviceRegistry &r) { r.replaceAll({b, a}); },
         {"devices"}, {"10.0.0.1", "10.0.0.2"}},
        {"replace with nothing", [&](DeviceRegistry &r) { r.replaceAll({}); },
         {"removed 10.0.0.1", "removed 10.0.0.2", "devices"}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DeviceRegistry r;
        r.replaceAll({a, b});
        Heard heard(r);
        k.act(r);
        EXPECT_EQ(heard.said, k.said);
        EXPECT_EQ(r.devices().keys(), k.keys);
        EXPECT_EQ(r.count(), k.keys.size());
    }
    DeviceRegistry r;
    r.replaceAll({c, c2});
    EXPECT_EQ(r.device("10.0.0.3"), c2) << "a later record with the same IP wins";
    EXPECT_EQ(r.list(), QList<PtrDeviceData>{c2});
    EXPECT_FALSE(r.device("10.0.0.1"));
}

class DeviceRegistryFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SecretProtector secrets{dir.path() + "/keys/secret.key"};
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(DeviceRegistryFileTest, KeepsConfigByteForByte)
{
    QMap<QString, PtrDeviceData> written;
    for (const char *ip : {"192.0.2.20", "192.0.2.3", "192.0.2.100"})
        written.insert(ip, record(ip));
    ASSERT_EQ(DeviceListFile::save(path("config"), written, secrets), 1);

    DeviceRegistry r;
    Heard heard(r);
    ASSERT_EQ(r.load(path("config"), secrets), 1);
    EXPECT_EQ(heard.said, QStringList({"added 192.0.2.100", "added 192.0.2.20", "added 192.0.2.3", "devices"}));
    EXPECT_EQ(r.devices().keys(), written.keys());
    EXPECT_EQ(r.device("192.0.2.3")->deviceName, "cam 192.0.2.3");

    // Reading and writing back gives what the file's own reader and writer give.
    QMap<QString, PtrDeviceData> reread;
    ASSERT_EQ(DeviceListFile::load(path("config"), reread, secrets), 1);
    ASSERT_EQ(DeviceListFile::save(path("today"), reread, secrets), 1);
    ASSERT_EQ(r.save(path("again"), secrets), 1);
    EXPECT_EQ(bytes(path("again")), bytes(path("today")));

    // The same records written from the registry make the same file.
    DeviceRegistry fresh;
    fresh.replaceAll(written.values());
    ASSERT_EQ(fresh.save(path("fresh"), secrets), 1);
    EXPECT_EQ(bytes(path("fresh")), bytes(path("config")));

    // A missing file empties the list, as the file reader does.
    heard.said.clear();
    EXPECT_EQ(r.load(path("missing"), secrets), 1);
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(heard.said.last(), "devices");
    EXPECT_EQ(heard.said.size(), 4);
}

TEST_F(DeviceRegistryFileTest, PasswordsSurviveTheRoundTrip)
{
    DeviceRegistry r;
    PtrDeviceData d = record("192.0.2.9");
    d->password = "pw-9";
    r.add(d);
    ASSERT_EQ(r.save(path("config"), secrets), 1);
    EXPECT_FALSE(bytes(path("config")).contains("pw-9")) << "kept protected at rest";
    DeviceRegistry back;
    back.load(path("config"), secrets);
    ASSERT_TRUE(back.device("192.0.2.9"));
    EXPECT_EQ(back.device("192.0.2.9")->password, "pw-9");
}

// Keeps "config" current: writes it whenever the registry says the list changed.
class ConfigKeeper : public QObject
{
public:
    ConfigKeeper(const DeviceRegistry *registry, const QString &path, const SecretProtector &secrets)
    {
        connect(registry, &DeviceRegistry::devicesChanged, this, [=] {
            registry->save(path, secrets);
            ++writes;
        });
    }
    int writes = 0;
};

TEST_F(DeviceRegistryFileTest, ABatchIsSaidOnceAsAReset)
{
    const PtrDeviceData a = record("10.0.0.1");
    const PtrDeviceData b = record("10.0.0.2");
    const PtrDeviceData c = record("10.0.0.3");
    const PtrDeviceData d = record("10.0.0.4");
    struct Case
    {
        const char *name;
        std::function<void(DeviceRegistry &)> act;
        QStringList said;
        QStringList keys;
    };
    const QStringList once{"reset", "devices"};
    const std::vector<Case> cases = {
        {"a search result added in bulk",
         [&](DeviceRegistry &r) {
             DeviceRegistry::Batch batch(r);
             r.add(c);
             r.add(d);
         },
         once, {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}},
        {"rows deleted together",
         [&](DeviceRegistry &r) {
             r.beginBatch();
             r.remove("10.0.0.1");
             r.remove("10.0.0.2");
             r.endBatch();
         },
         once, {}},
        {"edits, a replacement and an add in one batch",
         [&](DeviceRegistry &r) {
             DeviceRegistry::Batch batch(r);
             r.markChanged("10.0.0.1");
             r.replaceAll({b, c});
             r.add(record("10.0.0.2", "edited"));
         },
         once, {"10.0.0.2", "10.0.0.3"}},
        {"nested batches are said at the outer end only",
         [&](DeviceRegistry &r) {
             Heard inner(r);
             r.beginBatch();
             {
                 DeviceRegistry::Batch batch(r);
                 r.add(c);
             }
             EXPECT_TRUE(inner.said.isEmpty());
             r.endBatch();
             EXPECT_EQ(inner.said, QStringList({"reset", "devices"}));
         },
         once, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
        {"a batch that changes nothing says nothing",
         [&](DeviceRegistry &r) {
             DeviceRegistry::Batch batch(r);
             r.add({});
             r.remove("10.9.9.9");
             r.markChanged("10.9.9.9");
         },
         {}, {"10.0.0.1", "10.0.0.2"}},
        {"an end without a beginning says nothing, and later changes are said each",
         [&](DeviceRegistry &r) {
             r.endBatch();
             r.add(c);
         },
         {"added 10.0.0.3", "devices"}, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(path("config"));
        DeviceRegistry r;
        r.replaceAll({a, b});
        Heard heard(r);
        ConfigKeeper keeper(&r, path("config"), secrets);
        k.act(r);
        EXPECT_EQ(heard.said, k.said);
        EXPECT_EQ(r.devices().keys(), k.keys);
        EXPECT_EQ(keeper.writes, k.said.count("devices")) << "\"config\" written once a change is said";
        if (keeper.writes == 0)
            continue;
        // What was written is the list as the batch left it, as the file's writer writes it.
        ASSERT_EQ(DeviceListFile::save(path("expected"), r.devices(), secrets), 1);
        EXPECT_EQ(bytes(path("config")), bytes(path("expected")));
        QMap<QString, PtrDeviceData> reread;
        ASSERT_EQ(DeviceListFile::load(path("config"), reread, secrets), 1);
        EXPECT_EQ(reread.keys(), k.keys);
    }
}

// A page that keeps nothing of its own: it reads the registry whenever it says something.
class ObservingPage : public QObject
{
public:
    explicit ObservingPage(const DeviceRegistry *registry)
    {
        connect(registry, &DeviceRegistry::devicesChanged, this, [this, registry] {
            shown = registry->devices().keys();
            ++refills;
        });
    }
    QStringList shown;
    int refills = 0;
};

TEST(DeviceRegistryTest, PagesFollowIt)
{
    DeviceRegistry r;
    ObservingPage page(&r);
    r.replaceAll({record("10.0.0.7"), record("10.0.0.5")});
    EXPECT_EQ(page.shown, QStringList({"10.0.0.5", "10.0.0.7"}));
    r.remove("10.0.0.5");
    EXPECT_EQ(page.shown, QStringList({"10.0.0.7"}));
    r.add(record("10.0.0.8"));
    EXPECT_EQ(page.shown, QStringList({"10.0.0.7", "10.0.0.8"}));
    EXPECT_EQ(page.refills, 3);
    {
        ObservingPage gone(&r);
    }
    r.remove("10.0.0.7");  // a page gone before the registry is no longer called
    EXPECT_EQ(page.refills, 4);
}

} // namespace
