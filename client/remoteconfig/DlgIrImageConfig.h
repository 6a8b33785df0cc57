#pragma once

#include "SessionHandle.h"

#include <QDialog>
#include <QPointer>

class HaiSiTcpThead;
class QSlider;
class QStackedWidget;
class QTimer;
namespace Ui {
class DlgIrImageConfig;
}

// How one camera forms its picture and its encoded video (image mode, IDE, CSC brightness
// and contrast, ...) and the picture enhancement of the window's decoder. Every change goes
// at once to the session's commands; the CSC values and the image mode are read back from the
// camera.
class DlgIrImageConfig : public QDialog
{
    Q_OBJECT
public:
    explicit DlgIrImageConfig(QWidget *parent = nullptr);
    ~DlgIrImageConfig() override;

    void ConnectPyranoThread(CameraSession *session);
    void SetHaiSiTcpThead(HaiSiTcpThead *channel) { m_channel = channel; }
    void embedAsPage(QStackedWidget *stack);
    void activateFramelessHelper();

    // While a slider is dragged its values are sent at most once per this interval, the
    // last one always; tests change it.
    static int &dragCoalesceMs();

public slots:
    void slot_UpdateImageConfig();
    void slot_UpdateImageMode();

private slots:
    void on__btnClose_clicked();
    void on__btnNo_clicked();
    void on__horizontalSliderContrast_valueChanged(int value);
    void on__horizontalSliderBrightness_valueChanged(int value);
    void on__btnImageMode_clicked();
    void on__btnImageEffect_clicked();
    void on__cbImageMode_currentIndexChanged(int index);
    void on__cbImageEffect_currentIndexChanged(int index);
    void on__btnIDE_Open_clicked();
    void on__btnIDE_Close_clicked();
    void on__horizontalSliderDarkenGain_valueChanged(int value);
    void on__horizontalSliderContrastGain_valueChanged(int value);
    void on__horizontalSliderBrightGain_valueChanged(int value);
    void on__horizontalSliderContrast_Codec_valueChanged(int value);
    void on__horizontalSliderBrightness_Codec_valueChanged(int value);
    void on__horizontalSliderHaisiEnhanceCoeff_valueChanged(int value);
    void on__checkBoxUseHasiEnhance_clicked();
    void on__horizontalSliderIDE_valueChanged(int value);
    void on__horizontalSliderLenCoff_valueChanged(int value);

signals:
    void singal_imgMode(int);
    void singal_imgEffect(int);
    void singal_imgContrast(int);
    void singal_imgBrightness(int);
    void signal_imgCscAttr(int valueBrightness, int valueContrast);
    void signal_imgIDE(bool);
    void signal_imgDciParam(int bEnable, int darkenGain, int contrastGain, int brightGain);
    void signal_imgHaisiDecode_EnhanceCoeff(int nEnhanceCoeff);
    void signal_imgHaisiDecode_UseEnhanceCoeff(bool);
    void signal_SetIdeValue(int);
    void singal_ChangeLenCoff(int);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What a slider sends; sent at once, or after the coalescing interval while dragged.
    enum Send : unsigned {
        SendContrast = 1u << 0,
        SendBrightness = 1u << 1,
        SendCscContrast = 1u << 2,
        SendCscBrightness = 1u << 3,
        SendDci = 1u << 4,
        SendEnhanceCoeff = 1u << 5,
        SendIde = 1u << 6,
        SendLenCoff = 1u << 7,
    };
    void request(QSlider *slider, Send what);
    void flush();
    void emitOne(Send what);
    void applyStyle();
    void applyTexts();

    Ui::DlgIrImageConfig *ui;
    SessionHandle m_session;
    HaiSiTcpThead *m_channel = nullptr;
    QTimer *m_coalesce = nullptr;
    unsigned m_pending = 0;
    bool m_embedded = false;
};
