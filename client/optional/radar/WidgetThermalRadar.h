#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class OpenglWidgetEx;
class QComboBox;
class QPushButton;
class QSplitter;
class WTR_Control;
class WidgetPanoramicImage;

namespace Ui {
class WidgetThermalRadar;
}

// The thermal radar page: the panorama of a scanning camera's sectors above, the live
// picture and the controls (camera and play, grid, zero, palette, crop) below.
class WidgetThermalRadar : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetThermalRadar(QWidget *parent = nullptr);
    ~WidgetThermalRadar() override;

    QString title() const { return m_title; }
    WTR_Control *control() const { return m_control; }
    Ui::WidgetThermalRadar *form() const { return m_ui; }
    OpenglWidgetEx *videoTile() const;
    WidgetPanoramicImage *panorama() const;
    QComboBox *deviceList() const;
    QPushButton *playButton() const;

    // The page's icon (a radar sweep), drawn rather than loaded, size x size pixels.
    static QPixmap drawnIcon(int size);

private slots:
    void on__btnPlay_clicked();
    void on__btnDoZero_clicked();
    void on__btnApplyRowCol_clicked();
    void on__checkBoxShowGrid_clicked(bool checked);
    void on__cbPseudoColor_currentIndexChanged(int index);
    void on__btnClipLeft_clicked();
    void on__btnClipRight_clicked();
    void on__checkBoxEnableClip_clicked(bool checked);
    void on__btnResetClip_clicked();

private:
    void setIdleLook(bool idle);

    Ui::WidgetThermalRadar *m_ui = nullptr;
    QSplitter *m_splitter = nullptr;
    QString m_title;
    WTR_Control *m_control = nullptr;
};
