#include "HttpLogin.h"

#include <QAuthenticator>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVariant>

namespace {
const char *const UserProperty = "moravelLoginUser";
const char *const PasswordProperty = "moravelLoginPassword";
const char *const TriedProperty = "moravelLoginTried";
} // namespace

void HttpLogin::watch(QNetworkAccessManager *manager)
{
    QObject::connect(manager, &QNetworkAccessManager::authenticationRequired, manager,
                     [](QNetworkReply *reply, QAuthenticator *authenticator) {
                         if (reply->property(TriedProperty).toBool()) {
                             qWarning().noquote() << QStringLiteral("Reruvere-VID: %1 refused the login of user %2")
                                                         .arg(reply->url().host(), reply->property(UserProperty).toString());
                             return;
                         }
                         reply->setProperty(TriedProperty, true);
                         authenticator->setUser(reply->property(UserProperty).toString());
                         authenticator->setPassword(reply->property(PasswordProperty).toString());
                     });
}

void HttpLogin::give(QNetworkReply *reply, const QString &user, const QString &password)
{
    reply->setProperty(UserProperty, user);
    reply->setProperty(PasswordProperty, password);
}
