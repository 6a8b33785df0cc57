/*
 * Shows a web page inside a plain white widget. The web view is created by the first usable
 * address and reused for later ones, until clear() deletes it and the next navigate() builds a new
 * one.
 */
#include "BrowserView.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

BrowserView::BrowserView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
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
    // Reached only with a non-empty, valid address, so a rejected one leaves both the current page
    // and the remembered address as they were.
    m_lastAddress = text;
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setFocusPolicy(Qt::StrongFocus);
        layout()->addWidget(m_view);
        connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
    }
    m_view->load(url);
}

void BrowserView::setControlProperty(const char *, const QVariant &) {}

void BrowserView::clear()
{
    // Deleting a null view is harmless, so clear() may be called before any navigation or twice.
    delete m_view;
    m_view = nullptr;
    m_lastAddress.clear();
}
