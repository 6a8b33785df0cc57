/*
 * Arranges four video windows in a switchable grid, keeps track of the active cell and passes
 * page-wide commands on to the windows. The windows are created once, in the constructor; a layout
 * change only rebuilds the grid around the same objects. The active cell is stored as a row and a
 * column, from which activeIndex() derives the window, and activeVideoChanged tells listeners to
 * look again. Clicks come from this widget or from the overlays on the tiles, and both routes end
 * in selectCellAt() and toggleMaximised(). Two timers drive periodic capture and autofocus between
 * StartCollectTemper() and StopCollectTemper().
 */
#include "WidgetOnlinePreview_multiVideo.h"

#include "LiveViewServices.h"
#include "ProgramSettings.h"
#include "VideoWindowController.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WidgetOnlinePreview_videoPlayer.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"
#include "ui_WidgetOnlinePreview_multiVideo.h"

#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

std::function<QPoint()> &WidgetOnlinePreview_multiVideo::cursorPosition()
{
    // The hook lives in a function-local static, so it is made on first use, and assigning through
    // the returned reference changes it for the whole process.
    static std::function<QPoint()> hook = [] { return QCursor::pos(); };
    return hook;
}

WidgetOnlinePreview_multiVideo::WidgetOnlinePreview_multiVideo(QWidget *parent, const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_multiVideo)
{
    // Held before the form and the windows are built, so that the services are in place when those
    // children are created.
    LiveViewServices::holdOn(this, services);
    // The form also connects slots by name; the four windows are made in code below.
    ui->setupUi(this);

    // The windows must exist before SetGridLayout() places them, and a layout must be set before
    // the highlight can turn row and column into an index.
    CreateVideoWindows();
    setAutoFillBackground(true);
    SetGridLayout(5);
    UpdateActiveHighlight();

    m_captureTimer = new QTimer(this);
    m_autoFocusTimer = new QTimer(this);
    connect(m_captureTimer, &QTimer::timeout, this, &WidgetOnlinePreview_multiVideo::timerDone_Screenshot);
    connect(m_autoFocusTimer, &QTimer::timeout, this, &WidgetOnlinePreview_multiVideo::timerDone_AutoFocus);
}

WidgetOnlinePreview_multiVideo::~WidgetOnlinePreview_multiVideo()
{
    // Stops the timers while this object is still whole; the timers, windows and empty cells are
    // children, which Qt deletes later in the QWidget destructor.
    StopCollectTemper();
    delete ui;
}

void WidgetOnlinePreview_multiVideo::CreateVideoWindows()
{
    // With -1, BuildGridLayout() returns at once, so no grid exists until SetGridLayout() names a
    // layout.
    m_layout = -1;
    m_activeColumn = 0;
    m_activeRow = 0;
    emit activeVideoChanged();
    m_maximised = false;
    for (int i = 0; i < WindowCount; ++i) {
        auto *w = new WidgetOnlinePreview_singleVideo(this);
        w->hide();
        w->SetWindowIndex(i);
        // Steps of two give windows 0 to 3 the ports 10000, 10002, 10004 and 10006, leaving the
        // odd port after each one unused here. SetWindowPorts() keeps the same spacing.
        w->SetRtpLocalPort(10000 + 2 * i);
        WidgetOnlinePreview_GraphicsView *overlay = w->GetContainer()->overlayDialog();
        // Clicks on an overlay come back to the grid as signals without a position, so one pair of
        // slots serves all the windows.
        connect(overlay, &WidgetOnlinePreview_GraphicsView::SpecialMouseClick, this,
                &WidgetOnlinePreview_multiVideo::SpecialMouseClick);
        connect(overlay, &WidgetOnlinePreview_GraphicsView::SpecialMouseDoubleClick, this,
                &WidgetOnlinePreview_multiVideo::SpecialMouseDoubleClick);
        if (VideoWindowController *c = w->controller())
            c->connectHistory(this);
        m_windows.append(w);
    }

    // Each infrared window's camera session also renders into its visible partner's decoder.
    m_windows[0]->SetPairedDecoder(m_windows[1]->GetDecoder());
    // Pairs are fixed by index, 0 with 1 and 2 with 3. Pairing has to wait until the loop is done,
    // because window 1 does not exist yet when window 0 is made.
    m_windows[2]->SetPairedDecoder(m_windows[3]->GetDecoder());
    m_windows[1]->SetTileMapPos(float(s_wnd1a1), float(s_wnd1b1), float(s_wnd1a2), float(s_wnd1b2), s_wnd1Enable);
    m_windows[3]->SetTileMapPos(float(s_wnd3a1), float(s_wnd3b1), float(s_wnd3a2), float(s_wnd3b2), s_wnd3Enable);
    m_windows[1]->SetTileFrameBuffering(true);
    m_windows[3]->SetTileFrameBuffering(true);
    for (int visible : {1, 3}) {
        // The infrared partner sits one index below: 1 gives 0 and 3 gives 2. If either controller
        // is null, the pair is skipped.
        VideoWindowController *v = m_windows[visible]->controller();
        VideoWindowController *ir = m_windows[visible - 1]->controller();
        if (v && ir)
            v->setFaceCameraOption(ir->pyranoThread());
    }
}

