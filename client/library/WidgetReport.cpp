/*
 * Runs the report page: a scene of report pages in a graphics view, page settings and item
 * properties beside it, and a strip of picture thumbnails. Buttons act on m_scene, and the page
 * label is read back from it after page changes. A click in the scene comes back through
 * slot_updateItemPros, which remembers the item and picks its property page; later font and colour
 * edits reach that item only through SelectedItem, which checks that it still exists. The folder
 * window m_selectDir signals a folder to slot_loadDirImage, which fills the strip, and strip
 * pictures go on to the image editor or into the report. Several dialogs run through replaceable
 * static function objects.
 */
#include "WidgetReport.h"
#include "ui_WidgetReport.h"

#include "DlgSaveAs2Report.h"
#include "ImageEditor.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportResources.h"
#include "UiTextTable.h"
#include "DesktopShell.h"
#include "FileHelpers.h"
#include "FileIcons.h"
#include "FolderTreeItems.h"
#include "ProgramSettings.h"
#include "ReportGraphicsArrow.h"
#include "TipDialogRef.h"
#include "WR_Control.h"

#include <QApplication>
#include <QColorDialog>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>
#include <QCursor>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

// Returns a reference to a function-local static, so assigning to the result replaces the runner
// for every WidgetReport in the process. Export and save go on only when it returns
// QDialog::Accepted.
std::function<int(QDialog &)> &WidgetReport::dialogRunner()
{
    static std::function<int(QDialog &)> runner = [](QDialog &d) { return d.exec(); };
    return runner;
}

