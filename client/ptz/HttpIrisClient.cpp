#include "HttpIrisClient.h"

#include "HttpHaiKang.h"

HttpIrisClient::HttpIrisClient()
    : http(std::make_unique<HttpHaiKang>())
{
}

HttpIrisClient::~HttpIrisClient() = default;

void HttpIrisClient::Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level)
{
    http->Slot_SetIris(ip, user, password, level);
}
