#include "WidgetEditImage.h"

#include "ui_WidgetEditImage.h"

#include "EditImageGraphicsItem.h"
#include "JpgPlusImg.h"
#include "TempUnits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QWidgetAction>

namespace {
constexpr int kStillInterval = 700;

// The main window of the program, when one is shown.
QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Dialog") && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

WidgetEditImage::WidgetEditImage(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::WidgetEditImage)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_mode = 0;
    if (QWidget *main = mainWindow()) {
        move(main->mapToGlobal(QPoint(30, 30)));
        resize(main->width() - 60, main->height() - 60);
    }
    m_scene.SetEditDialog(this);
    m_scene.CreateContextMenu(this);
    m_ui->_graphicsView->setScene(&m_scene);
    connect(&m_zoom, &WidgetZoom::signal_zoomIn, &m_scene, &EditImageGraphicsScene::slot_zoomIn);
    connect(&m_zoom, &WidgetZoom::signal_zoomOut, &m_scene, &EditImageGraphicsScene::slot_zoomOut);
    connect(&m_rotate, &WidgetRotate::signal_rotateLeft, &m_scene, &EditImageGraphicsScene::slot_rotateLeft);
    connect(&m_rotate, &WidgetRotate::signal_rotateRight, &m_scene, &EditImageGraphicsScene::slot_rotateRight);

    m_ui->_btnToolSelect->setToolTip(tr("Select Marker"));
    m_ui->_btnToolDrawPoint->setToolTip(tr("Draw Point Marker"));
    m_ui->_btnToolDrawCircle->setToolTip(tr("Draw Ellipse Marker"));
    m_ui->_btnToolDrawLine->setToolTip(tr("Add line measure"));
    m_ui->_btnToolDrawRect->setToolTip(tr("Add region measure"));
    m_ui->_btnRotate->setToolTip(tr("Rotate image"));
    m_ui->_btnSelectPalettes->setToolTip(tr("Choose palette"));
    m_ui->_btnAutoAdjustRegion->setToolTip(tr("Auto adjust region"));
    m_ui->_btnInfraredImagingSettings->setToolTip(tr("Configure. image information"));
    m_ui->_btnZoom->setToolTip(tr("Zoom in and out"));
    m_ui->_btnRestore->setToolTip(tr("Restore"));
    m_ui->_btnMax->setToolTip(tr("Maximize"));
    m_ui->_btnClose->setToolTip(tr("Close"));

    QTableWidget *results = m_ui->_tableWidgetMeasuring;
    results->setColumnCount(2);
    results->horizontalHeader()->hide();
    results->verticalHeader()->hide();
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->setSelectionMode(QAbstractItemView::NoSelection);
    results->horizontalHeader()->setStretchLastSection(true);
    results->verticalHeader()->setDefaultSectionSize(22);
    results->setColumnWidth(0, 150);
    results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->_textEditRemarks->setMaximumHeight(70);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WidgetEditImage::slot_updateMt);
    m_frameInterval = 100;
    m_saved = false;

    setStyleSheet(QStringLiteral(
        "QDialog#WidgetEditImage{background-color:rgb(30,30,30);}"
        "QWidget#_widgetContainerTop,QWidget#_widgetContainerBottom{background-color:rgb(38,38,38);}"
        "QWidget#_widgetLeftToolbar,QWidget#_widgetRightProsBar{background-color:rgb(49,49,49);}"
        "QLabel#_labelTitle,QLabel#_labelTitleBottom,QLabel#_labelMeasuringUnit{color:white;}"
        "QLabel#_labelMeasuring,QLabel#_labelRemarks{color:rgb(200,200,200);}"
        "QTableWidget{color:white;background-color:rgb(49,49,49);gridline-color:rgb(111,111,111);}"
        "QTextEdit#_textEditRemarks{color:white;background-color:black;}"
        "QPushButton#_btnSave,QPushButton#_btnSaveAndClose,QPushButton#_btnCancel{color:white;"
        "background:transparent;border:1px solid rgb(90,90,90);}"
        "QPushButton#_btnSave:hover,QPushButton#_btnSaveAndClose:hover,QPushButton#_btnCancel:hover{"
        "background-color:rgb(70,70,70);}"
        "QWidget#_widgetLeftToolbar QPushButton{color:white;background-color:rgb(60,60,60);border:none;}"
        "QWidget#_widgetLeftToolbar QPushButton:checked{background-color:rgb(0,120,215);}"
        "QWidget#_widgetContainerTop QPushButton,QWidget#_widgetContainerBottom QPushButton#_btnPrevious,"
        "QWidget#_widgetContainerBottom QPushButton#_btnNext{color:white;background-color:rgb(60,60,60);border:none;}"));

    m_ui->_btnToolDrawCircle->hide();
    m_ui->_labelPro_Image->hide();
    m_ui->_btnAutoAdjustRegion->hide();
    m_ui->_btnZoom->hide();
    m_ui->_btnInfraredImagingSettings->hide();
    m_ui->_btnSave->hide();
    m_ui->_btnRestore->hide();
    m_ui->_btnMin->hide();
    m_ui->_btnSave->setText(tr("Save"));
    m_ui->_btnSaveAndClose->setText(tr("Save and close"));
    m_ui->_btnCancel->setText(tr("Cancel"));
}

