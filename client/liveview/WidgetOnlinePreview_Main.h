#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class WidgetOnlinePreview_Center;
class WidgetOnlinePreview_ControlArea;
class WidgetOnlinePreview_multiVideo;
namespace Ui {
class WidgetOnlinePreview_Main;
}

// The live-view page layout: side panel area | tool bar with the video grid | analysis area,
// with a thin fold button between each side area and the centre.
class WidgetOnlinePreview_Main : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_Main(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_Main() override;

    WidgetOnlinePreview_ControlArea *controlArea() const { return m_controlArea; }
    WidgetOnlinePreview_Center *center() const { return m_center; }
    WidgetOnlinePreview_multiVideo *videoGrid() const;
    QWidget *infoArea() const { return m_infoArea; }
    QPushButton *controlAreaButton() const { return m_btnShowControlArea; }
    QPushButton *infoAreaButton() const { return m_btnShowInfoArea; }
    void setInfoAreaVisible(bool on);

    // Builds the analysis panel of the right column; by default a plain widget.
    static std::function<QWidget *(QWidget *parent)> &infoAreaFactory();

public slots:
    void on__btnShowControlArea_clicked();
    void on__btnShowInfoArea_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::WidgetOnlinePreview_Main *ui;
    WidgetOnlinePreview_ControlArea *m_controlArea = nullptr;
    QPushButton *m_btnShowControlArea = nullptr;
    WidgetOnlinePreview_Center *m_center = nullptr;
    QPushButton *m_btnShowInfoArea = nullptr;
    QWidget *m_infoArea = nullptr;
};
