#pragma once

#include "DlgItemFlagProInterface.h"
#include "HandedAlarmSound.h"
#include "MtItems.h"
#include "MtObjectCount.h"
#include "OverlayTypes.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointF>

#include <functional>
#include <set>
#include <vector>

class AlarmSound;
class OverlayContainer;
class QAction;
class QGraphicsItemFlagCircle;
class QGraphicsItemFlagLine;
class QGraphicsItemFlagPoint;
class QGraphicsItemFlagRect;
class QGraphicsItemSmallTriangle;
class QMenu;
class QWidget;
struct MT_IMG_INFO;

// The graphics scene of one video window's overlay: the spots, lines, boxes and circles the
// operator draws over the live picture, and the hottest and coldest markers of the frame.
class QGraphicsSceneDraw : public QGraphicsScene
{
    Q_OBJECT
public:
    // The tool the next left press in any scene applies (DrawToolType).
    static int DrawTool;

    explicit QGraphicsSceneDraw(QObject *parent = nullptr);
    ~QGraphicsSceneDraw() override;

    void attachView(QWidget *view);
    QWidget *viewWidget() const { return m_view; }
    void setContainer(OverlayContainer *container) { m_container = container; }
    OverlayContainer *container() const { return m_container; }
    // The properties dialog the scene's items open (handed by the window's controller);
    // empty: they open none.
    void setItemDialogMaker(DlgItemFlagProFactory make) { m_itemDialog = std::move(make); }
    const DlgItemFlagProFactory &itemDialogMaker() const { return m_itemDialog; }
    // The sound the scene's items play on an alarm (not owned, outlives the scene; handed by
    // the window's controller); null: none plays, said once.
    void setAlarmSound(AlarmSound *sound) { m_alarmSound.set(sound); }
    AlarmSound *alarmSound() const { return m_alarmSound.get(); }
    // An item's alarm: the sound plays unless it is playing already.
    void playAlarmSound();
    MtObjectCount *objectCount() { return &m_capacity; }
    // Takes the camera's capacities once they are known; the spots' names follow them.
    void adoptObjectCount(const MtObjectCount &count);
    bool isDrawing() const { return m_drawing; }
    bool isFrozen() const { return m_frozen; }

    int hoverState() const { return m_hoverState; }
    void setHoverState(int state);
    void addIdleTime(int ms);
    // Whether the pointer is over the attached view; replaceable for headless tests.
    void setCursorInsideTest(std::function<bool()> test) { m_cursorInside = std::move(test); }
    // Whether the live view is in full screen, for the background menu's exit entry (unset: never).
    void setFullScreenTest(std::function<bool()> test) { m_fullScreen = std::move(test); }

    void setViewSize(int width, int height) { viewWidth = width; viewHeight = height; }
    int viewWidth = -1;
    int viewHeight = -1;

    std::set<int> spotNumbers;
    std::set<int> lineNumbers;
    std::set<int> boxNumbers;

    void AddPointInfo(int number, double x, double y);
    void AddLineInfo(int number, QPointF start, QPointF end);
    void AddRectInfo(int number, double x, double y, double w, double h);

    QGraphicsItemSmallTriangle *maxMarker() const { return m_maxMarker; }
    QGraphicsItemSmallTriangle *minMarker() const { return m_minMarker; }
    void setMeasureConnected(bool) {}

    // Values, lists and styles.
    void getMeasureItems(std::vector<PointInfo> &spots, std::vector<LineInfo> &lines, std::vector<RectInfo> &boxes);
    void updateItemValues(const std::vector<PointInfo> &spots, const std::vector<LineInfo> &lines,
                          const std::vector<RectInfo> &boxes, int unit);
    void clearResultFlags();
    // The camera's data stopped: every value the items show goes, as before the first packet.
    void clearResults();
    void getMeasuredItems(std::vector<PointInfo> &spots, std::vector<LineInfo> &lines, std::vector<RectInfo> &boxes);
    void getColumnNames(QList<ValueColumn> &columns);
    void SaveMarkerData();
    void RestoreMarkerData();
    const QList<MarkerData> &styles() const { return m_styles; }
    void updateMaxMinMarkers(const MT_IMG_INFO &info, int imageWidth, int imageHeight);
    bool getSpot1Spot2Pos(QPoint &out1, QPoint &out2);

