#pragma once

#include "CDeviceData.h"

#include <QDialog>
#include <QVector>

class DlgTimedTourItem;
class HaiSiTcpThead;

namespace Ui {
class DlgTimedTour;
}

// The camera's weekly timed tour: seven day pages (Sunday first) read from the camera over
// its command channel and written back whole as its JSON schedule. Nothing of it is kept in
// the client: every opening asks the camera.
class DlgTimedTour : public QDialog
{
    Q_OBJECT
public:
    explicit DlgTimedTour(QWidget *parent = nullptr);
    ~DlgTimedTour() override;

    // Keeps the record and listens to its session's schedule answers (queued).
    void SetDeviceData(const PtrDeviceData &data);
    // Asks the camera for its table; the answer fills the pages when it comes.
    void RequestSchedule();

    const QVector<DlgTimedTourItem *> &Pages() const { return pages; }
    // The text a save sends, from what the pages show.
    QByteArray ScheduleText() const;

public slots:
    void on__btnClose_clicked();
    void on_pushButton_clicked();
    void on__btnClearSettings_clicked();
    void slot_ptzscheduleArrive();
    void buttonGroupSlot(int id);
    void slot_Sync2Otherday(int type, int day);

private:
    void InitWeekPages();
    void InitTitle();
    void InitStyleSheet();
    HaiSiTcpThead *channel() const;

    Ui::DlgTimedTour *ui;
    QVector<DlgTimedTourItem *> pages;
    PtrDeviceData device;
};