void WidgetOnlinePreview_multiVideo::ChangeGridLayout(GridLayoutType layout)
{
    // Choosing the current layout again must not disturb the page: SetGridLayout() would jump back
    // to the first cell and leave the maximised state.
    if (layout == m_layout)
        return;
    SetGridLayout(layout);
}

void WidgetOnlinePreview_multiVideo::SetGridLayout(GridLayoutType layout)
{
    m_activeColumn = 0;
    m_activeRow = 0;
    m_layout = layout;
    // Emitted after row, column and layout are all set, since GetActiveVideo() needs the three
    // together. Listeners run before the windows are shown or hidden and before the new grid is
    // built.
    emit activeVideoChanged();
    m_maximised = false;
    const int cells = GridCellCount(layout);
    // Windows beyond the cell count are hidden, not destroyed; a layout of two cells would show
    // windows 0 and 1 and keep 2 and 3 for later.
    for (int i = 0; i < m_windows.size(); ++i)
        m_windows[i]->setVisible(i < cells);
    BuildGridLayout();
    UpdateActiveHighlight();
}

void WidgetOnlinePreview_multiVideo::BuildGridLayout()
{
    if (m_layout < 0 || m_layout > 6)
        return;
    // A QWidget refuses a second layout, so the old one has to go first. Deleting a layout leaves
    // its widgets alive, as they belong to this widget.
    delete layout();
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    const int columns = GridColumnCount(m_layout);
    const int cells = GridCellCount(m_layout);
    // Layouts with more cells than windows get empty cells; they never address a window.
    while (m_emptyCells.size() < cells - WindowCount) {
        auto *empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("_emptyCell%1").arg(m_emptyCells.size()));
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_emptyCells.append(empty);
    }
    // Empty cells made for a larger layout are kept and hidden for reuse. With four cells or fewer
    // the difference is zero or negative, so none is shown.
    for (int k = 0; k < m_emptyCells.size(); ++k)
        m_emptyCells[k]->setVisible(k < cells - WindowCount);
    // Cells fill row by row. With 9 cells in 3 columns, k = 5 lands in row 1, column 2 and takes
    // empty cell 5 - 4 = 1.
    for (int k = 0; k < cells; ++k) {
        QWidget *w = k < WindowCount ? static_cast<QWidget *>(m_windows[k]) : m_emptyCells[k - WindowCount];
        grid->addWidget(w, k / columns, k % columns);
    }
    // Equal cells, also for rows that hold only empty cells.
    for (int r = 0; r < GridRowCount(m_layout); ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    setLayout(grid);
}

int WidgetOnlinePreview_multiVideo::activeIndex() const
{
    // Inverse of the placement in BuildGridLayout(): with 3 columns, row 1 and column 2 give 3 * 1
    // + 2 = 5. That is past the four windows, so GetActiveVideo() returns null and callers must
    // check for it.
    return GridColumnCount(m_layout) * m_activeRow + m_activeColumn;
}

