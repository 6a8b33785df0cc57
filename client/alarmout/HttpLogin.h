#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Answers the login challenges of a network manager's replies with the credentials given to
// each reply, never putting them in the URL. Qt picks the strongest scheme the device offers
// (Digest before Basic). A challenge that comes again after the credentials were given means
// the device refused them: it is logged and left unanswered, so the reply ends with an error.
class HttpLogin
{
public:
    // Connects the manager's authenticationRequired; once per manager.
    static void watch(QNetworkAccessManager *manager);
    // The credentials for this reply's challenge.
    static void give(QNetworkReply *reply, const QString &user, const QString &password);
};
