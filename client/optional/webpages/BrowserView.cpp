/*
 * Shows web pages through a view that is made late: navigate() checks the address, gets the module
 * from engine(), makes the view once and reuses it for later addresses. clear() deletes that view
 * but leaves the widget usable, so the next navigate() makes a new one.
 */
#include "BrowserView.h"

#include "BrowserEngineModule.h"
#include "LoadableModule.h"

#include <QUrl>
#include <QVBoxLayout>

namespace {

BrowserEngineModule *engine()
{
    // Looked up once per process; a null result is kept too, so a failed load is not tried again.
    static BrowserEngineModule *const loaded = LoadableModule::object<BrowserEngineModule>(
        "MORAVEL_BROWSER_ENGINE_MODULE", MORAVEL_BROWSER_ENGINE_MODULE, MORAVEL_BROWSER_ENGINE_ENTRY,
        "Browser engine (web pages cannot be shown)");
    return loaded;
}

} // namespace

BrowserView::BrowserView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without this attribute a QWidget subclass does not paint its style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("BrowserView{background-color:white}"));
}

BrowserView::~BrowserView() = default;

void BrowserView::navigate(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid())
        return;
    // Set before the engine is asked for, so lastAddress() answers even when there is no module.
    m_lastAddress = text;
    BrowserEngineModule *browser = engine();
    if (!browser)
        return;
    if (!m_view) {
        m_view = browser->newView(this, this, [this](bool ok) { emit loadFinished(ok); });
        layout()->addWidget(m_view);
    }
    browser->load(m_view, url);
}

void BrowserView::setControlProperty(const char *, const QVariant &) {}

void BrowserView::clear()
{
    delete m_view;
    m_view = nullptr;
    m_lastAddress.clear();
}