WidgetOnlinePreview_singleVideo *WidgetOnlinePreview_multiVideo::GetActiveVideo() const
{
    return GetVideo(activeIndex());
}

WidgetOnlinePreview_singleVideo *WidgetOnlinePreview_multiVideo::GetVideo(int index) const
{
    if (index < 0 || index >= m_windows.size())
        return nullptr;
    return m_windows[index];
}

void WidgetOnlinePreview_multiVideo::UpdateActiveHighlight()
{
    // With no active window (an empty cell) no title is marked.
    WidgetOnlinePreview_singleVideo *active = GetActiveVideo();
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->SetActive(active && w == active);
}

// Makes the cell under pos, given in this widget's coordinates, the active one. A point outside
// the cells changes nothing.
void WidgetOnlinePreview_multiVideo::selectCellAt(const QPoint &pos)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    // While maximised the selection is frozen, so activeIndex() still names the window on show
    // when the next double click restores the grid.
    if (m_layout == 0 || m_maximised || !grid)
        return;
    for (int r = 0; r < GridRowCount(m_layout); ++r) {
        for (int c = 0; c < GridColumnCount(m_layout); ++c) {
            if (!grid->cellRect(r, c).contains(pos))
                continue;
            // The signal goes out even when the same cell is clicked again; just the restyling of
            // the title bars is saved.
            const bool changed = c != m_activeColumn || r != m_activeRow;
            m_activeColumn = c;
            m_activeRow = r;
            emit activeVideoChanged();
            if (changed)
                UpdateActiveHighlight();
            return;
        }
    }
}

// Switches between the whole grid and the active window alone by hiding or showing widgets; the
// grid layout itself stays as built.
void WidgetOnlinePreview_multiVideo::toggleMaximised()
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (m_layout == 0 || !grid)
        return;
    const int active = activeIndex();
    // An empty cell has no window to maximise.
    if (!m_maximised && !GetVideo(active))
        return;
    // Limits the loop to windows that are in the grid, so restoring a two-cell layout does not
    // bring up windows 2 and 3.
    const int n = qMin(grid->count(), int(m_windows.size()));
    for (int i = 0; i < n; ++i) {
        if (m_maximised)
            m_windows[i]->show();
        else if (i != active)
            m_windows[i]->hide();
    }
    // m_maximised still holds the old state here: true means the grid is coming back, and with it
    // the empty cells this layout uses.
    for (int k = 0; k < m_emptyCells.size(); ++k)
        m_emptyCells[k]->setVisible(m_maximised && k < GridCellCount(m_layout) - WindowCount);
    m_maximised = !m_maximised;
}

void WidgetOnlinePreview_multiVideo::SpecialMouseClick()
{
    // The first call fetches the hook and the second runs it. The global position must be mapped,
    // as selectCellAt() compares it with cell rectangles of this widget.
    selectCellAt(mapFromGlobal(cursorPosition()()));
}

void WidgetOnlinePreview_multiVideo::SpecialMouseDoubleClick()
{
    toggleMaximised();
}

void WidgetOnlinePreview_multiVideo::mousePressEvent(QMouseEvent *event)
{
    selectCellAt(event->localPos().toPoint());
}

void WidgetOnlinePreview_multiVideo::mouseDoubleClickEvent(QMouseEvent *)
{
    // Qt delivers a press before the double click, so mousePressEvent() has already made the
    // clicked cell active.
    toggleMaximised();
}

void WidgetOnlinePreview_multiVideo::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void WidgetOnlinePreview_multiVideo::StartCollectTemper(const CollectTemperParams &params)
{
    m_collect = params;
    m_captureFolder = params.captureFolder;
    // Timers start for stopFlag 0 alone; other values just store the parameters. Starting a
    // running timer restarts it with the new period, and the first shot comes after one full
    // period.
    if (params.stopFlag == 0) {
        m_captureTimer->start(params.capturePeriodMs);
        m_autoFocusTimer->start(params.autoFocusPeriodMs);
    }
    qInfo().noquote() << QStringLiteral("Reruvere-VID: StartCollectTemper---") << params.stopFlag;
}

