/*
 * Runs the picture editor dialog: it loads a still or a sequence into the scene, shows parameters,
 * notes and results in tables, and saves on request. m_mode steers the timer: 0 is a still, 1 a
 * playing sequence, 2 a paused one; each tick gathers results, and in mode 1 reads a frame first.
 * The range ruler keeps its handles as fractions m_low and m_high of the histogram width, mapped
 * linearly onto m_fullMin to m_fullMax. Set the mode before loading a file, because loading reads
 * it. During a save the timer rests and an application event filter holds back input.
 */
#include "WidgetEditImage.h"

#include "ui_WidgetEditImage.h"

#include "EditImageGraphicsItem.h"
#include "EditImageItemLine.h"
#include "EditImageItemRect.h"
#include "EditImageShapeText.h"
#include "EmissivityRange.h"
#include "JpgPlusImg.h"
#include "TableItemValueEdit.h"
#include "PaletteTable.h"
#include "TempUnits.h"
#include "UiTextTable.h"
#include "DlgSaveAs2Report.h"
#include "WidgetHistogram.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHeaderView>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <mutex>

// Stands outside the anonymous namespace because Q_INIT_RESOURCE declares an external function and
// cannot be used inside a namespace.
static void registerEditorArt()
{
    Q_INIT_RESOURCE(ruler_art);
}

namespace {
// Milliseconds between refreshes of the results while no sequence is playing.
constexpr int kStillInterval = 700;

// The main window of the program, when one is shown.
QWidget *mainWindow()
{
    // The window is recognised by its object name. A hidden one does not count, and the
    // constructor then leaves the editor's place and size alone.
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
    // The resource is registered once per process, by whichever editor is made first, and before
    // setupUi creates widgets that might draw from it.
    static std::once_flag art;
    std::call_once(art, registerEditorArt);
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_mode = 0;
    // Leaves a border of 30 pixels on each side: a main window of 1200 x 800 gives an editor of
    // 1140 x 740, moved in by 30 both ways.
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

    m_ui->_btnToolSelect->setToolTip(UiTextTable::text(429));        // "Select Marker"
    m_ui->_btnToolDrawPoint->setToolTip(UiTextTable::text(430));     // "Draw Point Marker"
    m_ui->_btnToolDrawCircle->setToolTip(UiTextTable::text(431));    // "Draw Ellipse Marker"
    m_ui->_btnToolDrawLine->setToolTip(UiTextTable::text(393));      // "Add line measure"
    m_ui->_btnToolDrawRect->setToolTip(UiTextTable::text(392));      // "Add region measure"
    m_ui->_btnRotate->setToolTip(UiTextTable::text(394));            // "Rotate image"
    m_ui->_btnSelectPalettes->setToolTip(UiTextTable::text(395));    // "Choose palette"
    m_ui->_btnAutoAdjustRegion->setToolTip(UiTextTable::text(396));  // "Auto adjust region"
    m_ui->_btnInfraredImagingSettings->setToolTip(UiTextTable::text(400)); // "Configure. image information"
    m_ui->_btnZoom->setToolTip(UiTextTable::text(397));              // "Zoom in and out"
    m_ui->_btnRestore->setToolTip(UiTextTable::text(398));           // "Restore"
    m_ui->_btnMax->setToolTip(UiTextTable::text(399));               // "Maximize"
    m_ui->_btnClose->setToolTip(UiTextTable::text(117));             // "Close"

    InitTables();
    InitNotesTable();

    m_timer = new QTimer(this);
    // Frames come at the chosen rate: a coarse timer would drift 50 fps down by its 5 %.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &WidgetEditImage::slot_updateMt);
    m_frameInterval = 100;
    m_saved = false;

    // Playback bar.
    m_ui->_btnLoopPlay->setToolTip(UiTextTable::text(406));          // "Repeat"
    m_ui->_btnCaptureSeq->setToolTip(UiTextTable::text(401));        // "Screenshot"
    m_ui->_btnPlayLastSeq->setToolTip(UiTextTable::text(404));       // "Previous Frame"
    m_ui->_btnPlaySeq->setToolTip(UiTextTable::text(403));           // "Play"
    m_ui->_btnPauseSeq->setToolTip(UiTextTable::text(402));          // "Pause"
    m_ui->_btnPlayNextSeq->setToolTip(UiTextTable::text(405));       // "Next Frame"
    m_ui->_btnLoopPlay->setText(QStringLiteral("↻"));
    m_ui->_btnCaptureSeq->setText(QStringLiteral("◉"));
    m_ui->_btnPlayLastSeq->setText(QStringLiteral("◀◀"));
    m_ui->_btnPlaySeq->setText(QStringLiteral("▶"));
    m_ui->_btnPauseSeq->setText(QStringLiteral("❚❚"));
    m_ui->_btnPlayNextSeq->setText(QStringLiteral("▶▶"));
    // A sequence starts out playing, so only the pause button is on view. pausePlayback and
    // on__btnPlaySeq_clicked swap the two, and exactly one of them should show.
    m_ui->_btnPlaySeq->hide();
    m_ui->_comboBoxFps->addItems({QStringLiteral("50fps"), QStringLiteral("24fps"), QStringLiteral("20fps"),
                                  QStringLiteral("15fps"), QStringLiteral("10fps"), QStringLiteral("5fps"),
                                  QStringLiteral("1fps")});
    // Index 3 is "15fps", for which on__comboBoxFps_currentIndexChanged works out an interval of
    // 1000 / 15 = 66 ms.
    m_ui->_comboBoxFps->setCurrentIndex(3);

    setStyleSheet(QStringLiteral(
        "QDialog#WidgetEditImage{background-color:rgb(30,30,30);}"
        "QWidget#_widgetContainerTop,QWidget#_widgetContainerBottom{background-color:rgb(38,38,38);}"
        "QWidget#_widgetLeftToolbar,QWidget#_widgetRightProsBar{background-color:rgb(49,49,49);}"
        "QLabel#_labelTitle,QLabel#_labelTitleBottom,QLabel#_labelMeasuringUnit{color:white;}"
        "QLabel#_labelMeasuring,QLabel#_labelRemarks,QLabel#_labelParameter,QLabel#_labelImageInfo,"
        "QLabel#_labelNotes{color:rgb(200,200,200);}"
        "QScrollArea#scrollArea,QWidget#scrollAreaWidgetContents{background-color:rgb(49,49,49);color:white;}"
        "QTableWidget{color:white;background-color:rgb(49,49,49);gridline-color:rgb(111,111,111);"
        "selection-background-color:rgb(128,128,128);}"
        "QTableWidget#_tableWidgetParameter{selection-color:white;}"
        "QTextEdit#_textEditRemarks{color:white;background-color:black;}"
        "QPushButton#_btnSave,QPushButton#_btnSaveAndClose,QPushButton#_btnCancel{color:white;"
        "background:transparent;border:1px solid rgb(90,90,90);}"
        "QPushButton#_btnSave:hover,QPushButton#_btnSaveAndClose:hover,QPushButton#_btnCancel:hover{"
        "background-color:rgb(70,70,70);}"
        "QWidget#_widgetLeftToolbar QPushButton{color:white;background-color:rgb(60,60,60);border:none;}"
        "QWidget#_widgetLeftToolbar QPushButton:checked{background-color:rgb(0,120,215);}"
        "QWidget#_widgetVideoToolBar{background-color:rgb(38,38,38);}"
        "QWidget#_widgetVideoToolBar QPushButton{color:white;background-color:rgb(60,60,60);border:none;}"
        "QWidget#_widgetVideoToolBar QPushButton:checked{background-color:rgb(0,120,215);}"
        "QComboBox#_comboBoxFps{color:white;background-color:rgb(60,60,60);border:none;}"
        "QLabel#_labelCurFrameIndex{color:white;}"
        "QSlider#_horizontalSliderControlFrame::groove:horizontal{height:8px;border:1px solid #808080;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #585858,stop:1 #808080);}"
        "QSlider#_horizontalSliderControlFrame::handle:horizontal{background:white;width:18px;margin:-5px 0;"
        "border:1px solid #5c5c5c;border-radius:3px;}"
        "QWidget#_widgetContainerTop QPushButton,QWidget#_widgetContainerBottom QPushButton#_btnPrevious,"
        "QWidget#_widgetContainerBottom QPushButton#_btnNext{color:white;background-color:rgb(60,60,60);border:none;}"));

    m_ui->_btnToolDrawCircle->hide();
    m_ui->_labelPro_Image->hide();
    m_ui->_btnAutoAdjustRegion->hide();
    m_ui->_btnZoom->hide();
    m_ui->_btnInfraredImagingSettings->hide();
    m_ui->_btnSave->hide();
    // Restore and Max take turns: the click handler of each hides its own button and shows the
    // other.
    m_ui->_btnRestore->hide();
    m_ui->_btnMin->hide();
    buildPaletteMenu();
    // Range ruler: the strip beside the picture and the three-part bar under it.
    m_ui->_lineEditRulerUpTemp->setReadOnly(true);
    m_ui->_lineEditRulerDownTemp->setReadOnly(true);
    const QString edit = QStringLiteral("QLineEdit{background:transparent;color:rgb(255,255,255);border:none;}");
    m_ui->_lineEditRulerUpTemp->setStyleSheet(edit);
    m_ui->_lineEditRulerDownTemp->setStyleSheet(edit);
    const QString marker = QStringLiteral("border-image:url(:/Image/res/视频监控区/线31x2.png);");
    m_ui->_lineUp->setStyleSheet(marker);
    m_ui->_lineDown->setStyleSheet(marker);
    m_ui->_handleLeft->setStyleSheet(
        QStringLiteral("widgetTwoHandles#_handleLeft{border-image:url(:/Image/res/框选按钮/leftNormal3.png)}"));
    m_ui->_handleRight->setStyleSheet(
        QStringLiteral("widgetTwoHandles#_handleRight{border-image:url(:/Image/res/框选按钮/rightNormal3.png)}"));
    m_ui->_widgetHistogram->setStyleSheet(QStringLiteral("WidgetHistogram{background-color:rgb(38,38,38);}"));
    m_ui->_btnAutoAdjustRuler->setText(UiTextTable::text(374));      // "Reset"
    m_ui->_btnAutoAdjustRuler->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;background-color:rgb(60,60,60);border:none;}"
        "QPushButton:hover{background-color:rgb(80,80,80);}"));
    on__btnAutoAdjustRuler_clicked();
    // The default span serves the ruler until ShowImageData or SetStallRange supplies another one.
    m_fullMax = GetDefaultTemperMax();
    m_fullMin = GetDefaultTemperMin();
    m_ui->_handleLeft->setHandleType(HandleLeft);
    m_ui->_handleCenter->setHandleType(HandleCentre);
    m_ui->_handleRight->setHandleType(HandleRight);
    // Direct: each handle reads its corrected target right after announcing it.
    connect(m_ui->_handleLeft, &widgetTwoHandles::WillMoveTo, this, &WidgetEditImage::LeftHandleWillMoveTo,
            Qt::DirectConnection);
    connect(m_ui->_handleCenter, &widgetTwoHandles::WillMoveTo, this, &WidgetEditImage::CenterHandleWillMoveTo,
            Qt::DirectConnection);
    connect(m_ui->_handleRight, &widgetTwoHandles::WillMoveTo, this, &WidgetEditImage::RightHandleWillMoveTo,
            Qt::DirectConnection);
    for (widgetTwoHandles *h : {m_ui->_handleLeft, m_ui->_handleCenter, m_ui->_handleRight})
        connect(h, &widgetTwoHandles::EndMove, this, &WidgetEditImage::EndMove);
    connect(m_ui->_widgetHistogram, &WidgetHistogram::resizeSignal, this, &WidgetEditImage::HistogramWidgetResize);
    connect(m_ui->_widgetHistogram, &WidgetHistogram::signal_SetStallRange, this, &WidgetEditImage::SetStallRange);
    // The starting place is kept as fractions and not pixels, so HistogramWidgetResize can lay the
    // handles out again at whatever width the histogram finally gets.
    m_low = 0.1;
    m_high = 0.7;
    LayoutCentreFromFractions(m_low, m_high);

    m_ui->_labelMeasuring->setText(UiTextTable::text(369)); // "Measure:"
    m_ui->_labelParameter->setText(UiTextTable::text(370)); // "Params:"
    m_ui->_labelImageInfo->setText(UiTextTable::text(371)); // "Image info:"
    m_ui->_labelNotes->setText(UiTextTable::text(372));     // "Text remark snapshot:"
    m_ui->_labelRemarks->setText(UiTextTable::text(373));   // "Remark:"
    m_ui->_labelMeasuringUnit->setText(GetTempUnitSymbol());
    m_ui->_btnSave->setText(UiTextTable::text(65));                  // "Save"
    m_ui->_btnSaveAndClose->setText(UiTextTable::text(368));         // "Save and close"
    m_ui->_btnCancel->setText(UiTextTable::text(36));                // "Cancel"
}

