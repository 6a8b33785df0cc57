#pragma once

#include "PtzIrisClient.h"

#include <memory>

class HttpHaiKang;

// The panel's iris on another maker's camera: the PSIA iris request with the camera's login.
class HttpIrisClient : public PtzIrisClient
{
public:
    HttpIrisClient();
    ~HttpIrisClient() override;
    void Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level) override;

private:
    std::unique_ptr<HttpHaiKang> http;
};