void WidgetOnlinePreview_multiVideo::StopCollectTemper()
{
    // The null check matters because the timers are created last in the constructor; calling this
    // with nothing running is harmless and logs nothing.
    if (m_captureTimer && m_captureTimer->isActive()) {
        m_captureTimer->stop();
        qInfo().noquote() << QStringLiteral("Reruvere-VID: StopCollectTemper---  _timerScreenshot ")
                          << m_collect.stopFlag;
    }
    if (m_autoFocusTimer && m_autoFocusTimer->isActive()) {
        m_autoFocusTimer->stop();
        qInfo().noquote() << QStringLiteral("Reruvere-VID: StopCollectTemper--- _timerAutoFocus") << m_collect.stopFlag;
    }
}

void WidgetOnlinePreview_multiVideo::timerDone_Screenshot()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->slot_GetRawFrame(m_captureFolder);
}

void WidgetOnlinePreview_multiVideo::timerDone_AutoFocus()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->slot_AutoFocus();
}

void WidgetOnlinePreview_multiVideo::SetTvWallMode(bool on)
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->SetTvWallMode(on);
}

void WidgetOnlinePreview_multiVideo::SetDrawMode(int tool)
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->overlayDialog()->setDrawMode(tool);
}

void WidgetOnlinePreview_multiVideo::PlaceOverlays()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->videoPlayer()->placeOverlay();
}

void WidgetOnlinePreview_multiVideo::ShowOverlays()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->videoPlayer()->ShowDrawWidget();
}

void WidgetOnlinePreview_multiVideo::CloseOverlays()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->overlayDialog()->close();
}

void WidgetOnlinePreview_multiVideo::SetOverlaysTopMost(bool)
{
    // The overlays are children stacked over their tiles: the top of their siblings either way.
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->overlayDialog()->raise();
}

void WidgetOnlinePreview_multiVideo::SetAutoSaveDataFlow(bool on)
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->AutoSaveDataFlow(on);
}

void WidgetOnlinePreview_multiVideo::UpdateMeasureViews()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows) {
        VideoWindowController *c = w->controller();
        // A window without a controller counts as not measured, so its ruler, histogram and
        // markers are hidden too.
        const bool measured = c && c->isDeviceConnected() && c->isMtObjectsChanged();
        w->UpdateRulerVisibility(measured);
        w->GetContainer()->overlayDialog()->setMaxMinMarkersVisible(measured);
    }
}

void WidgetOnlinePreview_multiVideo::UpdateRecordingStates()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows) {
        VideoWindowController *c = w->controller();
        w->GetContainer()->overlayDialog()->setRecordingState(c && c->IsRecording());
    }
}

void WidgetOnlinePreview_multiVideo::SetMeasureConnected(bool connected)
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->GetContainer()->overlayDialog()->setMeasureConnected(connected);
}

void WidgetOnlinePreview_multiVideo::UpdateChannelOsds()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->updateChannelOsd();
}

void WidgetOnlinePreview_multiVideo::PlayImageAlarmSounds()
{
    // One global switch silences all windows before their controllers are asked.
    if (!SoundAlarm)
        return;
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->playImageAlarmSound();
}

void WidgetOnlinePreview_multiVideo::TickWindows()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->tick();
}

void WidgetOnlinePreview_multiVideo::CheckScheduledRecordings()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        if (VideoWindowController *c = w->controller())
            c->checkScheduledRecording();
}

void WidgetOnlinePreview_multiVideo::UpdateRecordButtons()
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows) {
        VideoWindowController *c = w->controller();
        // The button follows the controller's schedule in both directions, and a window without a
        // controller shows none.
        w->SetRecordButtonVisible(c && c->isScheduledRecording());
    }
}

void WidgetOnlinePreview_multiVideo::SetWindowPorts(int base)
{
    for (WidgetOnlinePreview_singleVideo *w : m_windows)
        w->SetRtpLocalPort(base + 2 * w->GetWindowIndex());
}
