#pragma once

#include "CameraInfoRecord.h"

#include <QString>
#include <QWidget>

#include <vector>

class AlarmSound;
class QAction;
class QButtonGroup;
class QTreeWidgetItem;
class WIM_Control;

namespace Ui {
class WidgetIntelligentMonitoring;
}

// The intelligent-monitoring page: the other system's cameras as a tree of up to five levels
// coloured by deployment, with a menu to switch it; on the right the picture wall, the
// alarm records, the alarm statistics and the database settings with a short log. It owns
// the controller and links the views to it.
class WidgetIntelligentMonitoring : public QWidget
{
    Q_OBJECT
public:
    // The controller is made here; tests hand their own settings file and store through it.
    explicit WidgetIntelligentMonitoring(QWidget *parent = nullptr, WIM_Control *control = nullptr);
    ~WidgetIntelligentMonitoring() override;

    const QString &title() const { return m_title; }
    WIM_Control *GetControl() const { return m_control; }
    // The sound the picture wall's cells play on an alarm (not owned, outlives the page).
    void setAlarmSound(AlarmSound *sound);

    void AddTreeItem(const CameraInfoRecord &record);
    void ClearTree();
    void SetItemDeployColor(QTreeWidgetItem *item, bool deployed);
    void SetAllItemsDeployColor(bool deployed);
    void SetSelectedItemDeployColor(bool deployed);
    std::vector<int> GetSelectedCameraNos() const;

    // The page's icon, drawn: a monitoring camera with an alarm light (tile and tab).
    static QPixmap drawnIcon(int size);

    static QColor deployedColor();
    static QColor notDeployedColor();

public slots:
    void buttonGroupSlot(int);
    void slot_SearchItem();
    void slot_EnableMonitor(bool on);
    void on__btnRefreshDataBaseSettings_clicked();
    void on__btnApplyDataBaseSettings_clicked();
    void on__btnConnectDataBase_clicked();
    void on__btnDisConnectDataBase_clicked();
    void on__checkBoxEnableLog_clicked(bool checked);
    void on__treeWidget_customContextMenuRequested(const QPoint &pos);

private:
    QTreeWidgetItem *makeChain(const CameraInfoRecord &record, int fromLevel);
    QTreeWidgetItem *makeCameraItem(const CameraInfoRecord &record);
    void applyStyleSheets();

    Ui::WidgetIntelligentMonitoring *m_ui;
    QString m_title;
    WIM_Control *m_control = nullptr;
    QAction *m_enableItemAction = nullptr;
    QAction *m_disableItemAction = nullptr;
    QAction *m_enableAllAction = nullptr;
    QAction *m_disableAllAction = nullptr;
    QButtonGroup *m_pageButtons = nullptr;
};
