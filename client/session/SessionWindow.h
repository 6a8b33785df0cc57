#pragma once

#include <QString>

// What the session's window actions ask of the main window.
class SessionWindow
{
public:
    virtual ~SessionWindow() = default;
    virtual void exitVideoFullScreen() = 0;
    // The camera's web page; the main window decides what to do with it.
    virtual void gotoWebPage(const QString &ip) = 0;
};
