/*
 * Lets the user draw polygons over a camera picture that a timer keeps fresh, and passes them to
 * the session. Binding a tile loads its existing markers into the drawing view and starts the
 * timer; the session has to be set before that, because markers are loaded only during the first
 * binding. Saving hands over the vertices in view pixels together with the view's size, then asks
 * the session to save its configuration.
 */
#include "DialogChannelMt.h"

#include "CameraCommands.h"
#include "CameraSession.h"
#include "CDrawPoly.h"
#include "CDrawView.h"
#include "FramelessHelper.h"
#include "OpenglWidgetEx.h"
#include "MeasurementReader.h"
#include "SessionSettings.h"
#include "ui_DialogChannelMt.h"

#include <QDebug>
#include <QTimer>

namespace {
// Shared by the five text buttons; the resource paths hold non-ASCII characters, so the text is
// read as UTF-8.
const char *const kButtonStyle =
    "QPushButton{color:white;font-family: \"Microsoft YaHei\";border-image:url(:/Image/res/系统配置/Button_normal.png)}"
    "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png)}"
    "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png)}"
    "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png)}";
}

DialogChannelMt::DialogChannelMt(QWidget *parent) : QDialog(parent), ui(new Ui::DialogChannelMt)
{
    ui->setupUi(this);
    // The window has no system frame, so the helper below is set up with a 28-pixel title height,
    // movable but of fixed size.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto *helper = new FramelessHelper(this);
    helper->activateOn(this);
    helper->setTitleHeight(28);
    helper->setMovable(true);
    helper->setResizable(false);
    // A child of the dialog, so Qt deletes it along with the dialog; it stays idle until a tile is
    // bound.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &DialogChannelMt::timerDone);

    ui->_widgetTopContainer->setStyleSheet(
        QString::fromUtf8("QWidget#_widgetTopContainer{border-image:url(:/Image/res/系统配置/顶部导航栏.png)}"));
    ui->_labelTitle->setStyleSheet("color:white;font: 11pt \"Microsoft YaHei\";");
    ui->_widgetContainerInput->setStyleSheet("QWidget#_widgetContainerInput{background-color:rgb(49,49,49)}");
    ui->_widgetBottomContainer->setStyleSheet("QWidget#_widgetBottomContainer{background-color:rgb(80,80,80)}");
    for (QPushButton *b : {ui->_btnSave, ui->_btnNo, ui->_btnSelect, ui->_btnAddPoly, ui->_btnDeleteAll})
        b->setStyleSheet(QString::fromUtf8(kButtonStyle));
    ui->_btnClose->setStyleSheet(QString::fromUtf8(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png)}"));
    ui->_labelTip->setStyleSheet("color:white;");
    // Besides emptying the view, this ends any drag mode left over in the shared tools.
    ui->_widgetDrawArea->DeleteAllObjects();

    ui->_labelTitle->setText("ROI");
    ui->_btnSelect->setText("Select");
    ui->_btnAddPoly->setText("Add Polygon");
    ui->_labelTip->setText("Tip: the polygon has a maximum of 10 points, double-click to complete the drawing");
    ui->_btnDeleteAll->setText("Delete All");
    ui->_btnSave->setText("Save");
    ui->_btnNo->setText("Exit");
}

DialogChannelMt::~DialogChannelMt() { delete ui; }

CDrawView *DialogChannelMt::drawView() const { return ui->_widgetDrawArea; }

void DialogChannelMt::SetImage(const QImage &image)
{
    ui->_widgetDrawArea->SetBackgroundImage(image);
    ui->_widgetDrawArea->update();
}

void DialogChannelMt::SetVideoTile(OpenglWidgetEx *tile)
{
    // Only the first call counts, even one with a null tile, so markers are not loaded twice over
    // the user's drawing.
    if (m_tileBound)
        return;
    m_tileBound = true;
    m_tile = tile;
    if (tile && m_session) {
        // Zeroed records have valid equal to 0, which LoadMarkerPolygons skips.
        MT_POLYGON records[kMarkerBuffer] = {};
        int count = tile->GetMarkers(records, kMarkerBuffer);
        // A tile holding more records than the buffer copies none; load none either.
        if (count > kMarkerBuffer)
            count = 0;
        // If the size stays at 0, LoadMarkerPolygons returns without adding anything.
        int w = 0, h = 0;
        m_session->measurements().imageSize(w, h);
        ui->_widgetDrawArea->LoadMarkerPolygons(records, count, QSize(w, h));
        ui->_widgetDrawArea->update();
    }
    // Runs even without a tile or session; timerDone returns early when there is no tile.
    m_timer->start(m_timing.refresh);
}

void DialogChannelMt::timerDone()
{
    if (!m_tile)
        return;
    QImage picture;
    // A tile without a picture yet keeps the previous background.
    if (!m_tile->GetImage(picture) || picture.isNull())
        return;
    m_image = picture;
    // Only the background changes, so polygons being drawn are untouched by a refresh.
    ui->_widgetDrawArea->SetBackgroundImage(m_image);
    ui->_widgetDrawArea->update();
}

void DialogChannelMt::on__btnSelect_clicked() { ui->_widgetDrawArea->OnDrawSelect(); }

void DialogChannelMt::on__btnAddPoly_clicked() { ui->_widgetDrawArea->OnDrawPolygon(); }

void DialogChannelMt::on__btnDeleteAll_clicked()
{
    ui->_widgetDrawArea->DeleteAllObjects();
    // The session's polygons are cleared at once, without waiting for Save.
    if (m_session)
        m_session->settings().clearLimitPolygons();
}

void DialogChannelMt::on__btnSave_clicked()
{
    if (!m_session)
        return;
    CDrawView *view = ui->_widgetDrawArea;
    QList<QVector<QPoint>> objects;
    for (CDrawObj *object : view->m_drawObjects) {
        auto *poly = qobject_cast<CDrawPoly *>(object);
        // An object that is not a polygon adds an empty entry, so list positions still match the
        // view's objects.
        objects.append(poly ? poly->vertices() : QVector<QPoint>());
    }
    // The vertices are in view pixels, so the view's size goes along to give them a scale.
    m_session->settings().sendLimitPolygons(objects, view->width(), view->height());
    m_session->commands().saveConfig();
}

// Closing a visible QDialog rejects it, so finished reports 0 even when the user has saved before.
void DialogChannelMt::on__btnClose_clicked() { close(); }

void DialogChannelMt::on__btnNo_clicked()
{
    qDebug() << ui->_widgetContainerInput->size();
    // Leaves without saving: polygons drawn since the last Save are not sent.
    close();
}
