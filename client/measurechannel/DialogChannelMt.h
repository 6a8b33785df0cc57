/*
 * Holds what a polygon-drawing dialog needs between events: the session, a video tile, an image
 * and a timer. Callers supply the first three through the setters, and the button slots and
 * timerDone then work on that shared state.
 */
#pragma once
// Draws measurement-channel polygons over a camera's live picture and sends them to the
// camera as limit polygons.
#include <QDialog>
#include <QImage>
#include <QPointer>

#include <chrono>

namespace Ui {
class DialogChannelMt;
}
class CDrawView;
class OpenglWidgetEx;
class CameraSession;
class QTimer;

struct DialogChannelMtTiming
{
    // Used as a timer interval, 40 ms gives 25 ticks a second.
    std::chrono::milliseconds refresh{40};
};

class DialogChannelMt : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMarkerBuffer = 10;
    explicit DialogChannelMt(QWidget *parent = nullptr);
    ~DialogChannelMt() override;

    void SetPyranoThread(CameraSession *session) { m_session = session; }
    void SetImage(const QImage &image);
    void SetVideoTile(OpenglWidgetEx *tile);

    CDrawView *drawView() const;
    const DialogChannelMtTiming &timing() const { return m_timing; }
    QTimer *refreshTimer() const { return m_timer; }

private slots:
    // The slot names follow Qt's on_object_signal pattern for automatic connection, so the double
    // underscore belongs to a widget named _btnSelect. Renaming one side alone breaks such a link
    // without a compile error.
    void on__btnSelect_clicked();
    void on__btnAddPoly_clicked();
    void on__btnDeleteAll_clicked();
    void on__btnSave_clicked();
    void on__btnClose_clicked();
    void on__btnNo_clicked();
    void timerDone();

private:
    Ui::DialogChannelMt *ui;
    CameraSession *m_session = nullptr;
    // Becomes null by itself when the tile is destroyed elsewhere, which the plain m_session
    // pointer does not do.
    QPointer<OpenglWidgetEx> m_tile;
    bool m_tileBound = false;
    QTimer *m_timer = nullptr;
    QImage m_image;
    DialogChannelMtTiming m_timing;
};
