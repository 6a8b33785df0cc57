#pragma once

#include <QWidget>

#include <functional>

struct LiveViewServices;
class WidgetHistogram;
class widgetTwoHandles;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class PyranoThread;
class RtpDecodeh264;
class VideoWindowController;
class WidgetOnlinePreview_videoPlayerContainer;

namespace Ui {
class WidgetOnlinePreview_singleVideo;
}

// One window of the video grid: the video frame with its title bar, its palette ruler and the
// histogram strip whose handles choose the palette's temperature span.
class WidgetOnlinePreview_singleVideo : public QWidget
{
    Q_OBJECT
public:
    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview_singleVideo(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview_singleVideo() override;

    // For the grid.
    void SetWindowIndex(int index);
    int GetWindowIndex() const { return m_windowIndex; }
    WidgetOnlinePreview_videoPlayerContainer *GetContainer() const { return m_videoPad; }
    VideoWindowController *controller() const;
    void SetActive(bool on);
    void SetTvWallMode(bool on);
    void UpdateRulerVisibility(bool measured);
    void SetRecordButtonVisible(bool on);
    void SetRtpLocalPort(int port);
    RtpDecodeh264 *GetDecoder() const;
    void SetPairedDecoder(RtpDecodeh264 *decoder);
    void SetTileMapPos(float a1, float b1, float a2, float b2, bool enable);
    void SetTileFrameBuffering(bool on);

    // For the live-view controller.
    void SetVideoTitle(const QString &ip);
    void SetHistoryIp(const QString &ip);
    QString historyIp() const { return m_historyIp; }

    // State, for the controller and tests.
    bool isAutomaticRange() const { return m_automatic; }
    double lowFraction() const { return m_lo; }
    double highFraction() const { return m_hi; }
    float barMaximum() const { return m_barMax; }
    float barMinimum() const { return m_barMin; }
    int paletteIndex() const { return m_palette; }
    QString titleText() const;

    // The clock of the manual-range limiter, in ms; tests replace it.
    static std::function<qint64()> &clock();
    // Manual ranges leave at most once in this many ms; the last one always leaves.
    static constexpr int ManualRangeIntervalMs = 100;

signals:
    void signalSetAgcModeAndHistMaxMinTemper(int mode, float high, float low);
    void signalEnableScheduledRecording(bool on);

public slots:
    void LeftHandleWillMoveTo(int x);
    void CenterHandleWillMoveTo(int x);
    void RightHandleWillMoveTo(int x);
    void EndMove(int type);
    void HistogramWidgetResize(QSize oldSize, QSize newSize);
    void slotAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void slotImgMaxMinTemper(float max, float min);
    // The camera's data stopped: its image range is no longer shown.
    void slot_MtDataLost();
    void slot_UpdateStallValue(float low, float high);
    void on__btnAutoAdjustRuler_clicked();
    void SetStallRange(float max, float min);
    void slotUpdateRulerIndex(int index);
    void on__btnRecording_clicked();
    void slot_ClearVideoInfo();
    void DirectUpdateHandle(float max, float min);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildForm();
    void placeHandles();
    void readFractions();
    void attachSideHandles();
    void updateAutoButton();
    void sendManualRange();
    void flushManualRange();
    float lowTemperature() const;
    float highTemperature() const;
    void setHandleTips(float low, float high);

    Ui::WidgetOnlinePreview_singleVideo *ui;
    int m_windowIndex = 0;
    int m_palette = 1;
    QString m_historyIp;
    double m_lo = 0.1;
    double m_hi = 0.7;
    float m_barMax = 150.0f;
    float m_barMin = -20.0f;
    bool m_automatic = true;

    // Manual range limiter.
    qint64 m_lastRangeSent = 0;
    bool m_rangeSentOnce = false;
    float m_pendingHigh = 0.0f;
    float m_pendingLow = 0.0f;
    QTimer *m_rangeTimer = nullptr;

    // Short names for the form's widgets.
    QVBoxLayout *m_layoutMain = nullptr;
    QWidget *m_widgetTitleBar = nullptr;
    QLabel *m_labelTip = nullptr;
    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnRecording = nullptr;
    WidgetOnlinePreview_videoPlayerContainer *m_videoPad = nullptr;
    QWidget *m_widgetRuler = nullptr;
    QLineEdit *m_upTemp = nullptr;
    QLineEdit *m_downTemp = nullptr;
    QFrame *m_lineUp = nullptr;
    QFrame *m_lineDown = nullptr;
    QLabel *m_labelRulerImage = nullptr;
    QWidget *m_widgetSlideHistogram = nullptr;
    WidgetHistogram *m_histogram = nullptr;
    widgetTwoHandles *m_handleLeft = nullptr;
    widgetTwoHandles *m_handleCenter = nullptr;
    widgetTwoHandles *m_handleRight = nullptr;
    QPushButton *m_btnAuto = nullptr;
};
