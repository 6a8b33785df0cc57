#pragma once

class SessionDecoder;

// The face-temperature camera client as the session uses it (device kind 2).
class FaceCameraApi
{
public:
    virtual ~FaceCameraApi() = default;
    virtual void Login() = 0;
    virtual void SetVideoTile(SessionDecoder *decoder) = 0;
    virtual void CloseDevice() = 0;
};
