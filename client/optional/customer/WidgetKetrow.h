#pragma once

#include "LiveSessionPanel.h"
#include "SessionHandle.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class WidgetKetrow;
}

// The panel of one customer's camera with two fields of view: six buttons, each one request
// with a one-byte payload through the command channel of the bound camera session (large or
// small view, remember the view as the best position, use it or not, save the configuration).
// It reads nothing back.
class WidgetKetrow : public QWidget, public LiveSessionPanel
{
    Q_OBJECT
public:
    explicit WidgetKetrow(QWidget *parent = nullptr);
    ~WidgetKetrow() override;

    // The live view's binding to the active window.
    void bindLiveSession(CameraSession *session, const QString &ip) override;

    // Stores the session (null: unbound); makes no signal connection.
    void SetPyranoThread(CameraSession *session);
    CameraSession *pyranoThread() const { return m_session.get(); }

public slots:
    void on__btnLargeView_clicked();
    void on__btnSmallView_clicked();
    void on__btnMemoryCurView_clicked();
    void on__btnSaveConfig_clicked();
    void on__btnEnableBestPos_clicked();
    void on__btnDisableBestPos_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HaiSiTcpThead *channel() const;

    Ui::WidgetKetrow *ui;
    SessionHandle m_session;
};