// Takes the folder to start in and returns the chosen path. An empty string means cancelled, and
// on__btnBrowseLogo_clicked then leaves the logo alone.
std::function<QString(const QString &)> &WidgetReport::logoChooser()
{
    static std::function<QString(const QString &)> chooser = [](const QString &folder) {
        return QFileDialog::getOpenFileName(nullptr, UiTextTable::text(327), folder, // "Import file"
                                            QStringLiteral("Images (*.jpg *.bmp )"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    return chooser;
}

// A cancelled dialog gives an invalid QColor, so callers test isValid() before they use the
// result.
std::function<QColor(QWidget *)> &WidgetReport::colorChooser()
{
    static std::function<QColor(QWidget *)> chooser = [](QWidget *parent) {
        return QColorDialog::getColor(QColor(255, 255, 255, 255), parent, QString(), QColorDialog::DontUseNativeDialog);
    };
    return chooser;
}

// The maker goes to two places: slot_EditImage uses the page's copy and the scene gets its own.
// Setting only one would let the two open different editors.
void WidgetReport::setImageEditor(const ImageEditor::Maker &maker)
{
    m_makeEditor = maker;
    m_scene.setImageEditor(maker);
}

// The editor is only lent for the call: slot_EditImage owns it and destroys it right after the
// runner returns.
std::function<int(ImageEditor &)> &WidgetReport::editorRunner()
{
    static std::function<int(ImageEditor &)> runner = [](ImageEditor &editor) { return editor.exec(); };
    return runner;
}

// The rectangle comes before the path here, while AddImageItem takes the path first. The result is
// true when the scene made an item.
std::function<bool(ReportGraphicsScene &, int, const QRectF &, const QString &)> &WidgetReport::pictureAdder()
{
    static std::function<bool(ReportGraphicsScene &, int, const QRectF &, const QString &)> adder =
        [](ReportGraphicsScene &scene, int page, const QRectF &rect, const QString &path) {
            return scene.AddImageItem(page, path, rect) != nullptr;
        };
    return adder;
}

WidgetReport::WidgetReport(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetReport)
{
    initReportResources();
    ui->setupUi(this);

    m_control = new WR_Control;
    // As a child of the page, the controller is deleted by Qt, which is why the destructor does
    // not delete it.
    m_control->setParent(this);
    m_control->SetPage(this);

    tabTitle = UiTextTable::text(9); // "Report"
    tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_report_normal.png"), QSize(), QIcon::Selected, QIcon::Off);
    tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_report_down.png"), QSize(), QIcon::Selected, QIcon::On);
    // The main window adds its pages with their window title and icon.
    setWindowTitle(tabTitle);
    setWindowIcon(tabIcon);

    ui->_btnExport->setIcon(QIcon(QStringLiteral(":/Image/res/报告/Icon_Export.png")));
    ui->_btnSave->setIcon(QIcon(QStringLiteral(":/Image/res/报告/Icon_Save.png")));
    ui->_btnPrint->setIcon(QIcon(QStringLiteral(":/Image/res/报告/Icon_print.png")));
    // One icon holds both pictures, down for unchecked and right for checked. The two buttons are
    // made checkable below so that each click flips the picture; a plain button would stay on the
    // Off one.
    QIcon arrow;
    arrow.addFile(QStringLiteral(":/Image/res/报告/按钮ShowHide_箭头向下.png"), QSize(), QIcon::Normal, QIcon::Off);
    arrow.addFile(QStringLiteral(":/Image/res/报告/按钮ShowHide_箭头向右.png"), QSize(), QIcon::Normal, QIcon::On);
    ui->_btnPageSettings->setIcon(arrow);
    ui->_btnObjectDetails->setIcon(arrow);
    ui->_btnPageSettings->setCheckable(true);
    ui->_btnObjectDetails->setCheckable(true);
    const struct { QPushButton *button; const char *file; } icons[] = {
        {ui->_btnInsertTextComment, "InsertTextComment"}, {ui->_btnInsertText, "InsertText"},
        {ui->_btnInsertArrow, "InsertArrow"}, {ui->_btnInsertImage, "InsertImage"}, {ui->_btnClose, "Clear"},
        {ui->_btnAddPage, "AddPage"}, {ui->_btnDeletePage, "DeletePage"}, {ui->_btnPreviousPage, "PreviousPage"},
        {ui->_btnNextPage, "NextPage"}, {ui->_btnZoomOut, "ZoomOut"}, {ui->_btnZoomIn, "ZoomIn"},
        {ui->_btnSelectDir, "SelectDir"}};
    for (const auto &i : icons) {
        i.button->setIcon(QIcon(QStringLiteral(":/Image/res/报告/%1.png").arg(QLatin1String(i.file))));
        i.button->setIconSize(QSize(22, 22));
    }

    {
        // Filling an empty combo box makes its first entry current and emits currentIndexChanged.
        // The block keeps that from running on__cbPageSize_currentIndexChanged while the page is
        // still being built.
        const QSignalBlocker block(ui->_cbPageSize);
        ui->_cbPageSize->addItems({QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("Legal")});
    }
    ui->_cbPageSize->setCurrentIndex(0);
    // The first entry is already current after addItems, so setCurrentIndex(0) emits nothing and
    // the scene must be told directly. The entry order is the index order that SetPageSize gets: 0
    // A4, 1 Letter, 2 Legal.
    m_scene.SetPageSize(0);

    ui->_graphicsView->setScene(&m_scene);
    m_scene.CreateMenus(ui->_graphicsView);

    ui->_cbTextFontSize->setCurrentIndex(0);
    ui->_cbTextCommemtFontSize->setCurrentIndex(0);
    ui->_labelArrowColor->setColor(QColor(255, 0, 0, 255));

    ui->_btnInsertText->setToolTip(UiTextTable::text(628));        // "Insert text"
    ui->_btnInsertTextComment->setToolTip(UiTextTable::text(629)); // "Insert text remark"
    ui->_btnInsertImage->setToolTip(UiTextTable::text(630));       // "Insert image"
    ui->_btnInsertArrow->setToolTip(UiTextTable::text(631));       // "Insert arrow"
    ui->_btnClose->setToolTip(UiTextTable::text(632));             // "Clear report"
    ui->_btnAddPage->setToolTip(UiTextTable::text(633));           // "Insert current page"
    ui->_btnDeletePage->setToolTip(UiTextTable::text(634));        // "Delete current page"
    ui->_btnPreviousPage->setToolTip(UiTextTable::text(635));      // "Pervious page"
    ui->_btnNextPage->setToolTip(UiTextTable::text(636));          // "Next page"
    ui->_btnExport->setToolTip(UiTextTable::text(637));            // "Export pdf"
    ui->_btnSave->setToolTip(UiTextTable::text(638));              // "Export rep"
    ui->_btnPrint->setToolTip(UiTextTable::text(616));             // "Print"
    ui->_btnZoomIn->setToolTip(UiTextTable::text(639));            // "Zoom in"
    ui->_btnZoomOut->setToolTip(UiTextTable::text(640));           // "Zoom out"
    ui->_btnSelectDir->setToolTip(UiTextTable::text(641));         // "Show and change folder"
    connect(&m_scene, &ReportGraphicsScene::signal_SceneClicked, this, &WidgetReport::slot_updateItemPros);

    ApplyStyleSheets();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->_btnZoomPageHeight, ui->_btnZoomPageWidth, ui->_listWidgetThumbnail,
                                                       ui->_btnPopUpSaveType, ui->_checkBoxImageInfo, ui->_checkBoxScaleImage,
                                                       ui->_checkBoxResultTable})
        w->hide();
    // No item is chosen yet, so the property area starts on its blank page.
    ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageNull);

    SetupFileList();
    connect(&m_selectDir, &WidgetReportSelectDir::signal_loadDirImage, this, &WidgetReport::slot_loadDirImage);
    connect(ui->_lineEditSearch, &QLineEdit::returnPressed, this, &WidgetReport::slot_SearchFile);
    // Without this policy the list would not emit customContextMenuRequested, and the menu built
    // below would not open.
    ui->_listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listMenu = new QMenu(this);
    connect(m_listMenu->addAction(UiTextTable::text(642)), &QAction::triggered, this, // "Import report"
            &WidgetReport::slot_CreateRreport);
    connect(m_listMenu->addAction(UiTextTable::text(643)), &QAction::triggered, this, // "Edit image"
            &WidgetReport::slot_EditImage);
    m_listMenu->addSeparator();
    connect(m_listMenu->addAction(UiTextTable::text(427)), &QAction::triggered, this, // "Open included folder"
            &WidgetReport::slot_OpenDir);

    // The page owns the timer, which ticks every 2000 ms for as long as the page lives;
    // timerDone_updateWidget itself skips the ticks while the page is hidden.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WidgetReport::timerDone_updateWidget);
    m_timer->start(2000);
    ApplyTexts();
}

