#pragma once

#include <QObject>

class WidgetControlPanel;

// The control panel's controller: the handle through which the hub finds the page.
class WCP_Control : public QObject
{
    Q_OBJECT
public:
    explicit WCP_Control(QObject *parent = nullptr);

    void setPanel(WidgetControlPanel *panel) { m_panel = panel; }
    WidgetControlPanel *panel() const { return m_panel; }

private:
    WidgetControlPanel *m_panel = nullptr;
};
