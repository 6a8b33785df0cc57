#pragma once

#include "CameraInfoRecord.h"
#include "HandedAlarmSound.h"
#include "PictureWallTiming.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace Ui {
class WidgetIntelligentMonitoring_PictureItem;
}
class AlarmSound;
class JpgWidgetEx;
class WidgetIntelligentMonitoring_PictureItemThread;

// One cell of the picture wall: its camera's newest picture framed by four lines (white when
// selected), the camera's name below, dark red while the camera has unhandled alarms, with
// the program's alarm sound. Its download thread fetches each new picture address.
class WidgetIntelligentMonitoring_PictureItem : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_PictureItem(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_PictureItem() override;

    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setCamera(const CameraInfoRecord &record);
    void setPictureUrl(const QString &address);
    void setAlarm(bool on);
    // The sound an alarm plays (not owned, outlives the cell); null: none, said once.
    void setAlarmSound(AlarmSound *sound) { m_alarmSound.set(sound); }
    AlarmSound *alarmSound() const { return m_alarmSound.get(); }
    // Download thread: decodes the bytes into the picture area and asks for a repaint.
    bool setPictureData(const QByteArray &bytes);
    void refreshActiveFrame();
    void stopDownload();
    void setDownloadLimit(int ms);

    void setTitleText(const QString &text);
    QString titleText() const;
    bool isAlarmShown() const { return m_alarmShown; }
    int cameraNo() const { return m_cameraNo; }
    void setCameraNo(int cameraNo) { m_cameraNo = cameraNo; }
    WidgetIntelligentMonitoring_PictureItemThread *downloadThread() const { return m_thread; }
    void setDownloadThread(WidgetIntelligentMonitoring_PictureItemThread *thread) { m_thread = thread; }
    JpgWidgetEx *pictureArea() const;

signals:
    void singal_ShowConfigMenu();
    void singal_SetActiveWnd(int index);
    void singal_SetWndMax();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Ui::WidgetIntelligentMonitoring_PictureItem *m_ui;
    HandedAlarmSound m_alarmSound{"monitoring cell"};
    int m_index = 0;
    WidgetIntelligentMonitoring_PictureItemThread *m_thread = nullptr;
    int m_cameraNo = 0;
    int m_downloadLimitMs = PictureWallTiming().downloadLimitMs;
    bool m_alarmShown = false;
};