WidgetEditImage::~WidgetEditImage()
{
    // The dialog may go while a save is still running. eventFilter reads m_ui, so the filter is
    // taken off before m_ui is deleted.
    if (m_saving)
        qApp->removeEventFilter(this);
    if (m_timer->isActive())
        m_timer->stop();
    delete m_ui;
}

int WidgetEditImage::openFile(const QString &path, const DlgItemFlagProFactory &itemDialog)
{
    // The order matters: the maker must be there before a shape asks for its dialog, and the mode
    // before SetFileList, which loads the file at once and updates the slider only in mode 1. exec
    // then blocks, and returns Accepted when closePath finds that something was saved.
    WidgetEditImage dialog;
    dialog.scene()->setItemDialogMaker(itemDialog);
    dialog.SetFileModeBySuffix(path);
    dialog.SetFileList({path}, 0);
    return dialog.exec();
}

ImageEditor::Maker WidgetEditImage::pageEditor(const DlgItemFlagProFactory &itemDialog)
{
    // The factory is captured by value, so the maker may outlive the caller's copy. Each call
    // makes a new editor and hands its ownership to the caller.
    return [itemDialog] {
        auto editor = std::make_unique<WidgetEditImage>();
        editor->scene()->setItemDialogMaker(itemDialog);
        return editor;
    };
}

void WidgetEditImage::SetFileModeBySuffix(const QString &path)
{
    // The suffix is compared exactly: an upper-case "JPG" leaves the mode as it was.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Takes the text after the last dot, so "a.b.seq" gives "seq". A path without a dot gives an
    // empty suffix, which matches none of the cases below.
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("ir2"))
        SetFileMode(0);
    else if (suffix == QLatin1String("seq") || suffix == QLatin1String("ir3"))
        SetFileMode(1);
}

// Stores the mode and sets the timer's pace to match: kStillInterval for a still or a pause,
// m_frameInterval for playback. The timer may start before a picture is loaded, since its ticks
// arrive only once control is back in the event loop. Any other number is stored without touching
// the timer.
void WidgetEditImage::SetFileMode(int mode)
{
    m_mode = mode;
    if (mode == 0) {
        m_ui->_widgetVideoToolBar->hide();
        m_timer->start(kStillInterval);
    } else if (mode == 1) {
        StartSeqPlay();
    } else if (mode == 2) {
        m_timer->start(kStillInterval);
    }
}

