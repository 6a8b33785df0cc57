#pragma once

#include "CDeviceData.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMenu;
#include "DialogEditCruiseV3.h"

class DialogEditCruiseV2;

namespace Ui {
class WidgetOnlinePreview_Cruise;
}

// The cruise page of the PTZ panel: the points of one of the camera's eight cruise paths as the
// camera last reported it; start, stop, ask again and edit that path.
class WidgetOnlinePreview_Cruise : public QWidget
{
    Q_OBJECT
public:
    // How long the list waits for the camera's answer to a path request before it shows the copy.
    static constexpr int kRefreshDelayMs = 500;

    explicit WidgetOnlinePreview_Cruise(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_Cruise() override;

    // The lines of the list, for the panel's users that look at it.
    QStringList shownLines() const;
    // The editor while it is open (null otherwise).
    DialogEditCruiseV3 *openEditor() const { return editor; }

signals:
    void signal_EnableCruisePath(int path, bool on);
    void signalUpdateCruise2Device();
    void signal_DoCrusiePath(int path);

public slots:
    void UpdateCruise(const PtrDeviceData &device);
    void UpdateCruise();
    void slot_UpdateCruise();
    void slot_refresh();
    // Lists the path of an accepted map-form editor and stores it in the camera's cruise
    // definitions under the chosen tour.
    void UpdateCruiseFromEditor(const DialogEditCruiseV2 *dialog);

private slots:
    void on__cbPointsCruise_currentIndexChanged(int index);
    void on__btnPlayPointsCruise_clicked();
    void on__btnStopPointsCruise_clicked();
    void on__btnEditPointCruise_clicked();
    void on__listWidgetCruis_customContextMenuRequested(const QPoint &pos);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitStyle();
    void showPath(const QString &format);
    void requestPath(int index);

    Ui::WidgetOnlinePreview_Cruise *ui;
    PtrDeviceData device;
    QMenu *menu = nullptr;
    QPointer<DialogEditCruiseV3> editor;
};
