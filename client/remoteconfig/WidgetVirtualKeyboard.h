#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class WidgetVirtualKeyboard;
}

// Works the camera's own on-screen menu with five keys (short and long press, release) and
// reaches a few service functions of the window's camera session: the measurement-data
// files, the layout switch, the device information and the text report. It sends nothing
// itself; the opener connects its signals to the window's session controller.
class WidgetVirtualKeyboard : public QDialog
{
    Q_OBJECT
public:
    // Key codes as the camera reads them.
    enum Key { KeyMiddle = 0, KeyLeft = 1, KeyRight = 2, KeyUp = 3, KeyDown = 4 };
    static constexpr int kLongPressOffset = 5;
    static constexpr int kRelease = 10;

    explicit WidgetVirtualKeyboard(QWidget *parent = nullptr);
    ~WidgetVirtualKeyboard() override;

    void SetDeviceIp(const QString &ip);

    // The folder for saved measurement-data files, shared by every keypad of this run.
    static QString &mtsFolder();
    // Where the folder starts on this platform: "D/MTC" in the application folder.
    static QString defaultMtsFolder();

signals:
    void virtualKeyCmd(int key);
    void signalTransmtsFile();
    void signalSaveMtsFile(const QString &folder);
    void signalGuiMenuLayout(bool value);
    void signalGetDeviceInfo();
    void signal_GetMtcCount();
    void signal_OutputCameraReport();

public slots:
    void slot_updateMtcCount(int n);
    void slot_UpPressed();
    void slot_DownPressed();
    void slot_LeftPressed();
    void slot_RightPressed();
    void slot_CenterPressed();
    void slot_UpReleased();
    void slot_DownReleased();
    void slot_LeftReleased();
    void slot_RightReleased();
    void slot_CenterReleased();

private slots:
    void on__btnUp_clicked();
    void on__btnDown_clicked();
    void on__btnLeft_clicked();
    void on__btnRight_clicked();
    void on__btnCenter_clicked();
    void on__btnTransmtsFile_clicked();
    void on__btnSaveMtsFile_clicked();
    void on__btnSelectDir_clicked();
    void on__btnGuiMenuLayout_clicked();
    void on__btnGetDeviceInfo_clicked();
    void on__pushButtonCheckMtcCount_clicked();
    void on__btnOutputCameraReport_clicked();
    void on__btnClose_clicked();

private:
    void press(int key);
    void applyStyle();
    void applyTexts();

    Ui::WidgetVirtualKeyboard *ui;
    QString m_titleBase;
};