void WidgetEditImage::SetFileList(const std::vector<QString> &paths, unsigned index)
{
    // With one file there is nothing to step through, so the step buttons and the "1/1" counter
    // are hidden.
    if (paths.size() == 1) {
        m_ui->_btnPrevious->hide();
        m_ui->_btnNext->hide();
        m_ui->_labelTitleBottom->hide();
    }
    // An index beyond the end, which includes any index into an empty list, leaves the current
    // picture, list and position as they are.
    if (index >= paths.size())
        return;
    m_ui->_labelTitle->setText(QFileInfo(paths[index]).fileName());
    m_scene.LoadFile(paths[index]);
    m_ui->_labelTitleBottom->setText(QStringLiteral("%1/%2").arg(index + 1).arg(paths.size()));
    m_files = paths;
    m_index = index;
    if (m_mode == 1)
        UpdateFrameSlider();
    // Results are shown in the display unit, so the caption names it.
    m_ui->_labelMeasuringUnit->setText(GetTempUnitSymbol());
}

void WidgetEditImage::SetJpgPlusImg(const JpgPlusImg *image)
{
    // An empty list marks the picture as held in memory. save then skips its comparison of file
    // paths, and saveEnded judges success by the picture in the scene as well as by the write.
    m_files.clear();
    m_index = 0;
    m_ui->_labelTitle->clear();
    m_ui->_labelTitleBottom->setText(QStringLiteral("1/1"));
    // A null image still clears the titles and the list, but the scene keeps the picture it has.
    if (image)
        m_scene.SetJpgPlusImg(*image);
}

JpgPlusImg *WidgetEditImage::GetJpgPlusImg() const
{
    return m_scene.GetJpgPlusImg();
}

QString WidgetEditImage::RemarkText() const
{
    return m_ui->_textEditRemarks->toPlainText();
}

namespace {
// InfoPairsText joins with this text and SetInfoPairsText splits at it, so notes already stored
// can be read only while it stays the same.
const QString kPairSeparator = QStringLiteral("(^_^)");

// Makes a two-column table without headers, frame or scroll bars. Since it cannot scroll, its
// fixed height has to match its rows at 22 pixels each, 66 for three. Code that changes the row
// count later must set the height again, or rows are cut off.
void setupTable(QTableWidget *t, int rows)
{
    t->setColumnCount(2);
    t->setRowCount(rows);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    t->verticalHeader()->setMinimumSectionSize(22);
    t->setColumnWidth(0, 150);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setFrameShape(QFrame::NoFrame);
    t->setFixedHeight(rows * 22);
}

// Sets the text of the item at (row, column), making the item when there is none.
QTableWidgetItem *setCellText(QTableWidget *t, int row, int column, const QString &text)
{
    QTableWidgetItem *item = t->item(row, column);
    if (item) {
        item->setText(text);
        return item;
    }
    item = new QTableWidgetItem(text);
    // The table owns the item from here on.
    t->setItem(row, column, item);
    return item;
}

QString tempText(float celsius)
{
    return QString::number(double(CelsiusToUnit(celsius, GetTempUnit())), 'f', 1);
}
} // namespace

void WidgetEditImage::InitTables()
{
    QTableWidget *results = m_ui->_tableWidgetMeasuring;
    setupTable(results, 3);
    results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
    results->setSelectionMode(QAbstractItemView::NoSelection);
    // The results and their title stay hidden until UpdateResultTable has at least one row to
    // show.
    results->hide();
    m_ui->_widgetTitleMeasuring->hide();

    QTableWidget *params = m_ui->_tableWidgetParameter;
    setupTable(params, 3);
    // The whole table can be edited; the captions in column 0 are kept out of it by the item flags
    // that ShowImageData gives them.
    params->setEditTriggers(QAbstractItemView::AllEditTriggers);

    QTableWidget *info = m_ui->_tableWidgetImageInfo;
    setupTable(info, 3);
    info->setEditTriggers(QAbstractItemView::NoEditTriggers);
    info->setSelectionBehavior(QAbstractItemView::SelectRows);
    info->setSelectionMode(QAbstractItemView::NoSelection);

    m_ui->_textEditRemarks->setFixedHeight(70);
}

void WidgetEditImage::ShowImageData(const JpgPlusImg *image)
{
    // Filling the parameter table raises cellChanged: those are not the operator's edits.
    m_fillingParams = true;
    // Clears the flag on every way out of the function, including the early return for a picture
    // that cannot be shown. Were it left set, the operator's later edits would be ignored.
    struct Guard
    {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{m_fillingParams};
    // A picture without temperature data has no parameters to show or edit, so its sections are
    // hidden and the ruler is left as it was.
    const bool valid = image && image->IsValid() && m_scene.GetImageItem() && m_scene.GetImageItem()->isRadiometric();
    if (!valid) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 m_ui->_widgetTitleRemarks, m_ui->_textEditRemarks, m_ui->_widgetTitleParameter,
                 m_ui->_tableWidgetParameter, m_ui->_widgetTitleImageInfo, m_ui->_tableWidgetImageInfo,
                 m_ui->_tableNotes, m_ui->_lineNotes, m_ui->_widgetTitleNotes})
            w->hide();
        return;
    }
    SetRulerPalette(image->GetPalette());
    const bool still = m_mode == 0;
    if (still) {
        m_ui->_textEditRemarks->setPlainText(image->GetNote());
        SetInfoPairsText(image->GetInfoPairs());
    }
    // A sequence keeps neither: its sections are hidden and keep what they held.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->_widgetTitleRemarks, m_ui->_textEditRemarks,
                                                       m_ui->_widgetTitleNotes, m_ui->_lineNotes, m_ui->_tableNotes})
        w->setVisible(still);

    const MT_IMG_INFO info = image->GetImageParams();
    const float max = info.MaxTemper;
    const float min = info.MinTemper;
    m_ui->_lineEditRulerUpTemp->setText(rulerText(max));
    m_ui->_lineEditRulerDownTemp->setText(rulerText(min));
    // The bar spans the picture's range widened by a tenth on each side, so the handles
    // start at 1/12 and 11/12.
    const float margin = (max - min) / 10.0f;
    // For a picture from 20 to 40 degrees the margin is 2 and the bar runs from 18 to 42, which
    // puts 20 at 2/24. A picture of one single temperature has no margin and fails this test, so
    // the earlier span stays and the division in SetHandlesToRange never meets a zero span from
    // here.
    if (max + margin > min - margin) {
        m_fullMax = max + margin;
        m_fullMin = min - margin;
    }
    // Moves the handles to the picture's range without calling ApplyRulerRange, so showing a
    // picture does not itself send a range to the scene. It must follow the new m_fullMax and
    // m_fullMin, which it divides by.
    SetHandlesToRange(max, min);

    QTableWidget *params = m_ui->_tableWidgetParameter;
    params->setRowCount(3);
    params->setFixedHeight(66);
    auto caption = [params](int row, const QString &text) {
        // Flags are set only on a new item; later calls replace just the text. Without any item
        // flags the caption can be neither selected nor edited.
        const bool fresh = !params->item(row, 0);
        QTableWidgetItem *item = setCellText(params, row, 0, text);
        if (fresh)
            item->setFlags(Qt::NoItemFlags);
    };
    auto value = [params](int row, const QString &text) {
        const bool fresh = !params->item(row, 1);
        QTableWidgetItem *item = setCellText(params, row, 1, text);
        if (fresh) {
            item->setBackground(QBrush(Qt::black));
            item->setForeground(QColor(Qt::white));
        }
    };
    // The captions name the display unit the values are shown (and typed) in.
    caption(0, UiTextTable::text(205)); // "Emissivity"
    value(0, QString::number(double(info.stMtPara.Emissivity), 'f', 2));
    caption(1, UiTextTable::text(110) + QStringLiteral("(") + GetTempUnitSymbol() + QStringLiteral(")")); // "Refl. Temp."
    value(1, tempText(info.stMtPara.BKTemper));
    qDebug().noquote() << "mtImgInfo.stMtPara.u32ObjDistX10 " << info.stMtPara.ObjDistX10;
    caption(2, UiTextTable::text(207) + QStringLiteral("(") + GetDistanceUnitSymbol() + QStringLiteral(")")); // "Distance"
    // The distance is kept in tenths of a metre: 50 is 5.0 m, which is then converted to the
    // display unit.
    value(2, QString::number(double(MetreToDistanceUnit(float(info.stMtPara.ObjDistX10 / 10.0), GetDistanceUnit())),
                             'f', 1));

    QTableWidget *table = m_ui->_tableWidgetImageInfo;
    const JpgPlusImageInfo about = image->GetImageInfo();
    table->setRowCount(5);
    table->setFixedHeight(110);
    const QString rows[5][2] = {
        {UiTextTable::text(410), QString::number(info.InstrumentType)}, // "Camera model"
        {UiTextTable::text(411), QString::number(info.InstrumentID)},   // "Camera serial"
        {UiTextTable::text(412), QString::number(unsigned(info.stMtPara.LensType))}, // "Lens"
        {UiTextTable::text(413), QStringLiteral("%1 x %2").arg(about.width).arg(about.height)}, // "IR resolution"
        {UiTextTable::text(414), about.created},                        // "Creation time"
    };
    // New items are made on each call; the table takes them over and deletes the ones they
    // replace.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->_widgetTitleParameter, params,
                                                       m_ui->_widgetTitleImageInfo, table})
        w->show();
}

