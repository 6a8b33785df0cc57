#pragma once

#include "CameraSession.h"

#include <QObject>
#include <QPointer>

// A page's hold on a camera session it does not own: null once the session object is gone.
class SessionHandle
{
public:
    SessionHandle() = default;
    SessionHandle(CameraSession *session) : m_object(session ? session->sessionObject() : nullptr), m_session(session) {}

    CameraSession *get() const { return m_object ? m_session : nullptr; }
    CameraSession *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> m_object;
    CameraSession *m_session = nullptr;
};
