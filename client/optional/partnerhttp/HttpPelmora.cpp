#include "HttpPelmora.h"

#include <QNetworkAccessManager>

HttpPelmora::HttpPelmora(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
}

void HttpPelmora::slot_finished()
{
    if (QObject *reply = sender())
        reply->deleteLater();
}