// Passes an operator's edit of a parameter value to the scene. Row 0 is the emissivity, row 1 the
// reflected temperature and row 2 the distance, in the order ShowImageData fills them. Changes
// made by the code itself are told apart by m_fillingParams, and captions by their column.
void WidgetEditImage::on__tableWidgetParameter_cellChanged(int row, int column)
{
    if (m_fillingParams)
        return;
    const QTableWidgetItem *item = m_ui->_tableWidgetParameter->item(row, column);
    if (!item || column != 1)
        return;
    // toFloat reads numbers in the C locale, so "0,95" with a comma fails. It does accept "inf"
    // and "nan", which is why isfinite is asked too. Text that fails either test changes nothing
    // in the scene.
    bool ok = false;
    const float number = item->text().toFloat(&ok);
    if (!ok || !std::isfinite(number))
        return;
    if (row == 0) {
        // The shapes keep thousandths in 16 bits: a value outside the range would wrap there.
        if (!EmissivityInRange(number)) {
            // The cell goes back to the emissivity still in use, or to 0.00 when the scene has no
            // picture.
            const JpgPlusImg *image = m_scene.GetJpgPlusImg();
            refuseParameter(row, QString::number(image ? double(image->GetImageParams().stMtPara.Emissivity) : 0.0, 'f', 2));
            return;
        }
        // A valid value takes away the error tool tip that an earlier refusal may have left on the
        // row.
        markParameter(row, QString());
        m_scene.SetEmissivity(number);
    } else if (row == 1) {
        // Typed in the display unit; the picture and the shapes keep Celsius.
        m_scene.SetBackgroundTemper(UnitToCelsius(number, GetTempUnit()));
    } else if (row == 2) {
        qDebug().noquote() << "Distance Changed " << row << column;
        // Typed in the display unit; the picture keeps tenths of a metre.
        const double perMetre = double(MetreToDistanceUnit(1.0f, GetDistanceUnit()));
        if (perMetre <= 0)
            return;
        // Converts to metres, then to tenths with rounding: with perMetre 3.28 a typed 16.4 is 5
        // m, and trunc(50.5) gives 50. The upper bound of 1e9 keeps the cast to int within range,
        // and a negative result is dropped.
        const double tenths = std::trunc(double(number) / perMetre * 10.0 + 0.5);
        if (tenths < 0 || tenths > 1e9)
            return;
        m_scene.SetDistant(int(tenths));
    }
}

void WidgetEditImage::refuseParameter(int row, const QString &inUse)
{
    QTableWidget *params = m_ui->_tableWidgetParameter;
    QTableWidgetItem *caption = params->item(row, 0);
    QTableWidgetItem *value = params->item(row, 1);
    if (!caption || !value)
        return;
    const QString message = UiTextTable::text(708) + QStringLiteral(": ") + caption->text(); // "Parameter error"
    // Logged before the cell is overwritten, so the message carries the text that was refused.
    qWarning().noquote() << "Reruvere-VID: refused" << caption->text() << value->text();
    // setText raises cellChanged. With the flag up the handler returns at once; otherwise the
    // restored value would be handled as a new edit, and a restored value out of range would be
    // refused over and over.
    m_fillingParams = true;
    value->setText(inUse);
    m_fillingParams = false;
    markParameter(row, message);
    // With the cell's rectangle given, the tip disappears as soon as the pointer leaves that cell.
    const QRect cell = params->visualItemRect(value);
    QToolTip::showText(params->viewport()->mapToGlobal(cell.center()), message, params->viewport(), cell);
}

void WidgetEditImage::markParameter(int row, const QString &message)
{
    // Any change of an item raises cellChanged, a tool tip too: not an edit.
    const bool filling = m_fillingParams;
    m_fillingParams = true;
    for (int column = 0; column < 2; ++column)
        if (QTableWidgetItem *item = m_ui->_tableWidgetParameter->item(row, column))
            item->setToolTip(message);
    // Puts back the earlier value instead of clearing the flag, so a caller that is still filling
    // the table keeps its protection.
    m_fillingParams = filling;
}

// Label/value notes.

void WidgetEditImage::InitNotesTable()
{
    m_notesLabelHint = UiTextTable::text(270); // "Label"
    m_notesValueHint = UiTextTable::text(271); // "Value"
    QTableWidget *t = m_ui->_tableNotes;
    m_notesRows = 1;
    m_notesColumns = 2;
    t->clear();
    setupTable(t, m_notesRows);
    t->setColumnCount(m_notesColumns);
    addNotesRow(0, m_notesLabelHint, m_notesValueHint);
}

// Gives a row its two edit cells. Adding and removing rows is signalled by the value cell only, so
// the label's buttons are locked; both cells report Tab. The row must exist already, and the table
// takes ownership of both widgets.
void WidgetEditImage::addNotesRow(int row, const QString &labelHint, const QString &valueHint)
{
    auto *label = new TableItemValueEdit;
    auto *value = new TableItemValueEdit;
    label->setButtonsLocked(true);
    label->setPlaceholderText(labelHint);
    value->setPlaceholderText(valueHint);
    connect(value, &TableItemValueEdit::AddLine, this, &WidgetEditImage::AddLineNotes);
    connect(value, &TableItemValueEdit::SubLine, this, &WidgetEditImage::SubLineNotes);
    connect(label, &TableItemValueEdit::signal_TabNext, this, &WidgetEditImage::slot_changeNoteItem);
    connect(value, &TableItemValueEdit::signal_TabNext, this, &WidgetEditImage::slot_changeNoteItem);
    m_ui->_tableNotes->setCellWidget(row, 0, label);
    m_ui->_tableNotes->setCellWidget(row, 1, value);
}

// Null when the position lies outside the table, holds no widget or holds one of another type, so
// callers that cannot rule this out test the result.
TableItemValueEdit *WidgetEditImage::notesCell(int row, int column) const
{
    return qobject_cast<TableItemValueEdit *>(m_ui->_tableNotes->cellWidget(row, column));
}

// Only column 1 is searched, because the value cells are the ones connected to AddLineNotes and
// SubLineNotes. A null or unknown widget gives -1.
int WidgetEditImage::NotesRowOf(const QWidget *cell) const
{
    for (int r = 0; r < m_ui->_tableNotes->rowCount(); ++r)
        if (cell && m_ui->_tableNotes->cellWidget(r, 1) == cell)
            return r;
    return -1;
}