WidgetEditImage::~WidgetEditImage()
{
    if (m_timer->isActive())
        m_timer->stop();
    delete m_ui;
}

int WidgetEditImage::openFile(const QString &path)
{
    WidgetEditImage dialog;
    dialog.SetFileModeBySuffix(path);
    dialog.SetFileList({path}, 0);
    return dialog.exec();
}

void WidgetEditImage::SetFileModeBySuffix(const QString &path)
{
    // The suffix is compared exactly: an upper-case "JPG" leaves the mode as it was.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("ir2"))
        SetFileMode(0);
    else if (suffix == QLatin1String("seq") || suffix == QLatin1String("ir3"))
        m_mode = 1; // sequence playback comes with its own panel
}

void WidgetEditImage::SetFileMode(int mode)
{
    m_mode = mode;
    if (mode == 0) {
        m_ui->_widgetVideoToolBar->hide();
        m_timer->start(kStillInterval);
    } else if (mode == 2) {
        m_timer->start(kStillInterval);
    }
}

void WidgetEditImage::SetFileList(const std::vector<QString> &paths, unsigned index)
{
    if (paths.size() == 1) {
        m_ui->_btnPrevious->hide();
        m_ui->_btnNext->hide();
        m_ui->_labelTitleBottom->hide();
    }
    if (index >= paths.size())
        return;
    m_ui->_labelTitle->setText(QFileInfo(paths[index]).fileName());
    m_scene.LoadFile(paths[index]);
    m_ui->_labelTitleBottom->setText(QStringLiteral("%1/%2").arg(index + 1).arg(paths.size()));
    m_files = paths;
    m_index = index;
    if (JpgPlusImg *image = m_scene.GetJpgPlusImg())
        m_ui->_labelMeasuringUnit->setText(TempUnitSymbol(image->GetTempUnit()));
}

void WidgetEditImage::SetJpgPlusImg(const JpgPlusImg *image)
{
    m_files.clear();
    m_index = 0;
    m_ui->_labelTitle->clear();
    m_ui->_labelTitleBottom->setText(QStringLiteral("1/1"));
    if (image)
        m_scene.SetJpgPlusImg(*image);
}

JpgPlusImg *WidgetEditImage::GetJpgPlusImg() const
{
    return m_scene.GetJpgPlusImg();
}

QString WidgetEditImage::RemarkText() const
{
    return m_remark;
}

QString WidgetEditImage::InfoPairsText() const
{
    return m_infoPairs;
}

void WidgetEditImage::ShowImageData(const JpgPlusImg *image)
{
    m_remark = image ? image->GetNote() : QString();
    m_infoPairs = image ? image->GetInfoPairs() : QString();
    m_ui->_textEditRemarks->setPlainText(m_remark);
}

void WidgetEditImage::slot_updateMt()
{
    if (m_mode == 0 || m_mode == 2) {
        m_scene.GatherMtObjects(m_pointInfo, m_lineInfo, m_rectInfo);
        UpdateResultTable();
    }
}

void WidgetEditImage::UpdateResultTable()
{
    QTableWidget *t = m_ui->_tableWidgetMeasuring;
    const int rows = m_pointInfo.size();
    if (rows < 1) {
        t->hide();
        m_ui->_widgetTitleMeasuring->hide();
        return;
    }
    t->show();
    m_ui->_widgetTitleMeasuring->show();
    t->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const PointInfo &p = m_pointInfo[i];
        t->setItem(i, 0, new QTableWidgetItem(QStringLiteral("Sp%1").arg(p.index + 1)));
        t->setItem(i, 1, new QTableWidgetItem(QString::number(double(CelsiusToUnit(p.spot.Temper, GetTempUnit())), 'f', 1)));
    }
    t->setFixedHeight(22 * rows + 2);
}

void WidgetEditImage::ShowFileAt()
{
    if (m_index >= m_files.size())
        return;
    const QString path = m_files[m_index];
    if (!QFileInfo::exists(path))
        return;
    SetFileModeBySuffix(path);
    m_ui->_labelTitle->setText(QFileInfo(path).fileName());
    m_scene.LoadFile(path);
    m_ui->_labelTitleBottom->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(m_files.size()));
    m_scene.RelayoutItems();
}

void WidgetEditImage::on__btnNext_clicked()
{
    if (m_index + 1 < m_files.size()) {
        ++m_index;
        ShowFileAt();
    }
}

void WidgetEditImage::on__btnPrevious_clicked()
{
    if (m_index > 0 && !m_files.empty()) {
        --m_index;
        ShowFileAt();
    }
}

void WidgetEditImage::checkTool(QWidget *button)
{
    for (QPushButton *b : {m_ui->_btnToolSelect, m_ui->_btnToolDrawPoint, m_ui->_btnToolDrawLine, m_ui->_btnToolDrawRect})
        b->setChecked(b == button);
}