// Deleting ui frees only the struct of pointers. The widgets, menu and timer are children that the
// QWidget base deletes later, after members such as m_scene are gone; the view copes because a
// QGraphicsScene detaches itself from its views when destroyed.
WidgetReport::~WidgetReport()
{
    m_timer->stop();
    ForgetSelectedItem();
    delete ui;
}

// Sets captions only. Tool tips, the tab title and the menu entries get their texts in the
// constructor, so calling this again does not renew them.
void WidgetReport::ApplyTexts()
{
    ui->_btnExport->setText(UiTextTable::text(615));          // "Export"
    ui->_btnSave->setText(UiTextTable::text(65));             // "Save"
    ui->_btnPrint->setText(UiTextTable::text(616));           // "Print"
    ui->_labelReportName->setText(UiTextTable::text(617));    // "New report"
    ui->_btnPageSettings->setText(UiTextTable::text(618));    // "Page setting"
    ui->_labelPageSize->setText(UiTextTable::text(619));      // "Page size:"
    ui->_checkBoxUseLogo->setText(UiTextTable::text(620));    // "Logo"
    ui->_btnBrowseLogo->setText(UiTextTable::text(621));      // "Browse..."
    ui->_btnUseDefault->setText(UiTextTable::text(622));      // "Use default"
    ui->_btnObjectDetails->setText(UiTextTable::text(623));   // "Detail information of objective"
    ui->_labelArrowColorName->setText(UiTextTable::text(143)); // "Color:"
    ui->_labelTextCommentFont->setText(UiTextTable::text(624)); // "Font:"
    ui->_labelTextFont->setText(UiTextTable::text(624));      // "Font:"
}

