// What the browser engine module hands the web pages: QtWebEngine's view behind an
// interface, so that only the module links QtWebEngine, whose libraries cost every start
// of the client some 35 ms to load. BrowserView opens it on its first navigation.
#pragma once

#include <functional>

class QObject;
class QUrl;
class QWidget;

class BrowserEngineModule
{
public:
    virtual ~BrowserEngineModule() = default;
    // A QWebEngineView, child of parent, that takes the keyboard focus; each finished load
    // is reported to loaded for as long as context lives.
    virtual QWidget *newView(QWidget *parent, QObject *context, std::function<void(bool)> loaded) = 0;
    // Loads the address into a view newView made.
    virtual void load(QWidget *view, const QUrl &url) = 0;
};

// The module's one entry point; the object lives as long as the module.
#define MORAVEL_BROWSER_ENGINE_ENTRY "moravel_browser_engine_module"
extern "C" BrowserEngineModule *moravel_browser_engine_module();
