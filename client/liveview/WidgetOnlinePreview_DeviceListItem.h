#pragma once

#include <QWidget>

#include <functional>

class PushButtonToolTip;
class QLabel;

namespace Ui {
class WidgetOnlinePreview_DeviceListItem;
}

// One camera in the live view's device list: icon, name, IP address and a play button.
class WidgetOnlinePreview_DeviceListItem : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_DeviceListItem(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_DeviceListItem() override;

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setIpAddress(const QString &ip);
    void setDeviceName(const QString &name);
    void setModelName(const QString &name);
    void setPlayEnabled(int online);
    QString ipAddress() const;
    QString deviceName() const;
    PushButtonToolTip *playButton() const { return m_btnPlay; }

    // Milliseconds of a monotonic clock; tests replace it.
    static std::function<qint64()> &clock();
    // Presses closer than this to the previous accepted one (or to the entry's creation) are refused.
    static constexpr qint64 PressGuardMs = 1001;

signals:
    void configDevice(int index);
    void signalPing(QString ip);
    void playDevice(QString ip);
    void playDeviceToWnd(QString ip, int window);

public slots:
    void on__btnPlay_clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Ui::WidgetOnlinePreview_DeviceListItem *ui;
    // Short names for the form's widgets.
    QWidget *m_widgetCamera = nullptr;
    QLabel *m_labelDeviceIcon = nullptr;
    QLabel *m_labelDeviceName = nullptr;
    QLabel *m_labelIpAddr = nullptr;
    PushButtonToolTip *m_btnPlay = nullptr;
    int m_index = 0;
    qint64 m_pressMark = 0;
};