    // The actions the items check before they run their menus.
    QAction *drawAction() const { return m_actDraw; }
    QAction *drawMaxAction() const { return m_actDrawMax; }
    QAction *drawMinAction() const { return m_actDrawMin; }
    QAction *drawAvgAction() const { return m_actDrawAvg; }
    QAction *clearAllAction() const { return m_actClearAll; }
    QMenu *spotMenu() const { return m_spotMenu; }
    QMenu *lineMenu() const { return m_lineMenu; }
    QMenu *boxMenu() const { return m_boxMenu; }
    QMenu *circleMenu() const { return m_circleMenu; }
    QMenu *backgroundMenu() const { return m_backgroundMenu; }

public slots:
    void deleteCurItem();
    void editCurItem();
    void deleteAllItem();
    void Send_deleteAllItem();
    void Send_AddPoint(QGraphicsItemFlagPoint *item);
    void Send_AddLine(QGraphicsItemFlagLine *item);
    void Send_AddRect(QGraphicsItemFlagRect *item);
    void drawPointGraph();
    void drawMax();
    void drawAvg();
    void drawMin();
    void slot_OutlineText(bool on);
    void slot_SaveMtConfig() { emit signal_saveMtConfig(); }
    void slot_InfraredVideoSetting() { emit signal_InfraredVideoSetting(); }
    void slot_infraredImageSetting() { emit signal_InfraredImageSetting(); }
    void slot_IrImageConfig() { emit signal_IrImageConfig(); }
    void slot_customExport();
    void slotUpdatePtTemp(QPointF position, float value);

signals:
    void signal_ResetDrawMode();
    void signal_AlarmPoint(int, int, float);
    void signal_AlarmPoint(int, int, float, float);
    void signal_AlarmLine(int, int, float, float);
    void signal_AlarmRect(int, int, float, float);
    void signal_LocalParams_Point(int, int, float, int);
    void signal_LocalParams_Line(int, int, float, int);
    void signal_LocalParams_Rect(int, int, float, int);
    void signal_CaptureImage();
    void signal_StartRecordVideo();
    void signal_StopRecordVideo();
    void signal_StartRecordAlarmVideo(int, int);
    void signal_InfraredVideoSetting();
    void signal_InfraredImageSetting();
    void signal_IrImageConfig();
    void signal_Event();
    void signal_MtAlarm();
    void signal_saveMtConfig();
    void signal_AdditionalTasks();
    void signal_GotoWebPage();
    void signal_GoToSdCard();
    void signal_ExitFullScreen();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Maps a view position to the camera image; false while either size is unknown.
    bool viewToImage(QPointF view, MtXY &out) const;
    QList<QGraphicsItem *> measurementItems() const;
    void deleteMeasurementItem(QGraphicsItem *item);

    QAction *m_actDelete = nullptr;
    QAction *m_actEdit = nullptr;
    QAction *m_actDraw = nullptr;
    QAction *m_actDrawMax = nullptr;
    QAction *m_actDrawAvg = nullptr;
    QAction *m_actDrawMin = nullptr;
    QAction *m_actClearAll = nullptr;
    QAction *m_actExitFullScreen = nullptr;
    QMenu *m_spotMenu = nullptr;
    QMenu *m_lineMenu = nullptr;
    QMenu *m_boxMenu = nullptr;
    QMenu *m_circleMenu = nullptr;
    QMenu *m_backgroundMenu = nullptr;

    QPointF m_pressPos;
    QPointF m_releasePos;
    QGraphicsItem *m_currentItem = nullptr;
    QGraphicsItem *m_unsentItem = nullptr;
    bool m_drawing = false;
    bool m_frozen = false;
    MtObjectCount m_capacity;
    QGraphicsItemSmallTriangle *m_maxMarker = nullptr;
    QGraphicsItemSmallTriangle *m_minMarker = nullptr;
    int m_hoverState = 0;
    int m_idleMs = 0;
    QWidget *m_view = nullptr;
    OverlayContainer *m_container = nullptr;
    DlgItemFlagProFactory m_itemDialog;
    HandedAlarmSound m_alarmSound{"overlay"};
    QList<MarkerData> m_styles;
    std::function<bool()> m_cursorInside;
    std::function<bool()> m_fullScreen;
};
