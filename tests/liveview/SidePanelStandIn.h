#pragma once

#include <QStringList>
#include <QWidget>

// Stands in for a side panel whose real widget is plugged in through SidePanelFactories: it
// carries the signals and slots the side panel area connects, and records what reaches it.
class SidePanelStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit SidePanelStandIn(QWidget *parent = nullptr) : QWidget(parent) {}

    bool panelHidden = false;
    QStringList received;

signals:
    void signal_DoCruise(int path, bool start);
    void signal_StopAll_GuiDao();

public slots:
    void slot_DoCruise(int path, bool start)
    {
        received << QStringLiteral("DoCruise %1 %2").arg(path).arg(start ? "start" : "stop");
    }
    void slot_StopAll_GuiDao() { received << QStringLiteral("StopAll_GuiDao"); }
};
