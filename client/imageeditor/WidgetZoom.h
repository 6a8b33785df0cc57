/*
 * Offers two zoom buttons in a widget and reports their clicks through signals, without holding
 * any zoom state.
 */
#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

// The zoom pop-up: one step in or out.
class WidgetZoom : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetZoom(QWidget *parent = nullptr);
    ~WidgetZoom() override;

    // The widget keeps ownership of the returned button, so callers must not delete it.
    QPushButton *inButton() const { return m_btnZoomIn; }
    QPushButton *outButton() const { return m_btnZoomOut; }

signals:
    void signal_zoomIn();
    void signal_zoomOut();

private slots:
    void on__btnZoomIn_clicked();
    void on__btnZoomOut_clicked();

private:
    QWidget *m_layoutWidget = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_btnZoomIn = nullptr;
    QPushButton *m_btnZoomOut = nullptr;
};
