#pragma once

#include "CDeviceData.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

namespace Ui {
class WidgetOnlinePreview_PresetPoints;
}

// The preset page of the PTZ panel: the camera's 255 presets with their names, and the call,
// set and delete buttons, which emit the preset index (number - 1).
class WidgetOnlinePreview_PresetPoints : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_PresetPoints(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_PresetPoints() override;

    void UpdatePresetPoints(const PtrDeviceData &device);
    // Shows the names the camera's command channel stored in the current record since (they
    // arrive after the camera is bound when its link comes up later than its picture).
    void RefreshRecordNames();
    void ClearPresetPoints();
    void ShowOnvifConfigButton();
    void HideOnvifConfigButton();

    // The name shown in row r (empty when r is no row).
    QString shownName(int row) const;

signals:
    void signal_PlayPreset(int index);
    void signal_EditPreset(int index);
    void signal_DeletePreset(int index);

private slots:
    void on__tablePresetPoints_itemSelectionChanged();
    void on__btnPlayPreset_clicked();
    void on__btnEditPreset_clicked();
    void on__btnDeletePreset_clicked();
    void on__tablePresetPoints_doubleClicked(const QModelIndex &index);
    void on__tablePresetPoints_cellChanged(int row, int column);
    void on__btnOnvifCOnfig_clicked();

private:
    void iniTablePresetPoints();
    void InitStyle();
    void setShownName(int row, const QString &name);
    void showOnvifNames(const PtrDeviceData &device, const QStringList &names);
    int currentRow() const;

    Ui::WidgetOnlinePreview_PresetPoints *ui;
    QStringList presetNumbers;
    int tableRowCount = 0;
    int tableColumnCount = 2;
    PtrDeviceData device;
    QString lastClearedName;
};
