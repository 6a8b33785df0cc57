#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>

class QCheckBox;
class QMouseEvent;
class QLineEdit;
class PlayerSettingsPanel;

namespace Ui {
class WidgetSystemConfiguration;
}

// The modal dialog in which the operator edits the program-wide settings. The caller fills
// it with loadSettingsToUi, runs exec and, only when that gives Accepted, stores the
// controls back with applyUiToSettings (a changed page switch brings a tip that it takes a
// restart). A few controls write their setting at once (the
// renderer buttons, the web-notification switch, the player-settings reset and the
// hidden defaults button).
class WidgetSystemConfiguration : public QDialog
{
    Q_OBJECT
public:
    // `makePanel` makes each video window's play-settings panel (none without it).
    explicit WidgetSystemConfiguration(QWidget *parent = nullptr,
                                       const std::function<PlayerSettingsPanel *(QWidget *)> &makePanel = {});
    ~WidgetSystemConfiguration() override;

    void loadSettingsToUi();
    void applyUiToSettings();
    QString imageFolderText() const;

    // Seams for tests: the folder picker of "Browse..." and the warning shown for a bad
    // lock account. Both default to the real dialogs.
    using FolderPicker = QString (*)(QWidget *parent, const QString &caption);
    using WarningShower = int (*)(const QString &text);
    static void setFolderPicker(FolderPicker picker);
    static void setWarningShower(WarningShower shower);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void on__btnSaveParameter_clicked();
    void on__browseImageDir_clicked();
    void on__btnClose_clicked();
    void on__browseDir_clicked();
    void on__RemoveDir_clicked();
    void on__btnUseDefault_clicked();
    void on__btnSelectAlarmPath_Capture_clicked();
    void on__btnSelectAlarmPath_Video_clicked();
    void on__btnSelectAlarmPath_Seq_clicked();
    void on__radioButtonKorean_clicked();
    void on__radioButtonDirect3D_clicked();
    void on__radioButtonGDI_clicked();
    void on__radioButtonOpenGL_clicked();
    void on__checkBoxSync_clicked(bool checked);
    void on__checkBoxEnablePlaySettings_clicked(bool checked);
    void on__btnRestore2Default_clicked();
    void on__btnViewLogFiles_clicked();
    void on__checkBoxHighTempIndication_clicked(bool checked);
    void on__checkBoxLowTempIndication_clicked(bool checked);
    void on__spinBoxSeqPacketSize_valueChanged(int value);
    void on__checkBoxEnableWebServer_clicked(bool checked);
    void on__checkBoxEnableWebServer_stateChanged(int state);
    void on__checkBoxCaptureClearRegularly_clicked(bool checked);
    void on__checkBoxShowFaceBox_clicked(bool checked);
    void SlotSwitchPage(int row);

private:
    void chooseSaveFolder(QLineEdit *edit);
    void setWebEditsEnabled(bool enabled);
    void applyTexts();
    void applyStyle();

    Ui::WidgetSystemConfiguration *ui;
    int m_pressX = 0;
    int m_pressY = 0;
    PlayerSettingsPanel *m_playerSettings[4] = {};
    // The optional pages' switches ("Pages" of gui.json), one check box each.
    struct PageSwitch
    {
        QString key;
        QCheckBox *box;
    };
    QVector<PageSwitch> m_pageSwitches;
};
