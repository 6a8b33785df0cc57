#pragma once

#include "GridLayoutType.h"

#include <QRect>
#include <QWidget>

#include <functional>

struct LiveViewServices;
class PushButtonToolTip;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSplitter;
class TempGraphicView;
class WidgetOnlinePreview_multiVideo;
class WidgetSegmentationVideoSelection;

namespace Ui {
class WidgetOnlinePreview_Center;
}

// The live view's full-screen state: 0 normal, 1 fake full screen, 2 TV wall.
using FullScreenType = int;

// The centre of the live-view page: the tool bar above a splitter with the video grid over the
// temperature curve. It acts only through its signals.
class WidgetOnlinePreview_Center : public QWidget
{
    Q_OBJECT
public:
    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview_Center(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview_Center() override;

    WidgetOnlinePreview_multiVideo *videoGrid() const { return m_videoInfo; }
    TempGraphicView *chartView() const { return m_chartView; }
    QMenu *paletteMenu() const { return m_paletteMenu; }
    QMenu *layoutMenu() const { return m_layoutMenu; }
    WidgetSegmentationVideoSelection *layoutPicker() const { return m_layoutPicker; }
    QSplitter *splitter() const { return m_splitter; }
    void setDrawAreaHidden(bool hidden);
    void SetFullScreen(int type);
    static FullScreenType fullScreenType();

    QWidget *customerPanel() const { return m_customerPanel; }
    QWidget *customArea() const { return m_widgetCustom; }
    // Shows the customer panels whose "Pages" switch is on ("CustomerPtz" the customer panel,
    // "FieldOfView" and "FactoryTest" the custom area's "_widgetKetrow" and
    // "_widgetProductionTest"); the others stay hidden. Run by the constructor.
    void applyPageSwitches();
    // The shown panels that act on the active window's camera.
    QList<QWidget *> shownSessionPanels() const;
    // Runs a pop-up menu at a global position; tests replace it.
    static std::function<void(QMenu *, const QPoint &)> &menuRunner();

signals:
    void SelectHand();
    void SelectPoint();
    void SelectLine();
    void SelectRect();
    void SelectCircle();
    void CloseAllVideo();
    void signalConfigPedestrianRecognition();
    void signalMotionDetection();
    void SetRulerBlackHot();
    void SetRulerWhiteHot();
    void SetRulerIron();
    void SetRulerRainbow();
    void SetRulerLava();
    void SetRulerRainbowHC();
    void SetRulerMoltenMetal();
    void SetRulerBlueRed();
    void SetRulerAmber();
    void SetRulerAmberReversal();
    void SetRulerArctic();
    void SetRulerHighContrast();
    void SetRulerGrayReversal();
    void SetRulerHTRed();
    void SetRulerLTBlue();
    void SetRulerSave();
    void signal_InfraredImagingSettings();
    void signal_RealTimeDaw(bool on);
    void signal_EnterTVWall(bool on);
    void signal_EnterFakeFullScreen(bool on);
    void sigSetBodyHighTemp(double t);
    void SignalbtnLock();

public slots:
    void ShowDrawInfo();
    void on__btnHand_clicked();
    void on__btnPoint_clicked();
    void on__btnRect_clicked();
    void on__btnCircle_clicked();
    void on__btnLine_clicked();
    void on__btnRuler_clicked();
    void selectRuler() {}
    void on__btnSegmentation_clicked();
    void on__btnIntelligentAnalysis_clicked() {}
    void SegmentWnd(WndCountType value);
    WndCountType GetSegmentWnd() const { return m_segmentType; }
    void slot_ResetDrawMode();
    void on__btnFullScreen_clicked();
    void on__btnRealTimeDaw_clicked();
    void on__btnCloseAllVideo_clicked() {}
    void on__doubleSpinBoxHighTemp_valueChanged(double value);
    void on__checkBoxReferenceSource_clicked(bool) {}

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void checkOnly(PushButtonToolTip *button);
    void runBelow(QMenu *menu, QWidget *button);

    Ui::WidgetOnlinePreview_Center *ui;
    // Short names for the form's widgets.
    QWidget *m_drawToolBar = nullptr;
    QHBoxLayout *m_toolLayout = nullptr;
    WidgetOnlinePreview_multiVideo *m_videoInfo = nullptr;
    QWidget *m_widgetDrawInfo = nullptr;
    QLabel *m_labelDrawInfoTitleBar = nullptr;
    TempGraphicView *m_chartView = nullptr;
    QWidget *m_customerPanel = nullptr;
    QWidget *m_widgetCustom = nullptr;
    int m_panelsHeight = 0; // room the shown customer panels take in the drawing area
    QLabel *m_labelCompanyLogo = nullptr;
    QLabel *m_labelSoftName = nullptr;
    QLabel *m_labelAlarmTemp = nullptr;
    QDoubleSpinBox *m_spinHighTemp = nullptr;
    QCheckBox *m_checkReferenceSource = nullptr;
    QFrame *m_line4 = nullptr;
    QFrame *m_line6 = nullptr;
    PushButtonToolTip *m_btnHand = nullptr;
    PushButtonToolTip *m_btnPoint = nullptr;
    PushButtonToolTip *m_btnRect = nullptr;
    PushButtonToolTip *m_btnCircle = nullptr;
    PushButtonToolTip *m_btnLine = nullptr;
    PushButtonToolTip *m_btnRuler = nullptr;
    PushButtonToolTip *m_btnInfraredImagingSettings = nullptr;
    PushButtonToolTip *m_btnRealTimeDaw = nullptr;
    PushButtonToolTip *m_btnIntelligentAnalysis = nullptr;
    PushButtonToolTip *m_btnSync = nullptr;
    PushButtonToolTip *m_btnSegmentation = nullptr;
    PushButtonToolTip *m_btnFullScreen = nullptr;
    PushButtonToolTip *m_btnCloseAllVideo = nullptr;
    PushButtonToolTip *m_btnLock = nullptr;
    QLabel *m_labelComName = nullptr;

    QMenu *m_layoutMenu = nullptr;
    QMenu *m_paletteMenu = nullptr;
    WidgetSegmentationVideoSelection *m_layoutPicker = nullptr;
    QSplitter *m_splitter = nullptr;
    WndCountType m_segmentType = 6;
};
