// The module itself, over QtWebEngine.
#include "BrowserEngineModule.h"

#include <QUrl>
#include <QWebEngineView>

namespace {

class Engine final : public BrowserEngineModule
{
public:
    QWidget *newView(QWidget *parent, QObject *context, std::function<void(bool)> loaded) override
    {
        auto *view = new QWebEngineView(parent);
        view->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(view, &QWebEngineView::loadFinished, context, std::move(loaded));
        return view;
    }
    void load(QWidget *view, const QUrl &url) override
    {
        // A null pointer or a widget of another type fails the cast, and the call then does
        // nothing.
        if (auto *web = qobject_cast<QWebEngineView *>(view))
            web->load(url);
    }
};

} // namespace

// Unmangled and exported, so that the symbol matches the string in MORAVEL_BROWSER_ENGINE_ENTRY
// even in a build that hides symbols by default.
extern "C" __attribute__((visibility("default"))) BrowserEngineModule *moravel_browser_engine_module()
{
    // The module keeps ownership; callers must not delete it.
    static Engine engine;
    return &engine;
}