// One sheet on the page reaches all its children. The selectors with # go by object name, so
// renaming a widget in the form silently drops its style.
void WidgetReport::ApplyStyleSheets()
{
    setStyleSheet(QStringLiteral(
        "QWidget#_widgetLeftTop, QWidget#_widgetLeftBottom, QWidget#_widgetContainerBottom{background: rgb(43,43,43);}"
        "QWidget#_widgetContainerRight{background: rgb(49,49,49);}"
        "QWidget#_widgetProsBar{background: rgb(43,43,43);}"
        "QFrame#_linePros{background: rgb(103,106,112);}"
        "QLabel, QCheckBox{color: white;}"
        "QPushButton#_btnExport, QPushButton#_btnSave, QPushButton#_btnPrint{background: transparent; color: white; border: 0px;}"
        "QPushButton#_btnExport:hover, QPushButton#_btnSave:hover, QPushButton#_btnPrint:hover{background: rgb(74,80,96);}"
        "QPushButton#_btnExport:pressed, QPushButton#_btnSave:pressed, QPushButton#_btnPrint:pressed{background: rgb(34,37,43);}"
        "QPushButton#_btnPageSettings, QPushButton#_btnObjectDetails{color: white; text-align: left; padding-left: 10px;"
        " background: rgb(58,63,74); border: 0px;}"
        "QPushButton#_btnSelectArrowColor{color: white; font-family: \"Microsoft YaHei\";}"
        "QPushButton#_btnBrowseLogo, QPushButton#_btnUseDefault{color: white; background: rgb(58,63,74); border: 1px solid rgb(90,96,110);}"
        "QPushButton#_btnBrowseLogo:hover, QPushButton#_btnUseDefault:hover{background: rgb(74,80,96);}"
        "QComboBox{color: rgb(255,255,255); background: rgb(58,63,74); border: 1px solid rgb(90,96,110);}"
        "QComboBox QAbstractItemView{color: white; background: rgb(58,63,74);}"
        "QWidget#_widgetSearchArea{background: rgb(58,58,58); border: 1px solid rgb(90,90,90); border-radius: 6px;}"
        "QLineEdit#_lineEditSearch{color: white; background: transparent; border: 0px;}"
        "QListWidget#_listWidget{background: rgb(43,43,43); color: rgb(128,128,128);}"
        "QListWidget#_listWidget::item:selected{color: white; background: rgb(90,90,90);}"
        "QListWidget#_listWidget::item:hover{color: white; background: rgb(128,128,128);}"
        "QScrollBar:vertical{width: 20px; background: rgb(43,43,43);}"
        "QScrollBar:horizontal{height: 20px; background: rgb(43,43,43);}"));
}

// Edits of the remembered item go through here and not through m_selectedItem, which may point to
// a deleted item. Null means nothing is selected or the item is gone. Callers still check type()
// before they cast.
QGraphicsItem *WidgetReport::SelectedItem() const
{
    if (!m_selectedItem)
        return nullptr;
    // The remembered pointer is not followed before it is confirmed: an object item only
    // while its tracking pointer lives, any item only while the scene holds that address.
    if (m_selectedIsObject && !m_selectedObject)
        return nullptr;
    return m_scene.ContainsItem(m_selectedItem) ? m_selectedItem : nullptr;
}

// The three fields change together. With m_selectedIsObject left true and m_selectedObject empty,
// SelectedItem would report a live item as gone.
void WidgetReport::ForgetSelectedItem()
{
    m_selectedItem = nullptr;
    m_selectedObject = nullptr;
    m_selectedIsObject = false;
}

// A path that does not exist leaves the current report, its name and the selection untouched.
void WidgetReport::OpenReport(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    // Done before loading, because the load replaces the items the remembered pointer may refer
    // to.
    ForgetSelectedItem();
    ui->_labelReportName->setText(info.fileName());
    m_scene.LoadRep(path);
    // The report came back in its own page size: the chooser shows it.
    if (m_scene.GetPageSize() != ui->_cbPageSize->currentIndex()) {
        // Without the block the combo box would run its slot and call SetPageSize on the report
        // just loaded. The blocked slot would also have reset the zoom label, so that is done by
        // hand below.
        const QSignalBlocker block(ui->_cbPageSize);
        ui->_cbPageSize->setCurrentIndex(m_scene.GetPageSize());
        ui->_labelZoomValue->setText(QStringLiteral("100%"));
    }
    RefreshPageNumber();
}

// Starts a new report and puts the pictures on its first page, page 0. Paths that are missing or
// have a suffix other than jpg or ir2, in any letter case, are passed over.
void WidgetReport::CreateReport(const QStringList &paths)
{
    ForgetSelectedItem();
    m_scene.ClearReport();
    // Staggers the pictures so that each stays visible under the next: the first lands at (50,
    // 140), the second at (56, 146). A skipped path still moves the counter, so it leaves a gap in
    // the stagger.
    int counter = 140;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString suffix = info.suffix().toLower();
        if (info.exists() && (suffix == QLatin1String("jpg") || suffix == QLatin1String("ir2")))
            m_scene.AddImageItem(0, path, QRectF(counter - 90, counter, 720, 576));
        counter += 6;
    }
    RefreshPageNumber();
}

int WidgetReport::GetPageSizeIndex() const { return ui->_cbPageSize->currentIndex(); }

