// The web push's gui.json group: defaults, the client secret kept protected (a clear one is
// taken and written back protected), a secret that cannot be unprotected falls back to the
// default without being logged, and "active" only when switched on with a base address.
#include "WebPushSettings.h"
#include "GuiSettingsGroups.h"
#include "LogCapture.h"
#include "SecretProtector.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

namespace {

struct ConfigHome
{
    ConfigHome() : previous(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", previous); }
    QTemporaryDir dir;
    QByteArray previous;
};

const char *const kDefaultSecret = "Zr4_Kc8NwQ2vLx6HbT9mYe3PdG7sJf1Ua5RiWo0Xn_Bk8EqCt6VhMy2Sg4Lz9Fp3";

TEST(WebPushSettings, SecretIsKeptProtectedAndOffIsTheDefault)
{
    ConfigHome home;
    struct Case
    {
        const char *what;
        QJsonObject group;
        bool active;
        QString secret;
    };
    const Case cases[] = {
        {"no group", {}, false, kDefaultSecret},
        {"on without a base address", {{"Enabled", true}}, false, kDefaultSecret},
        {"off with a base address", {{"BaseUrl", "https://127.0.0.1:1"}}, false, kDefaultSecret},
        {"on with a clear secret", {{"Enabled", true}, {"BaseUrl", "https://127.0.0.1:1"}, {"ClientSecret", "s3cret-A"}},
         true, "s3cret-A"},
        {"a secret of another key", {{"Enabled", true}, {"BaseUrl", "https://h"}, {"ClientSecret", "enc1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}},
         true, kDefaultSecret},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        setGuiSettingsGroup("WebPush", c.group);
        const WebPushSettings s = WebPushSettings::load();
        EXPECT_EQ(s.active(), c.active);
        EXPECT_EQ(s.clientSecret, c.secret);
        EXPECT_EQ(s.tokenPath, "/api/v1.0/auth/token");
        EXPECT_EQ(s.notifyPath, "/api/v1.0/notification/notify");
        EXPECT_EQ(s.grantType, "client_credentials");
        s.store();
        const QString stored = guiSettingsGroup("WebPush").value("ClientSecret").toString();
        EXPECT_TRUE(SecretProtector::isProtected(stored)) << stored.toStdString();
        EXPECT_FALSE(stored.contains(c.secret));
        EXPECT_EQ(WebPushSettings::load().clientSecret, c.secret) << "reads back";
        EXPECT_FALSE(log.contains("s3cret-A"));
    }
    setGuiSettingsGroup("WebPush", {});
}

} // namespace