void WidgetEditImage::AddLineNotes(QWidget *cell)
{
    // The row is looked up from the widget on each call. A row number remembered when the cell was
    // made would go stale as rows are inserted and removed above it.
    const int r = NotesRowOf(cell);
    if (r < 0)
        return;
    QTableWidget *t = m_ui->_tableNotes;
    t->insertRow(r + 1);
    addNotesRow(r + 1, m_notesLabelHint, m_notesValueHint);
    t->setFixedHeight(t->rowCount() * 22);
    // The new row starts without visible buttons, since the pointer is over the row that was
    // clicked.
    if (TableItemValueEdit *fresh = notesCell(r + 1, 1))
        fresh->setButtonsVisible(false);
    if (auto *edit = qobject_cast<TableItemValueEdit *>(cell))
        edit->setButtonsVisible(true); // the pointer is still over it
}

void WidgetEditImage::SubLineNotes(QWidget *cell)
{
    QTableWidget *t = m_ui->_tableNotes;
    // The last row is kept, so there is always a cell from which a row can be added.
    if (t->rowCount() <= 1)
        return;
    const int r = NotesRowOf(cell);
    if (r < 0)
        return;
    // The cells go once control is back in the event loop: the sender is still on the stack.
    for (int c = 0; c < t->columnCount(); ++c)
        if (QWidget *w = t->cellWidget(r, c)) {
            t->removeCellWidget(r, c);
            w->deleteLater();
        }
    t->removeRow(r);
    t->setFixedHeight(t->rowCount() * 22);
    // The row below has moved up to index r and now lies under the pointer: after removing row 1
    // of three, the old row 2 is row 1. When the bottom row was removed nothing is there, and
    // notesCell gives null.
    if (TableItemValueEdit *next = notesCell(r, 1))
        next->setButtonsVisible(true);
}

