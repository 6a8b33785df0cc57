#pragma once

#include <QString>

// The alarm web push of gui.json, group "WebPush". Off and without a base address nothing is
// sent. The client secret is kept protected in the file ("enc1:...") and never logged.
struct WebPushSettings
{
    bool enabled = false;
    QString baseUrl;                                                   // scheme and host, e.g. https://host:port
    QString tokenPath = QStringLiteral("/api/v1.0/auth/token");
    QString notifyPath = QStringLiteral("/api/v1.0/notification/notify");
    QString clientId = QStringLiteral("Wq7LnB3xVe9KzT2cHs8MdR4yPj6GfA5u");
    QString clientSecret = QStringLiteral("Zr4_Kc8NwQ2vLx6HbT9mYe3PdG7sJf1Ua5RiWo0Xn_Bk8EqCt6VhMy2Sg4Lz9Fp3");
    QString grantType = QStringLiteral("client_credentials");
    QString caFile;                                                    // PEM, trusted besides the system's

    // Whether the worker is to run at all.
    bool active() const { return enabled && !baseUrl.isEmpty(); }

    // The group as read from gui.json. A secret found in clear is taken and written back
    // protected by the next save; one that cannot be unprotected keeps the default and is
    // named in a log line (never the secret itself).
    static WebPushSettings load();
    // Puts the settings into the group the next gui.json save writes (secret protected).
    void store() const;
};
