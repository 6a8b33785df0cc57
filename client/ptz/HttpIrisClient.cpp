#include "HttpIrisClient.h"

#include "HttpHaiKang.h"

HttpIrisClient::HttpIrisClient(const HttpAlarmOutTiming &timing)
    : http(std::make_unique<HttpHaiKang>(nullptr, timing))
{
    // The connection goes with `http`, which this object owns.
    QObject::connect(http.get(), &HttpHaiKang::requestFinished, http.get(),
                     [this](const QString &ip, bool) { finished(ip); });
}

HttpIrisClient::~HttpIrisClient() = default;

void HttpIrisClient::Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level)
{
    Camera &camera = cameras[ip];
    if (camera.inFlight) {
        camera.next = {user, password, level};
        camera.waiting = true;
        return;
    }
    send(ip, {user, password, level});
}

void HttpIrisClient::send(const QString &ip, const Press &press)
{
    // An unusable address is refused at once and never reports an end, so it holds nothing.
    cameras[ip].inFlight = http->Slot_SetIris(ip, press.user, press.password, press.level);
}

void HttpIrisClient::finished(const QString &ip)
{
    auto it = cameras.find(ip);
    if (it == cameras.end())
        return;
    it->inFlight = false;
    if (!it->waiting) {
        cameras.erase(it);
        return;
    }
    const Press next = it->next;
    it->waiting = false;
    it->next = {};
    send(ip, next);
}
