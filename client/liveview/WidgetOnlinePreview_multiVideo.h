#pragma once

#include "CollectTemperParams.h"
#include "GridLayoutType.h"

#include <QVector>
#include <functional>
#include <QWidget>

struct LiveViewServices;
class QGridLayout;
class QTimer;
class WidgetOnlinePreview_singleVideo;

namespace Ui {
class WidgetOnlinePreview_multiVideo;
}

// The grid of the four video windows (two infrared / visible-light pairs): layouts, the active
// window, maximising on a double click, and operations fanned out to every window.
class WidgetOnlinePreview_multiVideo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WindowCount = 4;

    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview_multiVideo(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview_multiVideo() override;

    void ChangeGridLayout(GridLayoutType layout);
    void SetGridLayout(GridLayoutType layout);
    GridLayoutType gridLayoutType() const { return m_layout; }
    // The active window's index (may be beyond the windows in layouts with more cells).
    int activeIndex() const;
    bool isMaximised() const { return m_maximised; }
    WidgetOnlinePreview_singleVideo *GetActiveVideo() const;
    WidgetOnlinePreview_singleVideo *GetVideo(int index) const;
    const QVector<WidgetOnlinePreview_singleVideo *> &GetVideos() const { return m_windows; }

    void StartCollectTemper(const CollectTemperParams &params);
    void StopCollectTemper();

    // Fan-out to every window, in index order.
    void SetTvWallMode(bool on);
    void SetDrawMode(int tool);
    void PlaceOverlays();
    void ShowOverlays();
    void CloseOverlays();
    void SetOverlaysTopMost(bool on);
    void SetAutoSaveDataFlow(bool on);
    void UpdateMeasureViews();
    void UpdateRecordingStates();
    void SetMeasureConnected(bool connected);
    void UpdateChannelOsds();
    void PlayImageAlarmSounds();
    void TickWindows();
    void CheckScheduledRecordings();
    void UpdateRecordButtons();
    void SetWindowPorts(int base);
    void UpdateVideoGrid() {}

    // The global mouse cursor position used by the overlays' clicks; tests replace it.
    static std::function<QPoint()> &cursorPosition();

signals:
    void signalAdd2History(QString path);
    void activeVideoChanged();

public slots:
    void SpecialMouseClick();
    void SpecialMouseDoubleClick();
    void timerDone_Screenshot();
    void timerDone_AutoFocus();
    void slotAlarmVideoMax(int) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void CreateVideoWindows();
    void BuildGridLayout();
    void UpdateActiveHighlight();
    void selectCellAt(const QPoint &pos);
    void toggleMaximised();

    Ui::WidgetOnlinePreview_multiVideo *ui;
    QVector<WidgetOnlinePreview_singleVideo *> m_windows;
    QVector<QWidget *> m_emptyCells; // cells beyond the four windows
    GridLayoutType m_layout = -1;
    int m_activeColumn = 0;
    int m_activeRow = 0;
    bool m_maximised = false;
    QTimer *m_captureTimer = nullptr;
    QTimer *m_autoFocusTimer = nullptr;
    CollectTemperParams m_collect;
    QString m_captureFolder;
};