// The current page counts from zero, so current 0 of 3 pages shows as "1/3".
void WidgetReport::ShowPageNumber(int current, int count)
{
    ui->_labelPageNumber->setText(QStringLiteral("%1/%2").arg(current + 1).arg(count));
}

// The scene fills both numbers by reference. Call this after each change of page or page count, as
// the label is not tied to a signal of the scene.
void WidgetReport::RefreshPageNumber()
{
    int current = 0;
    int count = 0;
    m_scene.GetPageInfo(current, count);
    ShowPageNumber(current, count);
}

void WidgetReport::slot_updateItemPros(QGraphicsItem *item)
{
    if (!item) {
        ForgetSelectedItem();
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageNull);
        return;
    }
    // Remembered before the combo boxes below are set: changing them fires their slots, which
    // write the size to SelectedItem. With the old item still remembered, the new item's font size
    // would be written into it.
    m_selectedItem = item;
    m_selectedObject = item->toGraphicsObject();
    // Tells an item that never was a QObject from one whose tracking pointer became null because
    // it was destroyed; SelectedItem needs that difference.
    m_selectedIsObject = m_selectedObject != nullptr;
    // Null for items of another class, so the cases below test it even after the type number has
    // matched.
    auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item);
    switch (item->type()) {
    case 4:
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageTextComment);
        if (frame)
            ui->_cbTextCommemtFontSize->setCurrentText(QString::number(frame->GetFontSize()));
        break;
    case 5:
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageText);
        if (frame) {
            // A size that is not in the list gives -1, and the box then keeps its former entry
            // instead of going blank.
            const int index = ui->_cbTextFontSize->findText(QString::number(frame->GetFontSize()));
            if (index >= 0)
                ui->_cbTextFontSize->setCurrentIndex(index);
        }
        break;
    case ReportGraphicsArrow::Kind:
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageArrow);
        ui->_labelArrowColor->setColor(static_cast<ReportGraphicsArrow *>(item)->GetColor());
        break;
    case 7:
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageImage);
        break;
    default:
        // Other item types have no property page, so they are forgotten and later font or colour
        // changes find nothing to act on.
        ForgetSelectedItem();
        ui->_stackedWidgetItemPros->setCurrentWidget(ui->_pageNull);
        break;
    }
}

void WidgetReport::timerDone_updateWidget()
{
    if (!isVisible())
        return;
    ui->_widgetLeftTop->update();
    ui->_widgetLeftBottom->update();
    ui->_widgetContainerBottom->update();
}

void WidgetReport::on__btnPageSettings_clicked()
{
    // isHidden() looks at this widget's own flag. isVisible() would also be false when only a
    // parent is hidden, and the flip would then go wrong.
    ui->_widgetPageSettings->setVisible(ui->_widgetPageSettings->isHidden());
}

void WidgetReport::on__btnObjectDetails_clicked()
{
    // The arrow on the button follows its checked state, not the panel, so code that shows or
    // hides the panel elsewhere must set the button too.
    ui->_widgetObjectDetails->setVisible(ui->_widgetObjectDetails->isHidden());
}

// The step is added to a factor where 1.0 is full size: from 1.0 a step of 0.1 shows "110%". The
// label changes only if the scene accepts the value, and it shows the zoom read back from the
// scene.
void WidgetReport::ZoomStep(double step)
{
    if (m_scene.SetZoom(m_scene.GetZoom() + step))
        ui->_labelZoomValue->setText(QStringLiteral("%1%").arg(static_cast<int>(m_scene.GetZoom() * 100)));
    update();
}

void WidgetReport::on__btnZoomIn_clicked() { ZoomStep(0.1); }
void WidgetReport::on__btnZoomOut_clicked() { ZoomStep(-0.1); }

void WidgetReport::on__btnNextPage_clicked()
{
    m_scene.NextPage();
    RefreshPageNumber();
}

void WidgetReport::on__btnPreviousPage_clicked()
{
    m_scene.PreviousPage();
    RefreshPageNumber();
}

