#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QSpecialLabel;
class QTimer;
class QToolBar;
class QToolButton;
namespace Ui {
class WidgetTitle;
}

// The strip across the top of the frameless main window: name, menu bar, gauges, clock and
// the four window buttons. Every command leaves it as a signal; the hub acts on them.
class WidgetTitle : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetTitle(QWidget *parent = nullptr);
    ~WidgetTitle() override;

    // Horizontal logical DPI / 96, set once by start-up before the window is built.
    static void setHorizontalScale(double scale);
    static double horizontalScale();

    // The restore-point work behind the "Client Config" submenu; the main window hands it
    // over from the program's services. Without it the three slots do nothing.
    struct SnapshotActions
    {
        std::function<void(WidgetTitle *)> check;   // the submenu opens
        std::function<void(WidgetTitle *)> restore; // "Restore snapshot Config"
        std::function<void(WidgetTitle *)> create;  // "Save as snapshot Config"
    };
    void setSnapshotActions(const SnapshotActions &actions) { m_snapshot = actions; }

    // The menu entry with this text (first match), or null.
    QAction *actionByText(const QString &text) const;
    QAction *restoreSnapshotAction() const { return m_actRestoreSnapshot; }
    QAction *saveSnapshotAction() const { return m_actSaveSnapshot; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QWidget *menuBarContainer() const { return m_mainMenuBarContainer; }
    QToolButton *maxButton() const { return m_btnMax; }
    QToolButton *lockButton() const { return m_btnLock; }
    QToolButton *minButton() const { return m_btnMin; }
    QToolButton *closeButton() const { return m_btnClose; }
    QLabel *timeLabel() const { return m_labelTime; }
    QSpecialLabel *networkGauge() const { return m_labelNetWork; }
    QSpecialLabel *cpuGauge() const { return m_labelCPU; }
    QSpecialLabel *ramGauge() const { return m_labelRAM; }
    QTimer *clockTimer() const { return m_clock; }

signals:
    void MainDialogMove();
    void signalShowControlPan();
    void signalShowLibraryFiles();
    void signalShowOnlinePreview();
    void signalShowDeviceManagement();
    void signalShowSystemConfig();
    void signalShowvirtualKeyboard();
    void signalShowTimingTask();
    void sigEnableAiMt(bool on);
    void signalExeExit();
    void sigSaveConfigFile();
    void signalSetGUISize1024_768();
    void signalSetGUISize1280_1024();
    void signalSetGUISize1440_900();
    void signalSetGUISize1680_1050();
    void signalWndMax();
    void signalFullScreenMax();
    void signalOpenHelpFile();
    void signalShowDlgAbout();
    void SignalbtnLock();
    void SignalbtnMin();
    void SignalbtnMax();
    void SignalbtnClose();
    void signal_OpenFile();
    void signalZoomOriginal();
    void signalZoomAdaptive();

public slots:
    void ShowCurDate();
    void ChangeMaxIcon();
    void slot_SetRememberLayout();
    void slot_EnableaiMeasuretemp();
    void slot_EnableCrosscursor(bool on);
    void slot_CheckExeConfig();
    void slot_RestoreConfig();
    void slot_CreateConfig();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupForm();
    void buildMenuBarAndToolBar();
    QToolButton *addToolButton(const QString &name, const QString &toolTip);
    bool mainWindowEnlarged() const;

    Ui::WidgetTitle *m_ui = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QWidget *m_layoutWidget = nullptr;
    QLabel *m_labelCompanyLogo = nullptr;
    QLabel *m_labelSoftName = nullptr;
    QWidget *m_mainMenuBarContainer = nullptr;
    QLabel *m_labelCompanyName = nullptr;
    QLabel *m_labelAdmin = nullptr;
    QSpecialLabel *m_labelNetWork = nullptr;
    QSpecialLabel *m_labelCPU = nullptr;
    QSpecialLabel *m_labelRAM = nullptr;
    QLabel *m_labelTime = nullptr;
    QWidget *m_toolbarContainer = nullptr;

    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QActionGroup *m_sizeGroup = nullptr;
    QActionGroup *m_maxGroup = nullptr;
    QActionGroup *m_zoomGroup = nullptr;
    SnapshotActions m_snapshot;
    QAction *m_actRestoreSnapshot = nullptr;
    QAction *m_actSaveSnapshot = nullptr;
    QAction *m_actRemember = nullptr;
    QToolButton *m_btnLock = nullptr;
    QToolButton *m_btnMin = nullptr;
    QToolButton *m_btnMax = nullptr;
    QToolButton *m_btnClose = nullptr;
    QTimer *m_clock = nullptr;
};