void WidgetEditImage::on__btnToolSelect_clicked()
{
    m_scene.SetDrawMode(0);
    checkTool(m_ui->_btnToolSelect);
}

void WidgetEditImage::on__btnToolDrawPoint_clicked()
{
    m_scene.SetDrawMode(1);
    checkTool(m_ui->_btnToolDrawPoint);
}

void WidgetEditImage::on__btnToolDrawLine_clicked()
{
    m_scene.SetDrawMode(2);
    checkTool(m_ui->_btnToolDrawLine);
}

void WidgetEditImage::on__btnToolDrawRect_clicked()
{
    m_scene.SetDrawMode(3);
    checkTool(m_ui->_btnToolDrawRect);
}

void WidgetEditImage::on__btnToolDrawCircle_clicked()
{
    m_scene.SetDrawMode(4);
}

void WidgetEditImage::on__btnRotate_clicked()
{
    if (!m_rotateMenu) {
        m_rotateMenu = new QMenu(this);
        m_rotateMenu->setStyleSheet(QStringLiteral("QMenu{background-color:rgb(128,128,128)}"));
        auto *action = new QWidgetAction(m_rotateMenu);
        action->setDefaultWidget(&m_rotate);
        m_rotateMenu->addAction(action);
        m_rotateMenu->resize(m_rotate.size());
        // The menu must not delete the dialog's own member.
        connect(m_rotateMenu, &QObject::destroyed, this, [this] { m_rotate.setParent(nullptr); });
    }
    QPushButton *b = m_ui->_btnRotate;
    m_rotateMenu->popup(b->mapToGlobal(QPoint(b->width() - 1, 0)) + QPoint(15, 0));
}

void WidgetEditImage::on__btnZoom_clicked()
{
    if (!m_zoomMenu) {
        m_zoomMenu = new QMenu(this);
        m_zoomMenu->setStyleSheet(QStringLiteral("QMenu{background-color:rgb(128,128,128)}"));
        auto *action = new QWidgetAction(m_zoomMenu);
        action->setDefaultWidget(&m_zoom);
        m_zoomMenu->addAction(action);
        connect(m_zoomMenu, &QObject::destroyed, this, [this] { m_zoom.setParent(nullptr); });
    }
    QPushButton *b = m_ui->_btnZoom;
    m_zoomMenu->popup(b->mapToGlobal(QPoint(b->width() - 1, 0)) + QPoint(15, 0));
}

void WidgetEditImage::on__btnMin_clicked()
{
    showMinimized();
}

void WidgetEditImage::on__btnRestore_clicked()
{
    showNormal();
    m_ui->_btnMax->show();
    m_ui->_btnRestore->hide();
}

void WidgetEditImage::on__btnMax_clicked()
{
    showMaximized();
    m_ui->_btnMax->hide();
    m_ui->_btnRestore->show();
}

void WidgetEditImage::save()
{
    // "Saved" only once the file was really written (or the in-memory picture updated).
    const bool inMemory = m_files.empty();
    // Only the file shown is written: a list entry the picture item could not read (a
    // video reached by Next) leaves the previous picture on screen but must not receive it.
    if (!inMemory && (m_index >= m_files.size() || !m_scene.GetImageItem()
                      || m_scene.GetImageItem()->filePath() != m_files[m_index]))
        return;
    const bool written = m_scene.SaveToFile(m_mode);
    if (written || (inMemory && m_scene.GetImageItem() && m_scene.GetImageItem()->isRadiometric()))
        m_saved = true;
}

void WidgetEditImage::on__btnSave_clicked()
{
    save();
}

void WidgetEditImage::on__btnSaveAndClose_clicked()
{
    if (m_timer->isActive())
        m_timer->stop();
    save();
    closePath();
}

void WidgetEditImage::closePath()
{
    if (m_timer->isActive())
        m_timer->stop();
    if (m_saved)
        accept();
    close();
}

void WidgetEditImage::on__btnClose_clicked()
{
    closePath();
}

void WidgetEditImage::on__btnCancel_clicked()
{
    closePath();
}

void WidgetEditImage::mousePressEvent(QMouseEvent *event)
{
    const QRect bar(0, 0, m_ui->_widgetContainerTop->width(), m_ui->_widgetContainerTop->height());
    if (event->button() == Qt::LeftButton && bar.contains(event->pos())) {
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    }
    QDialog::mousePressEvent(event);
}

void WidgetEditImage::mouseMoveEvent(QMouseEvent *event)
{
    const QRect bar(0, 0, m_ui->_widgetContainerTop->width(), m_ui->_widgetContainerTop->height());
    if ((event->buttons() & Qt::LeftButton) && bar.contains(event->pos())) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
    QDialog::mouseMoveEvent(event);
}

void WidgetEditImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QDialog::mouseDoubleClickEvent(event);
    if (event->pos().y() < 28) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    }
}

void WidgetEditImage::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}

void WidgetEditImage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