void WidgetReport::on__btnExport_clicked()
{
    DlgSaveAs2Report dialog;
    // Save type 2 goes with ".pdf" here, as 3 goes with ".rep" in on__btnSave_clicked. The suffix
    // is added to whatever the dialog returns, so "out/a" becomes "out/a.pdf".
    dialog.SetSaveType(2);
    if (dialogRunner()(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetSaveFilePath() + QStringLiteral(".pdf");
    // Override cursors stack, so this needs exactly one restore. The result is kept in a variable
    // so that the normal cursor is back before the message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = m_scene.ExportPdf(path);
    QApplication::restoreOverrideCursor();
    tellSaved(written, path);
}

void WidgetReport::on__btnSave_clicked()
{
    DlgSaveAs2Report dialog;
    dialog.SetSaveType(3);
    if (dialogRunner()(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetSaveFilePath() + QStringLiteral(".rep");
    qDebug().noquote() << path;
    tellSaved(m_scene.SaveRep(path, this), path);
}

// The conditional binds weaker than +, so the path is added to the failure text only: "Save
// failed: " and the path in native separators, or just "Saved successfully".
void WidgetReport::tellSaved(bool written, const QString &path)
{
    // "Saved successfully" / "Save failed"
    showTip(written ? UiTextTable::text(730) : UiTextTable::text(802) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// These four buttons insert nothing themselves; they set the mode the scene holds: 1 text, 2 text
// remark, 3 image, 4 arrow.
void WidgetReport::on__btnInsertTextComment_clicked() { m_scene.insertionMode = 2; }
void WidgetReport::on__btnInsertText_clicked() { m_scene.insertionMode = 1; }
void WidgetReport::on__btnInsertArrow_clicked() { m_scene.insertionMode = 4; }
void WidgetReport::on__btnInsertImage_clicked() { m_scene.insertionMode = 3; }

void WidgetReport::on__btnAddPage_clicked()
{
    // Caps a report at 99 pages: with 98 one more is added, with 99 the click does nothing.
    if (m_scene.PageCount() <= 98) {
        m_scene.AddPage();
        RefreshPageNumber();
    }
}

void WidgetReport::on__btnDeletePage_clicked()
{
    m_scene.DeletePage();
    RefreshPageNumber();
}

// Despite its name, this button empties the report and restores the "New report" title; the page
// itself stays open.
void WidgetReport::on__btnClose_clicked()
{
    m_scene.ClearReport();
    ui->_labelReportName->setText(UiTextTable::text(617)); // "New report"
    RefreshPageNumber();
}

void WidgetReport::on__btnPopUpSaveType_clicked()
{
    QMenu menu(this);
    menu.addAction(UiTextTable::text(65));  // "Save"
    menu.addAction(UiTextTable::text(184)); // "Save as"
    menu.exec(ui->_btnPopUpSaveType->mapToGlobal(QPoint(0, ui->_btnPopUpSaveType->height())));
}

void WidgetReport::on__cbPageSize_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current entry. Only 0 to 2 stand for a page size.
    if (index < 0 || index > 2)
        return;
    m_scene.SetPageSize(index);
    ui->_labelZoomValue->setText(QStringLiteral("100%"));
}

// clicked() comes from the user only, so setting the box from code would not reach the scene.
void WidgetReport::on__checkBoxUseLogo_clicked() { m_scene.SetLogoVisible(ui->_checkBoxUseLogo->isChecked()); }

void WidgetReport::on__btnBrowseLogo_clicked()
{
    const QString path = logoChooser()(m_lastLogoFolder);
    if (path.isEmpty())
        return;
    // The next browse starts in this folder. A cancelled choice returns above and keeps the
    // earlier one.
    m_lastLogoFolder = QFileInfo(path).absolutePath();
    m_scene.SetLogoImage(path);
    ui->_labelLogo->setFillWhole(true);
    ui->_labelLogo->setPixmap(QPixmap(path));
    m_scene.update();
}

void WidgetReport::on__btnUseDefault_clicked()
{
    m_scene.UseDefaultLogo();
    m_scene.update();
}

// Also runs when slot_updateItemPros sets the box, and then just writes the item's own size back.
// The check for type 5 keeps this box from changing a text remark, which is type 4 and has its own
// box.
void WidgetReport::on__cbTextFontSize_currentIndexChanged(const QString &text)
{
    QGraphicsItem *item = SelectedItem();
    if (!item || item->type() != 5)
        return;
    if (auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item)) {
        frame->SetFontSize(text.toInt());
        m_scene.update();
    }
}

void WidgetReport::on__cbTextCommemtFontSize_currentIndexChanged(const QString &text)
{
    QGraphicsItem *item = SelectedItem();
    if (!item || item->type() != 4)
        return;
    if (auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item)) {
        frame->SetFontSize(text.toInt());
        m_scene.update();
    }
}

void WidgetReport::on__btnPrint_clicked() { m_scene.PrintPreview(); }

void WidgetReport::on__btnSelectArrowColor_clicked()
{
    const QColor color = colorChooser()(this);
    if (!color.isValid())
        return;
    ui->_labelArrowColor->setColor(color);
    QGraphicsItem *item = SelectedItem();
    // The label takes the new colour in any case, but an arrow is recoloured only if it is still
    // in the scene and still selected there, not merely the last one clicked.
    if (item && item->type() == ReportGraphicsArrow::Kind && item->isSelected()) {
        static_cast<ReportGraphicsArrow *>(item)->SetColor(color);
        m_scene.update();
    }
}

QListWidget *WidgetReport::FileList() const { return ui->_listWidget; }

void WidgetReport::SetupFileList()
{
    QListWidget *list = ui->_listWidget;
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(132, 90));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSpacing(10);
    // Top to bottom in a strip one item high: the pictures form one row.
    list->setFlow(QListView::TopToBottom);
    // Must follow setMovement(Static), which switches dragging off; in the other order pictures
    // could not be dragged out of the strip.
    list->setDragEnabled(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// A file that yields no icon gets no entry. The 132 by 90 matches the list's icon size and the
// redraw in slot_EditImage, so change them together. The list owns the item once it is added.
void WidgetReport::AddFileItem(const QString &path)
{
    const QIcon icon = MakeFileIcon(path, 132, 90, 0);
    if (icon.isNull())
        return;
    auto *item = new QListWidgetItem(icon, QFileInfo(path).fileName());
    item->setSizeHint(QSize(180, 113));
    item->setData(Qt::UserRole, path);
    // The tool tip doubles as the stored path: search, editing, opening the folder and adding to
    // the report all read it from this role, so it must stay the bare full path.
    item->setData(Qt::ToolTipRole, path);
    ui->_listWidget->addItem(item);
}

void WidgetReport::slot_loadDirImage(const QString &dir)
{
    ui->_labelDirPath->setText(dir);
    ui->_listWidget->clear();
    QDir folder(dir);
    // The test for an empty name matters because QDir treats an empty path as the current
    // directory, which would then be listed. In either failing case the strip stays empty, as it
    // was cleared first.
    if (!dir.isEmpty() && folder.exists()) {
        // Reversed name order: pictures named by their capture time come newest first.
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name | QDir::Reversed);
        for (const QFileInfo &entry : entries)
            if (entry.suffix() == QLatin1String("jpg"))
                AddFileItem(entry.absoluteFilePath());
    }
    // New entries start visible, so a search text still in the box has to be applied to them
    // again.
    if (!ui->_lineEditSearch->text().isEmpty())
        slot_SearchFile();
}

// Hides entries instead of removing them, so clearing the text brings all back. Only the file name
// is compared, ignoring case: "img" finds "IMG_01.jpg", but a folder called "img" matches nothing.
void WidgetReport::slot_SearchFile()
{
    const QString text = ui->_lineEditSearch->text();
    for (int i = 0; i < ui->_listWidget->count(); ++i) {
        QListWidgetItem *item = ui->_listWidget->item(i);
        const QString name = QFileInfo(item->data(Qt::ToolTipRole).toString()).fileName();
        item->setHidden(!text.isEmpty() && !name.contains(text, Qt::CaseInsensitive));
    }
}

void WidgetReport::on__lineEditSearch_textChanged(const QString &) { slot_SearchFile(); }

void WidgetReport::on__btnSelectDir_clicked()
{
    if (m_selectDir.isVisible())
        return;
    const QPoint corner = ui->_btnSelectDir->mapToGlobal(QPoint(0, ui->_btnSelectDir->height() - 1));
    QPoint place(corner.x() - 100, corner.y() - m_selectDir.height());
    // Above the button and 100 pixels to its left, but never off the screen: the button sits
    // at the page's left edge, where the window would lose its left part.
    if (QScreen *screen = ui->_btnSelectDir->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 with
        // a window 300 wide, x is held between 0 and 1620, so -60 becomes 0. The std::max keeps
        // the upper limit from falling below the lower one when the window is larger than the
        // screen.
        place.setX(qBound(area.left(), place.x(), std::max(area.left(), area.right() + 1 - m_selectDir.width())));
        place.setY(qBound(area.top(), place.y(), std::max(area.top(), area.bottom() + 1 - m_selectDir.height())));
    }
    // Placed before it is shown, so that it does not appear at its former position first.
    m_selectDir.move(place);
    m_selectDir.show();
    m_selectDir.LoadDirs(std::vector<QString>(LibraryDirs.cbegin(), LibraryDirs.cend()));
}

void WidgetReport::slot_EditImage()
{
    QListWidgetItem *current = ui->_listWidget->currentItem();
    if (!current)
        return;
    const QString path = current->data(Qt::ToolTipRole).toString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    std::vector<QString> entries;
    QString currentPath = path;
    int index = 0;
    const QFileInfo info(path);
    // Lists the files of the same suffix in the picture's folder, so the editor gets its
    // neighbours too, and index tells where to start. For "p/a.jpg" the filter is "*.jpg" in "p".
    listDirEntries(info.absolutePath(), entries, QStringList(QStringLiteral("*.") + info.suffix()), currentPath, &index);
    // A negative index means the picture was not found in the list. Cast to unsigned below it
    // would become a huge number, so the editor starts at the first entry.
    if (index < 0)
        index = 0;
    int result = 0;
    {
        // The editor lives only inside this block and is gone before the thumbnail is made again.
        // If the maker gives none, nothing happens.
        const std::unique_ptr<ImageEditor> editor = ImageEditor::make(m_makeEditor);
        if (!editor)
            return;
        editor->SetFileModeBySuffix(path);
        editor->SetFileList(entries, static_cast<unsigned>(index));
        result = editorRunner()(*editor);
    }
    // Only an accepted edit makes the thumbnail anew; after a cancel the strip keeps the old one.
    if (result != QDialog::Accepted)
        return;
    // The strip may have been reloaded while the editor ran: the item is found again by its
    // path rather than through the pointer taken before.
    for (int i = 0; i < ui->_listWidget->count(); ++i) {
        QListWidgetItem *item = ui->_listWidget->item(i);
        if (item->data(Qt::ToolTipRole).toString() == path)
            item->setData(Qt::DecorationRole, MakeFileIcon(path, 132, 90, 0));
    }
}

void WidgetReport::on__listWidget_itemDoubleClicked(QListWidgetItem *) { slot_EditImage(); }

void WidgetReport::slot_OpenDir()
{
    QListWidgetItem *current = ui->_listWidget->currentItem();
    if (!current)
        return;
    const QString path = current->data(Qt::ToolTipRole).toString();
    // The path goes to the desktop as one argument, never inside a command line.
    if (!path.isEmpty() && QFileInfo::exists(path))
        DesktopShell::instance().showInFolder(path);
}

void WidgetReport::on__listWidget_customContextMenuRequested(const QPoint &)
{
    if (!ui->_listWidget->currentItem())
        return;
    // The cursor position is used because the signal's point is relative to the list, not the
    // screen. popup() returns at once, which works because the menu is a member and outlives this
    // call.
    m_listMenu->popup(QCursor::pos());
}

// Adds the selected pictures to the page now shown and keeps what is there, unlike CreateReport,
// which clears the report first. The stagger is the same, (50, 140) then (56, 146), with smaller
// frames of 384 by 288.
void WidgetReport::slot_CreateRreport()
{
    int counter = 140;
    const QList<QListWidgetItem *> selected = ui->_listWidget->selectedItems();
    for (QListWidgetItem *item : selected) {
        const QString path = item->data(Qt::ToolTipRole).toString();
        if (QFileInfo::exists(path))
            pictureAdder()(m_scene, m_scene.GetCurrentPage(), QRectF(counter - 90, counter, 384, 288), path);
        counter += 6;
    }
}

void WidgetReport::LoadDirTree(QTreeWidget *tree, const QString &dir)
{
    if (!tree)
        return;
    tree->clear();
    tree->setColumnCount(1);
    QTreeWidgetItem *top = FolderTreeItems::TopItem(dir);
    // With no top item for the folder the tree stays empty, since it was cleared before.
    if (!top)
        return;
    tree->addTopLevelItem(top);
    // Works only once the item is in the tree; before addTopLevelItem the call would have no
    // effect.
    top->setExpanded(true);
}

void WidgetReport::AddSubDirs(const QString &dir, QTreeWidgetItem *parent)
{
    FolderTreeItems::AddSubFolders(dir, parent);
}