// Moves the focus to the next note cell, reading each row as label and then value and wrapping at
// the end. With two rows there are four cells, and the last goes on to (3 + 1) % 4 = 0, the first
// label. When the focus is in none of the cells, nothing moves.
void WidgetEditImage::slot_changeNoteItem()
{
    QList<TableItemValueEdit *> cells;
    for (int r = 0; r < m_ui->_tableNotes->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (TableItemValueEdit *cell = notesCell(r, c))
                cells << cell;
    QWidget *focus = focusWidget();
    for (int i = 0; i < cells.size(); ++i)
        if (focus && cells[i]->lineEdit() == focus) {
            cells[(i + 1) % cells.size()]->lineEdit()->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QString WidgetEditImage::InfoPairsText() const
{
    QStringList parts;
    for (int r = 0; r < m_ui->_tableNotes->rowCount(); ++r) {
        const TableItemValueEdit *label = notesCell(r, 0), *value = notesCell(r, 1);
        // A pair with an empty label or an empty value is left out whole, so the parts always come
        // in twos and SetInfoPairsText can rely on even positions being labels.
        if (!label || !value || label->text().isEmpty() || value->text().isEmpty())
            continue;
        parts << label->text() << value->text();
    }
    return parts.join(kPairSeparator);
}

void WidgetEditImage::SetInfoPairsText(const QString &text)
{
    const QStringList parts = text.split(kPairSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // The division drops an unpaired last part: five parts make two rows. An empty text splits
    // into one empty part, hence no rows, and leads to the single blank row with hints. Empty
    // parts are kept in the split, since dropping one would shift each label and value after it.
    const int rows = parts.size() / 2;
    QTableWidget *t = m_ui->_tableNotes;
    // The old cells go with their rows (setRowCount deletes cell widgets of removed rows;
    // the kept rows get new cells below, replacing the old ones).
    if (rows == 0) {
        t->setRowCount(0);
        t->setRowCount(1);
        t->setFixedHeight(22);
        addNotesRow(0, m_notesLabelHint, m_notesValueHint);
        return;
    }
    // Going through zero rows discards all the old cells before the new rows are made.
    t->setRowCount(0);
    t->setRowCount(rows);
    t->setFixedHeight(rows * 22);
    for (int i = 0; i < rows; ++i) {
        // Rows filled from a picture carry no placeholder hints; those belong to blank rows that
        // wait for input.
        addNotesRow(i, QString(), QString());
        notesCell(i, 0)->setText(parts[2 * i]);
        notesCell(i, 1)->setText(parts[2 * i + 1]);
    }
}

QString WidgetEditImage::rulerText(float celsius) const
{
    return QString::number(double(CelsiusToUnit(celsius, GetTempUnit())), 'f', 1);
}

QAction *WidgetEditImage::paletteAction(int index) const
{
    // Null for an index outside the menu, so a caller may ask for any number.
    return index >= 0 && index < m_paletteActions.size() ? m_paletteActions[index] : nullptr;
}

void WidgetEditImage::buildPaletteMenu()
{
    m_paletteMenu = new QMenu(this);
    m_paletteMenu->setStyleSheet(QStringLiteral("color:rgb(255,255,255);background-color: rgb(102, 102, 102);"
                                                "selection-background-color: rgb(128, 128, 128);"));
    auto *title = new QWidgetAction(m_paletteMenu);
    auto *label = new QLabel(UiTextTable::text(375), m_paletteMenu); // "Palette"
    label->setFixedHeight(25);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(10);
    label->setFont(font);
    label->setIndent(6);
    label->setStyleSheet(QStringLiteral("background-color:rgb(49,49,49);"));
    title->setDefaultWidget(label);
    m_paletteMenu->addAction(title);
    using Slot = void (WidgetEditImage::*)();
    // Entry i is connected to the action that carries the name and icon of palette i, so this
    // order has to follow the palette numbering. A new palette needs an entry here as well as a
    // text and an icon below.
    const Slot paletteSlots[PaletteCount] = {
        &WidgetEditImage::slot_SetBlackHot,          &WidgetEditImage::slot_SetWhiteHot,
        &WidgetEditImage::slot_SetIron,              &WidgetEditImage::slot_SetRainbow,
        &WidgetEditImage::slot_SetLava,              &WidgetEditImage::slot_SetRainbowHC,
        &WidgetEditImage::slot_SetMoltenMetal,       &WidgetEditImage::slot_SetBlueRed,
        &WidgetEditImage::slot_SetAmber,             &WidgetEditImage::slot_SetRulerAmberReversal,
        &WidgetEditImage::slot_SetRulerArctic,       &WidgetEditImage::slot_SetRulerHighContrast,
        &WidgetEditImage::slot_SetRulerGrayReversal, &WidgetEditImage::slot_SetRulerHTRed,
        &WidgetEditImage::slot_SetRulerLTBlue,
    };
    // Texts 376 to 384 name the first nine palettes, 947 to 952 the other six.
    for (int i = 0; i < PaletteCount; ++i) {
        // Drops the four characters of the file extension: "x.bmp" becomes "x", which serves as
        // the icon's base name.
        const QString name = QString::fromUtf8(PaletteBitmapName(i)).chopped(4);
        const QString icon = i <= 8 ? QStringLiteral(":/Image/res/在线预览 画图工具栏/色标/%1.ico").arg(name)
                                    : QStringLiteral(":/Image/res/RulerIcon/%1.png").arg(name);
        const int text = i <= 8 ? PaletteMenuTextNumber(i) : 947 + (i - 9);
        QAction *action = m_paletteMenu->addAction(QIcon(icon), UiTextTable::text(text));
        // Connected to hovered and not to triggered, so the slot already runs when the pointer
        // reaches an entry, before any click.
        connect(action, &QAction::hovered, this, paletteSlots[i]);
        m_paletteActions << action;
    }
}

void WidgetEditImage::on__btnSelectPalettes_clicked()
{
    QPushButton *b = m_ui->_btnSelectPalettes;
    if (m_paletteMenu)
        m_paletteMenu->popup(b->mapToGlobal(QPoint(b->width() - 1, 0)) + QPoint(15, 0));
}

void WidgetEditImage::choosePalette(int index)
{
    m_scene.SetPalette(index);
    SetRulerPalette(index);
}

void WidgetEditImage::SetRulerPalette(int index)
{
    // ShowImageData calls this for each valid picture, so an unchanged palette returns before the
    // style sheets are set again. A number outside the palettes is remembered, but the ruler keeps
    // its last images.
    if (index == m_rulerPalette)
        return;
    m_rulerPalette = index;
    if (index < 0 || index >= PaletteCount)
        return;
    const QString name = QString::fromUtf8(PaletteBitmapName(index)).chopped(4);
    m_ui->_labelRulerImage->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/色标/%1.bmp);").arg(name));
    m_ui->_handleCenter->setStyleSheet(
        QStringLiteral("widgetTwoHandles{border-image:url(:/Image/res/色标/%1_H.bmp);}").arg(name));
}

// Answers a left handle that is about to move to x. The allowed position is handed back through
// setMoveTarget, which the handle reads right after its signal. It may not go below 0 nor overlap
// the right handle: at a width of 10, with the right handle at 100, a wish for 95 becomes 90.
void WidgetEditImage::LeftHandleWillMoveTo(int x)
{
    widgetTwoHandles *left = m_ui->_handleLeft, *right = m_ui->_handleRight;
    int t = x;
    if (x < 0)
        t = 0;
    else if (x + left->width() > right->x())
        t = right->x() - left->width();
    left->setMoveTarget(t);
}

// Keeps the centre far enough inside the histogram to leave room for a handle on each side. With W
// 300, handles 10 wide and a centre of 100, a wish for 195 becomes 190, and one for 4 becomes 10.
void WidgetEditImage::CenterHandleWillMoveTo(int x)
{
    const int W = m_ui->_widgetHistogram->width();
    widgetTwoHandles *left = m_ui->_handleLeft, *centre = m_ui->_handleCenter, *right = m_ui->_handleRight;
    int t = x;
    if (x < left->width())
        t = left->width();
    else if (x + centre->width() + right->width() >= W)
        t = W - right->width() - centre->width();
    centre->setMoveTarget(t);
}

void WidgetEditImage::RightHandleWillMoveTo(int x)
{
    const int W = m_ui->_widgetHistogram->width();
    widgetTwoHandles *left = m_ui->_handleLeft, *right = m_ui->_handleRight;
    // This is the last pixel column that the left handle covers, so the right handle may touch it
    // but go no further. A left handle at 0 with a width of 10 gives a limit of 9.
    const int leftEdge = left->x() + left->width() - 1;
    int t = x;
    if (x < leftEdge)
        t = leftEdge;
    else if (x + right->width() > W)
        t = W - right->width();
    right->setMoveTarget(t);
}

// Finishes a drag by fitting the parts that were not dragged to the one that was. After a side
// handle moved, the centre is stretched between the two sides; after the centre moved, the sides
// follow it. The new geometry is then turned into fractions, and these into temperatures for the
// scene.
void WidgetEditImage::EndMove(HandleType type)
{
    widgetTwoHandles *left = m_ui->_handleLeft, *centre = m_ui->_handleCenter, *right = m_ui->_handleRight;
    const int h = centre->height();
    const int leftEdge = left->x() + left->width() - 1;
    // A QRect made from two points includes both of them. With the left handle at 0, 10 wide, and
    // the right one at 100, a left drag makes the centre span 10 to 100 and a right drag 9 to 99,
    // each 91 pixels wide.
    if (type == HandleLeft)
        centre->setGeometry(QRect(QPoint(leftEdge + 1, 5), QPoint(right->x(), 5 + h - 1)));
    else if (type == HandleRight)
        centre->setGeometry(QRect(QPoint(leftEdge, 5), QPoint(right->x() - 1, 5 + h - 1)));
    else
        PlaceHandlesAroundCentre();
    // Order matters: the fractions are read from the centre's new geometry, and ApplyRulerRange
    // computes the temperatures from the fractions.
    UpdateRulerFractions();
    ApplyRulerRange();
}

void WidgetEditImage::PlaceHandlesAroundCentre()
{
    widgetTwoHandles *left = m_ui->_handleLeft, *centre = m_ui->_handleCenter, *right = m_ui->_handleRight;
    left->move(centre->x() - left->width(), 5);
    right->move(centre->x() + centre->width(), 5);
}

void WidgetEditImage::UpdateRulerFractions()
{
    const int W = m_ui->_widgetHistogram->width();
    if (W <= 0)
        return;
    const QRect c = m_ui->_handleCenter->geometry();
    // Uses the first and the last pixel column of the centre: with W 300, a centre at 30 that is
    // 181 wide gives 30 / 300 = 0.1 and 210 / 300 = 0.7. The check above keeps a histogram without
    // width from causing a division by zero.
    m_low = double(c.x()) / W;
    m_high = double(c.x() + c.width() - 1) / W;
}

// Turns fractions into pixels and lets the side handles follow: with W 400, 0.25 and 0.75 put the
// centre at 100 with a width of 200. Pixels are truncated, but m_low and m_high are not read back
// from them, so repeated resizing adds up no rounding errors.
void WidgetEditImage::LayoutCentreFromFractions(double low, double high)
{
    const int W = m_ui->_widgetHistogram->width();
    const int x = int(W * low);
    const int width = int(W * high - W * low);
    const int height = std::min(m_ui->_widgetHistogram->height(), m_ui->_handleCenter->maximumHeight());
    m_ui->_handleCenter->setGeometry(x, 5, width, height);
    PlaceHandlesAroundCentre();
}

void WidgetEditImage::SetRulerFractions(double low, double high)
{
    // Only an ordered pair strictly between 0 and 1 is laid out; anything else leaves the handles
    // where they are.
    if (0 < low && low < high && high < 1)
        LayoutCentreFromFractions(low, high);
}

void WidgetEditImage::HistogramWidgetResize(QSize, QSize)
{
    // Lays out again from the stored fractions, so the handles stand for the same temperatures at
    // the new width. The fractions can reach 0 after a drag, and the layout is then left alone.
    if (0 < m_low && m_low < m_high && m_high < 1)
        LayoutCentreFromFractions(m_low, m_high);
}

void WidgetEditImage::SetStallRange(float max, float min)
{
    // An empty or reversed range is ignored. Otherwise only the scale changes: the handles stay in
    // place, and the scene gets no new range until ApplyRulerRange runs next.
    if (max > min) {
        m_fullMax = max;
        m_fullMin = min;
    }
}

// Maps the handle fractions linearly onto the full span and passes the result to the tool tips,
// the scene and the two text fields. With a span of 18 to 42, fractions 0.25 and 0.75 give 24 and
// 36. The values stay in Celsius; only rulerText converts. SetRulerRange takes the upper value
// first.
void WidgetEditImage::ApplyRulerRange()
{
    const float low = float(m_fullMin + (m_fullMax - m_fullMin) * m_low);
    const float high = float(m_fullMin + (m_fullMax - m_fullMin) * m_high);
    const QString lowText = rulerText(low), highText = rulerText(high);
    m_ui->_handleLeft->setToolTip(lowText);
    m_ui->_handleRight->setToolTip(highText);
    m_scene.SetRulerRange(high, low);
    m_ui->_lineEditRulerUpTemp->setText(highText);
    m_ui->_lineEditRulerDownTemp->setText(lowText);
}

// The inverse of ApplyRulerRange: on a span of 18 to 42, a low of 24 becomes (24 - 18) / 24 =
// 0.25. If the range is empty, reversed or not strictly inside the span, the handles and fractions
// stay, while the tool tips still name the temperatures that were given.
void WidgetEditImage::SetHandlesToRange(float high, float low)
{
    const double span = double(m_fullMax) - double(m_fullMin);
    if (span > 0) {
        const double fl = (double(low) - m_fullMin) / span;
        const double fh = (double(high) - m_fullMin) / span;
        if (0 < fl && fl < fh && fh < 1) {
            m_low = fl;
            m_high = fh;
            LayoutCentreFromFractions(fl, fh);
        }
    }
    m_ui->_handleLeft->setToolTip(rulerText(low));
    m_ui->_handleRight->setToolTip(rulerText(high));
}

void WidgetEditImage::on__btnAutoAdjustRuler_clicked()
{
    EditImageGraphicsItem *item = m_scene.GetImageItem();
    JpgPlusImg *image = m_scene.GetJpgPlusImg();
    if (!item || !image || !item->isRadiometric())
        return;
    const MT_IMG_INFO info = image->GetImageParams();
    // Sets the fractions to the picture's own extremes first, because ApplyRulerRange computes
    // from the fractions what the scene and the text fields receive.
    SetHandlesToRange(info.MaxTemper, info.MinTemper);
    ApplyRulerRange();
}

void WidgetEditImage::slot_updateMt()
{
    // With no frame advancing, the results are still gathered at each tick, so a shape or
    // parameter changed since the last one shows up in the table.
    if (m_mode == 0 || m_mode == 2) {
        m_scene.GatherMtObjects(m_pointInfo, m_lineInfo, m_rectInfo);
        UpdateResultTable();
        return;
    }
    if (m_mode != 1)
        return;
    if (m_scene.NextFrame(false)) {
        frameShown();
        return;
    }
    // The end. With repeat the sequence starts again from frame 0, which is shown now (the
    // next tick reads frame 1); a one-frame sequence already shows frame 0 and pauses.
    if (m_ui->_btnLoopPlay->isChecked() && m_scene.GetSeqCurrentIndex() != 0 && m_scene.GoToFrame(0, false)) {
        frameShown();
        return;
    }
    pausePlayback();
}

void WidgetEditImage::frameShown()
{
    // The rotation is held by the scene and is replayed on the frame just shown, before the
    // results are gathered. One to three quarter turns need this; a count of 0 leaves the frame as
    // read.
    const int turns = m_scene.GetRotateCount();
    if (turns >= 1 && turns <= 3)
        m_scene.ReplayRotation();
    m_scene.GatherMtObjects(m_pointInfo, m_lineInfo, m_rectInfo);
    UpdateResultTable();
    UpdateFrameSlider();
}

void WidgetEditImage::StartSeqPlay()
{
    m_ui->_widgetVideoToolBar->show();
    // Starting a running timer again replaces its interval, so the slower pace of a pause ends
    // here.
    m_timer->start(m_frameInterval);
}

void WidgetEditImage::UpdateFrameSlider()
{
    const int n = m_scene.GetSeqFrameCount();
    const int c = m_scene.GetSeqCurrentIndex();
    QSlider *slider = m_ui->_horizontalSliderControlFrame;
    // Set from the frame shown: not a move by the operator.
    const QSignalBlocker blocker(slider);
    // Frames count from 0: a sequence of 100 gets a range of 0 to 99, and on its first frame the
    // caption reads "0/99". The max keeps the range valid when there is no sequence and the count
    // is 0.
    slider->setRange(0, std::max(0, n - 1));
    slider->setValue(c);
    slider->setToolTip(QStringLiteral("%1(%2~%3)").arg(c).arg(0).arg(n - 1));
    m_ui->_labelCurFrameIndex->setText(QStringLiteral("%1/%2").arg(c).arg(n - 1));
}

void WidgetEditImage::pausePlayback()
{
    // From now on a tick only refreshes the results, and a move of the slider loads its frame at
    // once.
    m_mode = 2;
    m_timer->start(kStillInterval); // the results keep refreshing at this pace
    m_ui->_btnPlaySeq->show();
    m_ui->_btnPauseSeq->hide();
}

void WidgetEditImage::on__btnPlaySeq_clicked()
{
    // Index n - 1 is the last frame, from where the next tick could only report the end.
    const int n = m_scene.GetSeqFrameCount();
    // From the end, playing starts again with frame 0 shown at once.
    if (n > 0 && m_scene.GetSeqCurrentIndex() >= n - 1) {
        m_scene.SetSeqCurrentIndex(0);
        if (m_scene.GoToFrame(0, false))
            frameShown();
    }
    m_mode = 1;
    StartSeqPlay();
    m_ui->_btnPlaySeq->hide();
    m_ui->_btnPauseSeq->show();
}

void WidgetEditImage::on__btnPauseSeq_clicked()
{
    pausePlayback();
}

void WidgetEditImage::on__btnPlayLastSeq_clicked()
{
    // Pausing comes first because the step works through the slider: setValue raises valueChanged,
    // and its handler loads the frame only in mode 2. On the first frame the slider does not move,
    // and nothing beyond the pause happens.
    pausePlayback();
    QSlider *slider = m_ui->_horizontalSliderControlFrame;
    if (slider->value() > slider->minimum())
        slider->setValue(slider->value() - 1);
}

void WidgetEditImage::on__btnPlayNextSeq_clicked()
{
    // Works as the backward step does, with the slider's maximum, the last frame, as the limit.
    pausePlayback();
    QSlider *slider = m_ui->_horizontalSliderControlFrame;
    if (slider->value() < slider->maximum())
        slider->setValue(slider->value() + 1);
}

void WidgetEditImage::on__horizontalSliderControlFrame_valueChanged(int value)
{
    // The scene learns the new index in any mode, but the frame itself is loaded here only while
    // paused. UpdateFrameSlider blocks the slider's signals, so a frame shown by playback does not
    // come back through this handler.
    m_scene.SetSeqCurrentIndex(value);
    if (m_mode == 2 && m_scene.GoToFrame(value, false))
        frameShown();
}

void WidgetEditImage::on__comboBoxFps_currentIndexChanged(const QString &text)
{
    QString number = text;
    number.remove(QStringLiteral("fps"), Qt::CaseSensitive);
    bool ok = false;
    const int fps = number.toInt(&ok, 10);
    if (!ok || fps <= 0)
        return;
    // Whole milliseconds: 50 fps gives 20 and 15 gives 66. The timer is restarted only during
    // playback, as in the other modes it runs at kStillInterval; the new value then waits for
    // StartSeqPlay.
    m_frameInterval = 1000 / fps;
    if (m_mode == 1 && m_timer->isActive())
        m_timer->start(m_frameInterval);
}

void WidgetEditImage::ReapplyRotation(int quarterTurns)
{
    // The argument only decides whether to replay; how far to turn is the scene's own count. Zero
    // or a full four turns need nothing.
    if (quarterTurns >= 1 && quarterTurns <= 3)
        m_scene.ReplayRotation();
}

void WidgetEditImage::on__btnCaptureSeq_clicked()
{
    // The frame on screen now is the one kept: playback goes on while the operator names the
    // file, and the frame current when the dialog is accepted would be a later one.
    std::unique_ptr<JpgPlusImg> frame = m_scene.CopyCurrentPicture();
    // exec runs an event loop of its own, in which the editor can be destroyed. `self` then turns
    // null, and the function returns without touching a member.
    QPointer<WidgetEditImage> self(this);
    // Without a parent, because a dialog on the stack must not be deleted by an editor that goes
    // while it is open.
    DlgSaveAs2Report dialog(nullptr);
    dialog.SetSaveType(6);
    const int result = dialog.exec();
    if (!self || result != QDialog::Accepted || !frame)
        return;
    const QString path = dialog.GetSaveFilePath() + QStringLiteral(".jpg");
    // The bytes are built here; the durable write goes to the picture file writer.
    if (!frame->Save(path, false))
        qDebug().noquote() << "Reruvere-VID: editor capture not saved" << path;
}


void WidgetEditImage::UpdateResultTable()
{
    QTableWidget *t = m_ui->_tableWidgetMeasuring;
    // A spot takes one row, a line or box three: one spot, two lines and one box make 1 + 3 * 3 =
    // 10 rows, 220 pixels high.
    const int rows = m_pointInfo.size() + 3 * (m_lineInfo.size() + m_rectInfo.size());
    if (rows < 1) {
        t->hide();
        m_ui->_widgetTitleMeasuring->hide();
        return;
    }
    t->setRowCount(rows);
    int row = 0;
    // The shapes measure in Celsius; only the shown text is in the display unit.
    for (const PointInfo &p : m_pointInfo) {
        setCellText(t, row, 0, QStringLiteral("Sp%1").arg(p.index + 1));
        setCellText(t, row++, 1, tempText(p.spot.Temper));
    }
    // Writes a shape's three rows. `row` advances with the second cell of each pair, and only the
    // first row carries the shape's name.
    auto three = [&](const QString &name, float max, float min, float avg) {
        setCellText(t, row, 0, name + QStringLiteral("\tMax"));
        setCellText(t, row++, 1, tempText(max));
        setCellText(t, row, 0, QStringLiteral("\tMin"));
        setCellText(t, row++, 1, tempText(min));
        setCellText(t, row, 0, QStringLiteral("\tAvg"));
        setCellText(t, row++, 1, tempText(avg));
    };
    for (const LineInfo &l : m_lineInfo)
        three(QStringLiteral("Li%1").arg(l.index + 1), l.line.MaxTemper, l.line.MinTemper, l.line.AvgTemper);
    for (const RectInfo &b : m_rectInfo)
        three(QStringLiteral("Bx%1").arg(b.index + 1), b.box.MaxTemper, b.box.MinTemper, b.box.AvgTemper);
    t->setFixedHeight(rows * 22);
    if (t->isHidden() || m_ui->_widgetTitleMeasuring->isHidden()) {
        t->show();
        m_ui->_widgetTitleMeasuring->show();
    }
}

void WidgetEditImage::ShowFileAt()
{
    if (m_index >= m_files.size())
        return;
    const QString path = m_files[m_index];
    // When the file is gone, the previous picture stays on screen although m_index has already
    // moved. save compares the shown picture's path with the list entry and then writes nothing.
    if (!QFileInfo::exists(path))
        return;
    // The mode is set before loading, as in openFile, so the new file is shown by the rules for
    // its own kind.
    SetFileModeBySuffix(path);
    m_ui->_labelTitle->setText(QFileInfo(path).fileName());
    m_scene.LoadFile(path);
    m_ui->_labelTitleBottom->setText(QStringLiteral("%1/%2").arg(m_index + 1).arg(m_files.size()));
    m_scene.RelayoutItems();
    if (m_mode == 1)
        UpdateFrameSlider();
}

void WidgetEditImage::on__btnNext_clicked()
{
    // Adding on the left, instead of subtracting from size(), keeps the test right for an empty
    // list, where size() - 1 would wrap to a huge number.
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
    // Sets every tool button and not just the new one, so one at most is checked. It also checks
    // the active tool again when its own button was clicked and toggled off.
    for (QPushButton *b : {m_ui->_btnToolSelect, m_ui->_btnToolDrawPoint, m_ui->_btnToolDrawLine, m_ui->_btnToolDrawRect})
        b->setChecked(b == button);
}

void WidgetEditImage::on__btnToolSelect_clicked()
{
    // The draw modes are 0 for selecting, 1 for a spot, 2 for a line, 3 for a box and 4 for an
    // ellipse; 1 to 3 equal the kind numbers that the shapes use.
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
    // The menu is built on the first click and reused afterwards, since m_rotate is a single
    // widget and can sit in only one menu.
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

// Starts a save and returns; `then` runs once it has ended, whether or not it succeeded. If the
// picture shown is not the listed file, nothing is written and `then` runs at once. A call made
// while a save is running is dropped together with its `then`.
void WidgetEditImage::save(std::function<void()> then)
{
    if (m_saving)
        return;
    // "Saved" only once the file was really written (or the in-memory picture updated).
    const bool inMemory = m_files.empty();
    // Only the file shown is written: a list entry the picture item could not read (a
    // video reached by Next) leaves the previous picture on screen but must not receive it.
    if (!inMemory && (m_index >= m_files.size() || !m_scene.GetImageItem()
                      || m_scene.GetImageItem()->filePath() != m_files[m_index])) {
        if (then)
            then();
        return;
    }
    // No frame is read while a sequence is being rewritten, and no input but closing is taken
    // until it ended.
    const bool ticking = m_timer->isActive();
    // Whether the timer ran is remembered in `ticking`, so saveEnded does not start one that was
    // stopped before the save.
    m_timer->stop();
    m_saving = true;
    // Installed on the application because input is delivered to the child widgets, which a filter
    // on the dialog alone would not see.
    qApp->installEventFilter(this);
    // The save may end after the dialog is gone. The callback holds this guarded pointer and does
    // nothing once it is null.
    const QPointer<WidgetEditImage> self(this);
    m_scene.SaveToFile(m_mode, [self, inMemory, ticking, then](bool written) {
        if (!self)
            return;
        // Must come before `then`: closePath reads m_saved to choose the dialog's result, and
        // `then` may close the dialog.
        self->saveEnded(written, inMemory, ticking);
        if (then)
            then();
    });
}

void WidgetEditImage::saveEnded(bool written, bool inMemory, bool ticking)
{
    m_saving = false;
    qApp->removeEventFilter(this);
    // Without an argument the timer resumes at the interval it had before the save.
    if (ticking)
        m_timer->start();
    // A picture held in memory counts as saved when it is radiometric, even if no file was
    // written. A failed save does not reset the flag, so an earlier success still makes the dialog
    // close as accepted.
    if (written || (inMemory && m_scene.GetImageItem() && m_scene.GetImageItem()->isRadiometric()))
        m_saved = true;
}

bool WidgetEditImage::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_saving)
        return QDialog::eventFilter(watched, event);
    // Only the operator's input is held back. Painting, timers, close events and the rest pass, so
    // the window stays alive during the save.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    // The filter sees the events of the whole application: those for objects that are not widgets,
    // or for widgets outside this dialog, go on as usual.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    // Closing stays possible: the rewrite ends on its own with the file whole.
    for (QWidget *close : {static_cast<QWidget *>(m_ui->_btnClose), static_cast<QWidget *>(m_ui->_btnCancel)})
        if (widget == close || close->isAncestorOf(widget))
            return QDialog::eventFilter(watched, event);
    // Returning true ends the event here, and its target never receives it.
    return true;
}

void WidgetEditImage::on__btnSave_clicked()
{
    save();
}

void WidgetEditImage::on__btnSaveAndClose_clicked()
{
    // Stopped before save looks at the timer, so `ticking` is false there and the timer stays off
    // while the dialog closes.
    if (m_timer->isActive())
        m_timer->stop();
    const QPointer<WidgetEditImage> self(this);
    save([self] {
        if (self)
            self->closePath();
    });
}

void WidgetEditImage::closePath()
{
    if (m_timer->isActive())
        m_timer->stop();
    // accept hides the dialog with the result Accepted, and the close that follows then finds it
    // hidden and does not reject it. Without a saved change close alone runs, which rejects a
    // visible dialog. openFile returns this result.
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

// The window has no frame, so dragging by the top bar is done here. A press at global (500, 310)
// on a window at (400, 300) stores the offset (100, 10), and moving the pointer to (520, 330) then
// puts the window at (420, 320).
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
    // The window follows only while the left button is down and the pointer is over the bar. As
    // the window moves along, the pointer normally keeps its place on it.
    if ((event->buttons() & Qt::LeftButton) && bar.contains(event->pos())) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
    QDialog::mouseMoveEvent(event);
}

void WidgetEditImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QDialog::mouseDoubleClickEvent(event);
    // A double click in the top 28 pixels switches between maximised and normal size, as a title
    // bar would.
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
