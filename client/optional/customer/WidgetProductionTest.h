#pragma once

#include "LiveSessionPanel.h"
#include "SessionHandle.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>

namespace Ui {
class WidgetProductionTest;
}

// The factory test of one camera with a command port: each button fires one self-test
// command (SD card, clock, alarm ports, motors, restart, RS-232/485 bytes) through the bound
// camera session; the camera's answers and what its serial ports receive come back as
// time-stamped lines, newest on top.
class WidgetProductionTest : public QWidget, public LiveSessionPanel
{
    Q_OBJECT
public:
    explicit WidgetProductionTest(QWidget *parent = nullptr);
    ~WidgetProductionTest() override;

    // The live view's binding to the active window.
    void bindLiveSession(CameraSession *session, const QString &ip) override;

    // Binds the panel; a rebinding first cuts the previous command channel off, so the old
    // camera's answers no longer reach the panel. The same session again changes nothing.
    void SetPyranoThread(CameraSession *session);
    CameraSession *pyranoThread() const { return m_session.get(); }
    void SetFeedbackTitle(const QString &title);
    QString feedbackTitle() const { return m_title; }

    // The PC's clock for the feedback lines; tests set their own.
    static std::function<QTime()> &clock();

public slots:
    void on__btnMicroSDcard_clicked();
    void on__btnRtc_clicked();
    void on__btnAlarmIn_clicked();
    void on__btnAlarmOut_clicked();
    void on__btnMotorAf_clicked();
    void on__btnMotorLens_clicked();
    void on__btnReboot_clicked();
    void on__btnRs232_clicked();
    void on__btnRs485_clicked();
    void on__btnClearFeedBack_clicked();

    void slot_queue_WRITE_FILE_TO_SD(int result);
    void slot_queue_SET_LOCAL_TIME(int result);
    void slot_queue_SET_REBOOT(int result);
    void slot_queue_WRITE_DATA_TO_RS232(int result);
    void slot_queue_WRITE_DATA_TO_RS485(int result);
    void slot_queue_DATA_FROM_RS232(QByteArray bytes);
    void slot_queue_DATA_FROM_RS485(QByteArray bytes);

private:
    QStringList serialTokens() const;
    void addLine(const QString &result, const QString &what);

    Ui::WidgetProductionTest *ui;
    SessionHandle m_session;
    QPointer<HaiSiTcpThead> m_connectedChannel;
    QString m_title;
};
