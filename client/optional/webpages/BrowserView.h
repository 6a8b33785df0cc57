#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

// One embedded web browser (QtWebEngine, from the browser engine module). The engine's view
// is made on the first navigation, so a page that never loads an address never loads the
// engine or starts a browser process. Without the module (logged once) nothing is shown.
class BrowserView : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserView(QWidget *parent = nullptr);
    ~BrowserView() override;

    // Loads the address: the text trimmed, read as a user would type it (a bare host gets
    // "http://"). An empty text loads nothing.
    void navigate(const QString &address);
    // The properties of the Windows browser control ("Resizable", "DisplayAlerts",
    // "DisplayScrollBars"): accepted and ignored, QtWebEngine has no such switches.
    void setControlProperty(const char *name, const QVariant &value);
    // Drops the engine's view and its page.
    void clear();

    // The address asked for last, and the engine's view (a QWebEngineView; null until the
    // first navigation).
    QString lastAddress() const { return m_lastAddress; }
    QWidget *view() const { return m_view; }

signals:
    void loadFinished(bool ok);

private:
    QWidget *m_view = nullptr; // a child, until clear()
    QString m_lastAddress;
};
