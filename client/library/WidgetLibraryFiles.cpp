/*
 * Runs the file library page: a folder tree on the left, a thumbnail list in the middle and a
 * panel of picture properties. Selecting a folder makes it the current one, has the control renew
 * its recorded files and then fill the list. Clicking a file loads it into m_picture when it is a
 * jpg and draws the panel from there; double-clicking opens it. Tree and list items carry their
 * paths as item data, and the handlers work from those paths. m_currentFolderItem is shared by the
 * folder handlers, so code that reloads or deletes tree items has to clear it or look it up again.
 */
#include "WidgetLibraryFiles.h"
#include "ui_WidgetLibraryFiles.h"

#include "DesktopShell.h"
#include "DialogCreateChildDir.h"
#include "FileHelpers.h"
#include "LibraryResources.h"
#include "ProgramSettings.h"
#include "TempUnits.h"
#include "UiTextTable.h"
#include "WLF_Control.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Keeping the path in the tooltip role also makes Qt show it when the mouse rests on the folder.
constexpr int FolderRole = Qt::ToolTipRole; // folder items: their folder path
constexpr int FileRole = Qt::UserRole;      // file items: their file path
// Pixels per table row. The property tables have no scroll bars, so their fixed height has to be
// the row count times this value.
constexpr int RowHeight = 22;

// Stands between the labels and values of a picture's text notes, which arrive as one string;
// ShowTextNotes splits on it.
const QString kSeparator = QStringLiteral("(^_^)");

// Shared by the two file view menus and the folder menu.
const QString kMenuStyle = QStringLiteral(
    "QMenu{color:white;background-color:rgb(68,69,73);border:1px solid rgb(100,100,100);}"
    "QMenu::item:selected{background-color:rgb(90,90,90);}"
    "QMenu::separator{height:1px;background:rgb(100,100,100);margin:2px 6px;}");

// Accepts null and then returns an empty path, so handlers can pass m_currentFolderItem unchecked
// and test just the string.
QString folderOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, FolderRole).toString() : QString();
}

// Sets a cell's text, making the cell when it is missing.
void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = table->item(row, column))
        cell->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

// Adds one label and value pair below the last row. The row count read before the insert is the
// index of the new row.
void appendRow(QTableWidget *table, const QString &label, const QString &value)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(label));
    table->setItem(row, 1, new QTableWidgetItem(value));
}

// Turns a Celsius value into the unit chosen for display, with one decimal: 36.64 reads "36.6"
// while that unit is Celsius.
QString temperatureText(float celsius)
{
    return QString::number(double(CelsiusToUnit(celsius, GetTempUnit())), 'f', 1);
}

} // namespace

// Returns a reference to a static function object, so assigning to the result replaces the folder
// dialog for later calls. An empty result means that nothing was chosen.
std::function<QString(QWidget *)> &WidgetLibraryFiles::folderChooser()
{
    static std::function<QString(QWidget *)> chooser = [](QWidget *parent) {
        return QFileDialog::getExistingDirectory(parent, UiTextTable::text(187), QString(), // "Choose folder"
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    return chooser;
}

// Replaceable in the same way as folderChooser(). The runner's result is compared with
// QDialog::Accepted, so a replacement has to return that value for the folder to be created.
std::function<int(DialogCreateChildDir &)> &WidgetLibraryFiles::childDirDialogRunner()
{
    static std::function<int(DialogCreateChildDir &)> runner = [](DialogCreateChildDir &dialog) { return dialog.exec(); };
    return runner;
}

// The order matters: setupUi has to create the widgets before anything touches ui, and the control
// needs its page before it loads folders into the tree. The on__ handlers have no connect call
// here; their names follow Qt's on_object_signal pattern for connecting by name, so renaming a
// widget or a handler breaks that link without a compile error.
WidgetLibraryFiles::WidgetLibraryFiles(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetLibraryFiles)
{
    initLibraryResources();
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutMain);

    m_tabTitle = UiTextTable::text(3); // "Lib. File"
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_libray files.png"), QSize(), QIcon::Selected, QIcon::Off);
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_libray files_down.png"), QSize(), QIcon::Selected,
                      QIcon::On);
    setWindowTitle(m_tabTitle);
    setWindowIcon(m_tabIcon);
    ui->_btnAddDir->setIcon(QIcon(QStringLiteral(":/Image/res/库文件/left_add_dir.png")));
    ui->_btnAddDir->setToolTip(UiTextTable::text(276)); // "Add an existing folder to the library"
    ui->_btnRefreshDir->setIcon(QIcon(QStringLiteral(":/Image/res/库文件/Refresh_Icon.png")));
    ui->_btnRefreshDir->setToolTip(UiTextTable::text(277)); // "Refresh the library file"
    ui->_btnCreateReport->setIcon(QIcon(QStringLiteral(":/Image/res/库文件/CreateReport.png")));
    ui->_btnCreateReport->setToolTip(UiTextTable::text(280)); // "Import the selected image into report"
    ui->_btnSortByDate->setToolTip(UiTextTable::text(278));   // "Sort items by date"
    ui->_btnGroupByPath->setToolTip(UiTextTable::text(279));  // "Sort &amp; groupping items by dir. &amp; name"
    ui->_btnGroupByDate->setToolTip(UiTextTable::text(279));
    ui->_labelSearchIcon->setPixmap(QPixmap(QStringLiteral(":/Image/res/库文件/search.png")));

    ui->_btnSortByDate->setCheckable(true);
    ui->_btnGroupByPath->setCheckable(true);
    ui->_btnGroupByDate->setCheckable(true);
    ui->_cbSortOrder->addItems({UiTextTable::text(281), UiTextTable::text(282)}); // "Newest top", "Oldest top"
    ui->_cbSortOrder->setCurrentIndex(0);
    // 0 means the combo box holds the two date orders, 1 the two name orders. Set before the call
    // below, which therefore finds the right entries and only sets the buttons.
    m_sortComboKind = 0;
    on__btnSortByDate_clicked();

    // Owned by the page through the QObject parent, so there is no delete for it in the
    // destructor.
    m_control = new WLF_Control(this);
    m_control->SetWidget(this);

    ui->_treeWidgetFolder->setHeaderHidden(true);
    ui->_treeWidgetFolder->setColumnCount(1);
    m_control->LoadLibraryDirs(readTextListSetting(LibraryDirs));

    ui->_treeWidgetDate->hide();
    ui->_treeWidgetDate->header()->hide();
    InitPropertyTables();

    ui->_lineEditSearch->setPlaceholderText(UiTextTable::text(283)); // "Search"
    // The search runs on Enter, not while the user is typing.
    connect(ui->_lineEditSearch, &QLineEdit::returnPressed, this, &WidgetLibraryFiles::slot_SearchItem);

    ui->_graphicsView->hide();
    InitResourceView();
    InitContextMenus();
    InitStyleSheets();
    ui->_btnSortByDate->hide();
    ui->_btnGroupByPath->hide();
    ui->_btnGroupByDate->hide();
    ui->_cbSortOrder->hide();
    ui->_labelPro_PhotoTime->hide();
    ui->_labelPro_Image->hide();
    InitTexts();
}

// Frees the struct of widget pointers; the widgets themselves are children of the page and go with
// it.
WidgetLibraryFiles::~WidgetLibraryFiles()
{
    delete ui;
}

QTreeWidget *WidgetLibraryFiles::GetFolderTree() const
{
    return ui->_treeWidgetFolder;
}

// Always null, with a line in the log: the thumbnails live in a list widget, so there is no
// graphics scene to hand out.
QObject *WidgetLibraryFiles::GetResourceScene() const
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: Enter in an invalid function---------------------------!!!!");
    return nullptr;
}

// Sets the list up as a wrapping grid of icons that cannot be dragged. Adjust lays the icons out
// again when the width changes, which is why no horizontal scroll bar is needed. The custom menu
// policy makes the list emit the signal that opens the menus below.
void WidgetLibraryFiles::InitResourceView()
{
    QListWidget *view = ui->_listWidgetResourceView;
    view->setViewMode(QListView::IconMode);
    view->setIconSize(m_thumbSize);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setSpacing(10);
    view->setFlow(QListView::LeftToRight);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Builds both menus once and keeps them for later requests, unlike the folder menu, whose entries
// depend on the item. The actions carry no file: their slots read the list's current item or
// selection when triggered.
void WidgetLibraryFiles::InitContextMenus()
{
    QListWidget *view = ui->_listWidgetResourceView;
    m_itemMenu = new QMenu(view);
    m_itemMenu->addAction(UiTextTable::text(249), this, &WidgetLibraryFiles::slot_Item_Open); // "Open"
    m_itemMenu->addAction(UiTextTable::text(250), this,                                        // "Open in Windows Explorer"
                          &WidgetLibraryFiles::slot_Item_OpenInWindowsExplore);
    m_itemMenu->addAction(UiTextTable::text(251), this, &WidgetLibraryFiles::on__btnCreateReport_clicked); // "Create report"
    m_itemMenu->addSeparator();
    m_itemMenu->addAction(UiTextTable::text(192), this, &WidgetLibraryFiles::slot_Item_Delete); // "Delete"
    m_blankMenu = new QMenu(view);
    m_blankMenu->addAction(UiTextTable::text(334), this, &WidgetLibraryFiles::slot_Fresh_View); // "Refresh"
    m_itemMenu->setStyleSheet(kMenuStyle);
    m_blankMenu->setStyleSheet(kMenuStyle);
}

// Colours the page. setStyleSheet replaces a widget's whole sheet, so the scroll bar rules are
// appended to the sheet of each scrolling widget here rather than set in a second call.
void WidgetLibraryFiles::InitStyleSheets()
{
    const QString scrollBar = QStringLiteral(
        "QScrollBar:vertical{width:20px;background:rgb(43,43,43);}"
        "QScrollBar::handle:vertical{min-height:15px;border-radius:4px;background:rgb(90,90,90);}"
        "QScrollBar::add-line:vertical{height:12px;background:rgb(43,43,43);}"
        "QScrollBar::sub-line:vertical{height:12px;background:rgb(43,43,43);}");
    // A plain QWidget subclass does not paint a style sheet background by itself; this attribute
    // makes it do so. The columns below need it for the same reason.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WidgetLibraryFiles{background:rgb(49,49,49);}"));
    for (QWidget *column : {ui->_widgetLeft, ui->_widgetCenter, ui->_widgetRight, ui->_widgetCenterBottom}) {
        column->setAttribute(Qt::WA_StyledBackground);
        // Selecting by object name keeps the background from spreading to the child widgets. A
        // column named "_widgetLeft" gets the rule "QWidget#_widgetLeft{...}".
        column->setStyleSheet(QStringLiteral("QWidget#%1{background:rgb(49,49,49);}").arg(column->objectName()));
    }
    ui->_treeWidgetFolder->setStyleSheet(QStringLiteral(
        "QTreeWidget{color:white;background:rgb(49,49,49);border:none;}"
        "QTreeView::branch:closed:has-children{image:url(:/Image/res/库文件/树_箭头向右 - 副本.png);}"
        "QTreeView::branch:open:has-children{image:url(:/Image/res/库文件/树_箭头向下 - 副本.png);}")
                                         + scrollBar);
    ui->_scrollAreaFolder->setStyleSheet(QStringLiteral("QScrollArea{background:rgb(49,49,49);border:none;}") + scrollBar);
    ui->_listWidgetResourceView->setStyleSheet(QStringLiteral(
        "QListWidget{font-size:11px;color:rgb(128,128,128);background:rgb(36,36,36);border:none;}"
        "QListWidget::item:selected{color:white;background:rgb(90,90,90);}"
        "QListWidget::item:hover{color:white;background:rgb(128,128,128);}")
                                               + scrollBar);
    ui->_graphicsView->setStyleSheet(scrollBar);
    const QString titleButton = QStringLiteral(
        "QPushButton{color:white;background:transparent;border:none;padding:2px 6px;}"
        "QPushButton:hover{background:rgb(74,80,96);}QPushButton:pressed{background:rgb(34,37,43);}");
    for (QPushButton *button : {ui->_btnAddDir, ui->_btnRefreshDir, ui->_btnCreateReport})
        button->setStyleSheet(titleButton);
    // The image is bound to the strip by its name, while the QLabel rule is meant to reach the
    // labels inside it.
    for (QWidget *strip : {ui->_widgetLeftTitle, ui->_widgetCenterTitle, ui->_widgetRightTitle})
        strip->setStyleSheet(QStringLiteral("QWidget#%1{border-image:url(:/Image/res/库文件/title.png);}QLabel{color:white;}")
                                 .arg(strip->objectName()));
    ui->_widgetSearch->setStyleSheet(
        QStringLiteral("QWidget#_widgetSearch{border-image:url(:/Image/res/库文件/search_strip.png);}"));
    ui->_lineEditSearch->setStyleSheet(QStringLiteral("QLineEdit{color:white;background:transparent;border:none;}"));
    ui->_widgetBottom->setStyleSheet(QStringLiteral("QWidget#_widgetBottom{border-image:url(:/Image/res/库文件/bottom.png);}"));
    ui->_labelBottom->setStyleSheet(QStringLiteral("color:white;"));
    const QString sortButton = QStringLiteral(
        "QPushButton{background:rgb(60,60,60);border:none;}QPushButton:hover{background:rgb(80,80,80);}"
        "QPushButton:checked{background:rgb(44,111,214);}QPushButton:disabled{background:rgb(40,40,40);}");
    for (QPushButton *button : {ui->_btnSortByDate, ui->_btnGroupByPath, ui->_btnGroupByDate})
        button->setStyleSheet(sortButton);

    // The property panel.
    const QString table = QStringLiteral(
        "QTableWidget{color:white;gridline-color:rgb(111,111,111);selection-background-color:rgb(128,128,128);"
        "background:rgb(58,58,58);border:none;}");
    for (QTableWidget *t : {ui->_tableWidgetMeasuring, ui->_tableWidgetParameter, ui->_tableWidgetImageInfo,
                            ui->_tableWidgetNotes})
        t->setStyleSheet(table);
    for (QLabel *caption : {ui->_labelMeasuring, ui->_labelMeasuringUnit, ui->_labelParameter, ui->_labelImageInfo,
                            ui->_labelNotes, ui->_labelRemarks})
        caption->setStyleSheet(QStringLiteral("color:rgb(200,200,200);"));
    ui->_textEditRemarks->setStyleSheet(QStringLiteral("QTextEdit{color:white;background:rgb(49,49,49);}"));
    ui->_scrollAreaImageInfo->setStyleSheet(QStringLiteral("QScrollArea{background:rgb(49,49,49);border:none;}") + scrollBar);
    ui->_scrollAreaImageInfoContents->setStyleSheet(
        QStringLiteral("QWidget#_scrollAreaImageInfoContents{background:rgb(49,49,49);}"));
}

// Puts the texts from the table on the buttons and captions. The bottom label's text is a starting
// value that UpdateCountText replaces.
void WidgetLibraryFiles::InitTexts()
{
    ui->_btnAddDir->setText(UiTextTable::text(415));       // "Add"
    ui->_btnRefreshDir->setText(UiTextTable::text(334));   // "Refresh"
    ui->_btnCreateReport->setText(UiTextTable::text(251)); // "Create report"
    ui->_labelBottom->setText(UiTextTable::text(416));     // "0 item (0 items has been selected)"
    ui->_labelMeasuring->setText(UiTextTable::text(369));  // "Measure:"
    ui->_labelParameter->setText(UiTextTable::text(370));  // "Params:"
    ui->_labelImageInfo->setText(UiTextTable::text(371));  // "Image info:"
    ui->_labelNotes->setText(UiTextTable::text(372));      // "Text remark snapshot:"
    ui->_labelRemarks->setText(UiTextTable::text(373));    // "Remark:"
}

// ---- Sorting and grouping (the controls are hidden; the constructor runs the first) ----

void WidgetLibraryFiles::on__btnSortByDate_clicked()
{
    ui->_btnSortByDate->setChecked(true);
    ui->_btnGroupByPath->setChecked(false);
    ui->_btnGroupByDate->setChecked(false);
    // Refilled only when the combo box holds the name orders. Coming from the other date mode, the
    // entries and the user's choice of order stay as they are.
    if (m_sortComboKind == 1) {
        ui->_cbSortOrder->clear();
        ui->_cbSortOrder->addItems({UiTextTable::text(281), UiTextTable::text(282)}); // "Newest top", "Oldest top"
        ui->_cbSortOrder->setCurrentIndex(0);
        m_sortComboKind = 0;
    }
}

void WidgetLibraryFiles::on__btnGroupByPath_clicked()
{
    ui->_btnSortByDate->setChecked(false);
    ui->_btnGroupByPath->setChecked(true);
    ui->_btnGroupByDate->setChecked(false);
    // Swaps the date orders for the name orders once; pressing the button again keeps a chosen
    // "Z-A".
    if (m_sortComboKind == 0) {
        ui->_cbSortOrder->clear();
        ui->_cbSortOrder->addItems({QStringLiteral("A-Z"), QStringLiteral("Z-A")});
        ui->_cbSortOrder->setCurrentIndex(0);
        m_sortComboKind = 1;
    }
    GetResourceScene(); // the page has no thumbnail scene to arrange
}

void WidgetLibraryFiles::on__btnGroupByDate_clicked()
{
    ui->_btnSortByDate->setChecked(false);
    ui->_btnGroupByPath->setChecked(false);
    ui->_btnGroupByDate->setChecked(true);
    // Shares kind 0 with sorting by date, because both modes offer the same two orders.
    if (m_sortComboKind == 1) {
        ui->_cbSortOrder->clear();
        ui->_cbSortOrder->addItems({UiTextTable::text(281), UiTextTable::text(282)});
        ui->_cbSortOrder->setCurrentIndex(0);
        m_sortComboKind = 0;
    }
    GetResourceScene();
}

// ---- Folder tree ----

void WidgetLibraryFiles::ShowFolder(QTreeWidgetItem *item)
{
    // Null is accepted, as when a refresh no longer finds the folder: the view and the current
    // folder then stay unchanged.
    if (!item)
        return;
    m_currentFolderItem = item;
    const QString dir = folderOf(item);
    // The recorded list has to be renewed before it is shown, otherwise the view would be filled
    // from what the last look at the folder found.
    m_control->UpdateDirFiles(dir);
    m_control->ShowDirFiles(item, 0);
}

// Empty because the selection handler below shows the folder, which also covers moving through the
// tree with the keyboard.
void WidgetLibraryFiles::on__treeWidgetFolder_itemClicked(QTreeWidgetItem *, int) {}

void WidgetLibraryFiles::on__treeWidgetFolder_itemSelectionChanged()
{
    // The panel describes a file of the folder shown so far, so it is emptied before the view
    // changes.
    HidePropertyGroups();
    ui->_labelPro_FileName->clear();
    const QList<QTreeWidgetItem *> selected = ui->_treeWidgetFolder->selectedItems();
    // With nothing selected, or several folders, the view keeps its present content.
    if (selected.size() == 1)
        ShowFolder(selected.first());
}

// Walks the tree from the top, parents before their children, and returns the first item whose
// stored path is exactly equal. Spelling counts: "/lib/" does not find "/lib", so pass a path in
// the form the items hold.
QTreeWidgetItem *WidgetLibraryFiles::FindFolderItem(const QString &path) const
{
    // folderOf gives an empty string for an item without a path, so an empty search would match
    // such an item.
    if (path.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(ui->_treeWidgetFolder); *it; ++it)
        if (folderOf(*it) == path)
            return *it;
    return nullptr;
}

void WidgetLibraryFiles::on__btnRefreshDir_clicked()
{
    // Taken as text before the reload, because the item pointer may not outlive it; the folder is
    // then searched for again by this path.
    const QString remembered = folderOf(m_currentFolderItem);
    m_control->LoadLibraryDirs(readTextListSetting(LibraryDirs));
    m_currentFolderItem = FindFolderItem(remembered);
    // Null when the folder has left the library or the disk; the calls below then leave the view
    // alone.
    if (m_currentFolderItem)
        m_currentFolderItem->setSelected(true);
    ShowFolder(m_currentFolderItem);
    ui->_treeWidgetFolder->expandAll();
}

// Makes a new menu for each request, since the entries depend on the item. The caller has to see
// to its deletion.
QMenu *WidgetLibraryFiles::BuildFolderMenu(QTreeWidgetItem *item)
{
    auto *menu = new QMenu(this);
    menu->setStyleSheet(kMenuStyle);
    menu->addAction(UiTextTable::text(334), this, &WidgetLibraryFiles::slot_refreshContent);         // "Refresh"
    menu->addAction(UiTextTable::text(250), this, &WidgetLibraryFiles::slot_openDirInWindowsExplore); // "Open in Windows Explorer"
    menu->addAction(UiTextTable::text(41), this, &WidgetLibraryFiles::slot_createChildDir);           // "Create Subfolder"
    // Top-level items are the library folders from the settings and get no delete entry.
    // slot_deleteDir makes the same check again.
    if (item && item->parent()) {
        menu->addSeparator();
        menu->addAction(UiTextTable::text(422), this, &WidgetLibraryFiles::slot_deleteDir); // "Delete folder"
    }
    return menu;
}

void WidgetLibraryFiles::on__treeWidgetFolder_customContextMenuRequested(const QPoint &pos)
{
    QTreeWidgetItem *item = ui->_treeWidgetFolder->itemAt(pos);
    if (!item)
        return;
    // Set before the menu opens, because its slots take no argument and work on the current
    // folder. A right click thus changes the current folder without filling the view.
    m_currentFolderItem = item;
    // Shown without a nested event loop; the menu deletes itself once closed.
    QMenu *menu = BuildFolderMenu(item);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position is relative to the viewport, not to the tree widget with its frame, so the
    // viewport has to map it.
    menu->popup(ui->_treeWidgetFolder->viewport()->mapToGlobal(pos));
}

void WidgetLibraryFiles::slot_refreshContent()
{
    slot_Fresh_View();
}

void WidgetLibraryFiles::slot_openDirInWindowsExplore()
{
    const QString dir = folderOf(m_currentFolderItem);
    if (!dir.isEmpty())
        DesktopShell::instance().openFile(dir);
}

// Refuses empty names, "." and "..", and both kinds of slash. The backslash is refused on Linux
// too, where a file name may contain it, because LibraryPath treats it as a separator.
bool WidgetLibraryFiles::IsPlainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void WidgetLibraryFiles::slot_createChildDir()
{
    // Kept as text, not as an item: the dialog lets other events run, and the item may be gone
    // when it closes.
    const QString parentDir = folderOf(m_currentFolderItem);
    if (parentDir.isEmpty())
        return;
    DialogCreateChildDir dialog(nullptr);
    dialog.SetParentDirPath(parentDir);
    if (childDirDialogRunner()(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.GetChildDirName();
    // Only a plain name below the chosen folder: "../x" or "a/b" would land elsewhere.
    if (!IsPlainFolderName(name)) {
        qDebug().noquote() << QStringLiteral("Library: sub-folder name refused: \"%1\"").arg(name);
        return;
    }
    // Brought into the library's own spelling, so that the path stored in the new item equals the
    // one other lookups use.
    const QString path = WLF_Control::LibraryPath(dialog.GetChildDirPath());
    // True for a file of that name as well as for a folder; in both cases nothing is created and
    // no item is added.
    if (QFileInfo::exists(path))
        return;
    // mkdir makes the last level alone, so it fails if the parent folder has disappeared in the
    // meantime.
    if (!QDir().mkdir(path)) {
        qDebug().noquote() << QStringLiteral("Library: cannot create the folder \"%1\"").arg(path);
        return;
    }
    // The tree may have been rebuilt while the dialog was open: find the folder again.
    QTreeWidgetItem *parentItem = FindFolderItem(parentDir);
    if (!parentItem)
        return;
    auto *child = new QTreeWidgetItem(parentItem, QStringList{name});
    // Without this path the item could not be found, shown, opened or deleted, as those steps
    // start from folderOf.
    child->setData(0, FolderRole, path);
    parentItem->setExpanded(true);
}

void WidgetLibraryFiles::slot_deleteDir()
{
    QTreeWidgetItem *item = m_currentFolderItem;
    const QString dir = folderOf(item);
    // The empty test comes first: with no current item the path is empty, and item->parent() is
    // not reached on a null pointer.
    if (dir.isEmpty() || !item->parent())
        return;
    // A folder that is already gone from the disk skips the deletion, and just its item is
    // removed.
    if (QDir(dir).exists() && !DeleteDir(dir)) {
        // Whatever could not be removed is still there: the folder keeps its item.
        qDebug().noquote() << QStringLiteral("Library: the folder \"%1\" was not deleted whole").arg(dir);
        return;
    }
    // Cleared before the delete, not after. Removing a selected item can fire the selection
    // handler, which may already set a new current folder that a later reset would wipe out.
    m_currentFolderItem = nullptr;
    // Takes the item out of the tree together with the items of its sub-folders.
    delete item;
}

// Deletes a folder with its content, depth first, since rmdir removes empty folders only. It goes
// on after a failure, so as much as possible is deleted, and returns true only if everything went.
// A folder that does not exist counts as deleted.
bool WidgetLibraryFiles::DeleteDir(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return true;
    bool ok = true;
    // Hidden and system entries have to be listed too: one left behind would make the rmdir at the
    // end fail.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString full = entry.absoluteFilePath();
        // Tested before isDir(), which follows links: a link to a folder would otherwise be
        // entered and the content of its target deleted.
        if (entry.isSymLink()) {
            // The link itself goes; its target and the target's permissions stay as they are.
            if (!QFile::remove(full))
                ok = false;
        } else if (entry.isDir()) {
            // The owner needs read and execute rights to list the folder and write rights to
            // remove its entries, so they are added before going down.
            QFile::setPermissions(full, entry.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
            if (!DeleteDir(full))
                ok = false;
        } else {
            // Windows refuses to delete a read-only file, so write permission is given first.
            QFile::setPermissions(full, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            if (!QFile::remove(full))
                ok = false;
        }
    }
    const bool removed = QDir().rmdir(dir.absolutePath());
    // Both are needed: ok remembers failures among the entries, removed tells whether the folder
    // itself went.
    return removed && ok;
}

void WidgetLibraryFiles::on__btnAddDir_clicked()
{
    const QString chosen = folderChooser()(this);
    if (chosen.isEmpty())
        return;
    // The list is read again from the settings, extended and written back, so the new folder is
    // still there at the next start.
    QStringList dirs = readTextListSetting(LibraryDirs);
    dirs.append(chosen);
    writeTextListSetting(LibraryDirs, dirs);
    m_control->LoadLibraryDirs(dirs);
    // The tree has just been loaded again, so an item remembered from before must not be used any
    // more.
    m_currentFolderItem = nullptr;
}

void WidgetLibraryFiles::LoadLibraryDir(const QString &dir)
{
    m_control->LoadLibraryDir(dir);
}

void WidgetLibraryFiles::LoadLibraryDirs(const QStringList &dirs)
{
    m_control->LoadLibraryDirs(dirs);
}

// Pairs each sub-folder's name with the absolute path of the folder it lies in, not with its own
// path. For "/lib" with "a" and "b" the result is ("a", "/lib") and ("b", "/lib"), sorted by name.
// Earlier content of out is dropped.
void WidgetLibraryFiles::ListSubDirs(const QString &dir, std::vector<std::pair<QString, QString>> &out)
{
    out.clear();
    const QDir folder(dir);
    const QString absolute = folder.absolutePath();
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.emplace_back(name, absolute);
}

// Renews the record of the changed folder whether or not it is on show, but refills the view only
// for the current folder.
void WidgetLibraryFiles::slot_dirChanged(const QString &dir)
{
    m_control->ReloadDirFiles(dir);
    // Both sides go through LibraryPath, so "/lib/" in the message still matches an item that
    // holds "/lib".
    if (m_currentFolderItem && WLF_Control::LibraryPath(folderOf(m_currentFolderItem)) == WLF_Control::LibraryPath(dir))
        m_control->ShowDirFiles(m_currentFolderItem, 0);
}

void WidgetLibraryFiles::slot_fileChanged(const QString &) {}
void WidgetLibraryFiles::slot_updateSelectedCount() {}
void WidgetLibraryFiles::slot_updateItemPros(QGraphicsItem *) {}

// ---- File view ----

void WidgetLibraryFiles::ClearResourceView()
{
    ui->_listWidgetResourceView->clear();
}

// Makes the thumbnail at once, in the calling thread, and hands it to the overload below. A file
// that no longer exists adds nothing.
void WidgetLibraryFiles::AddFileItem(const QString &path, QListWidgetItem *item)
{
    if (!QFileInfo::exists(path)) {
        qDebug().noquote() << QStringLiteral("Error File does not exist!!!!!!!!!");
        return;
    }
    AddFileItem(path, item, fileThumbnailImage(path, m_thumbSize.width(), m_thumbSize.height()));
}

// Takes a finished QImage, which Qt allows to be made on a worker thread; the icon is built here,
// on the GUI side. With an item given, just its icon is renewed; with null, a new item is
// appended.
void WidgetLibraryFiles::AddFileItem(const QString &path, QListWidgetItem *item, const QImage &thumbnail)
{
    const QIcon icon = thumbnailIcon(thumbnail);
    // No usable thumbnail means no new item, and an existing item keeps the icon it has.
    if (icon.isNull())
        return;
    if (item) {
        item->setIcon(icon);
        return;
    }
    auto *added = new QListWidgetItem(icon, QFileInfo(path).fileName());
    added->setSizeHint(m_itemSize);
    // The text shows the bare file name; the handlers get the full path from here.
    added->setData(FileRole, path);
    ui->_listWidgetResourceView->addItem(added);
}

// Compares paths exactly, item by item. It lets callers keep a path instead of an item pointer
// across a refill of the view.
QListWidgetItem *WidgetLibraryFiles::FindFileItem(const QString &path) const
{
    QListWidget *view = ui->_listWidgetResourceView;
    for (int i = 0; i < view->count(); ++i)
        if (view->item(i)->data(FileRole).toString() == path)
            return view->item(i);
    return nullptr;
}

void WidgetLibraryFiles::UpdateCountText(int total, int selected)
{
    // A negative total stands for "still loading". The remembered counts stay untouched, and the
    // label is painted at once rather than waiting for the event loop.
    if (total < 0) {
        ui->_labelBottom->setText(UiTextTable::text(420)); // "Loading..."
        ui->_labelBottom->repaint();
        return;
    }
    m_shownTotal = total;
    m_shownSelected = selected;
    // With a total of 12 and 3 selected, this gives "12 Items(3 Items selected)" followed by two
    // spaces.
    ui->_labelBottom->setText(QStringLiteral("%1 %2(%3 %4)  ")
                                  .arg(total)
                                  .arg(UiTextTable::text(418)) // "Items"
                                  .arg(selected)
                                  .arg(UiTextTable::text(419))); // "Items selected"
}

void WidgetLibraryFiles::on__listWidgetResourceView_itemSelectionChanged()
{
    // The selection does not alter the number of files, so the total last given to UpdateCountText
    // is used again.
    UpdateCountText(m_shownTotal, ui->_listWidgetResourceView->selectedItems().size());
}

void WidgetLibraryFiles::GetSelectedFiles(std::vector<QString> &out) const
{
    // The result replaces what the caller's vector held; without a selection it comes back empty.
    out.clear();
    for (const QListWidgetItem *item : ui->_listWidgetResourceView->selectedItems())
        out.push_back(item->data(FileRole).toString());
}

// Fills the property panel for the clicked file. A file that has vanished since the view was
// filled leaves the panel as it is.
void WidgetLibraryFiles::on__listWidgetResourceView_itemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(FileRole).toString();
    const QFileInfo info(path);
    if (!info.exists())
        return;
    ui->_labelPro_FileName->setText(info.fileName());
    // Linux file systems may keep no creation time: the modification time stands in.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.lastModified();
    ui->_labelPro_PhotoTime->setText(created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // A load that fails leaves the picture as it was: without a reset, a later redraw of the
    // panel would show the last picture's data beside this file's name.
    m_picture.Reset();
    // Measurement data is read from jpg files only. The comparison minds the case, and suffix() is
    // the part after the last dot: "a.b.jpg" counts as "jpg".
    if (info.suffix() != QLatin1String("jpg")) {
        HidePropertyGroups();
        return;
    }
    if (m_picture.Load(path, false, nullptr))
        ShowImageProperties(m_picture);
    else
        HidePropertyGroups();
}

void WidgetLibraryFiles::on__listWidgetResourceView_itemDoubleClicked(QListWidgetItem *item)
{
    OpenItem(item);
}

// Chooses the tool by the suffix, in lower case here, so "A.JPG" opens like "a.jpg". Suffixes not
// named below do nothing.
void WidgetLibraryFiles::OpenItem(QListWidgetItem *item)
{
    if (!item)
        return;
    // Copied out first, since the item itself may be deleted while the file is open.
    const QString path = item->data(FileRole).toString();
    if (!QFileInfo::exists(path))
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("seq")) {
        // True leads to a new thumbnail, so the view shows the picture as it is after the editor.
        // The item passed in is not used again.
        if (m_control->OpenFile(path)) {
            // The view may have been refilled while the editor was open: renew the item
            // that shows this file now, if any.
            if (QListWidgetItem *shown = FindFileItem(path))
                AddFileItem(path, shown);
        }
    } else if (suffix == QLatin1String("avi") || suffix == QLatin1String("pdf") || suffix == QLatin1String("mp4")) {
        // Videos and PDF files go to the desktop's own program, not to a tool of this application.
        DesktopShell::instance().openFile(path);
    } else if (suffix == QLatin1String("rep")) {
        m_control->OpenFile(path);
    }
}

void WidgetLibraryFiles::ShowItemInExplorer(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(FileRole).toString();
    if (QFileInfo::exists(path))
        DesktopShell::instance().showInFolder(path);
}

void WidgetLibraryFiles::on__listWidgetResourceView_customContextMenuRequested(const QPoint &pos)
{
    if (!m_itemMenu || !m_blankMenu)
        return;
    QListWidget *view = ui->_listWidgetResourceView;
    // A click on a file offers the file actions, a click between the files just the refresh.
    QMenu *menu = view->itemAt(pos) ? m_itemMenu : m_blankMenu;
    menu->popup(view->viewport()->mapToGlobal(pos));
}

// Works on the current item alone, as does showing it in its folder; deleting and creating a
// report take the whole selection.
void WidgetLibraryFiles::slot_Item_Open()
{
    OpenItem(ui->_listWidgetResourceView->currentItem());
}

void WidgetLibraryFiles::slot_Item_OpenInWindowsExplore()
{
    ShowItemInExplorer(ui->_listWidgetResourceView->currentItem());
}

// Deletes the selected files from the disk and takes their items out of the view. A file that is
// already missing just loses its item.
void WidgetLibraryFiles::slot_Item_Delete()
{
    QListWidget *view = ui->_listWidgetResourceView;
    // selectedItems() returns a list of its own, so deleting items inside the loop does not
    // disturb the iteration.
    for (QListWidgetItem *item : view->selectedItems()) {
        const QString path = item->data(FileRole).toString();
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            // A file that could not be removed keeps its item.
            qDebug().noquote() << QStringLiteral("Library: cannot delete \"%1\"").arg(path);
            continue;
        }
        view->removeItemWidget(item);
        // Deleting the item also removes it from the list widget.
        delete item;
    }
}

// Lists the current folder again; before a folder has been chosen it does nothing, because
// ShowFolder ignores null.
void WidgetLibraryFiles::slot_Fresh_View()
{
    ShowFolder(m_currentFolderItem);
}

// Also reached from the file menu. No paths are passed on: the selection can be read through
// GetSelectedFiles. An empty selection requests nothing.
void WidgetLibraryFiles::on__btnCreateReport_clicked()
{
    if (m_control && !ui->_listWidgetResourceView->selectedItems().isEmpty())
        m_control->RequestCreateReport();
    qDebug().noquote() << QStringLiteral("on__btnCreateReport_clicked ");
}

// Marks matches by selecting them and hides nothing. The earlier selection is lost, because files
// that do not match are deselected. "ir" selects "IR_01.jpg", and an empty search text is
// contained in each name, so it selects all files.
void WidgetLibraryFiles::slot_SearchItem()
{
    const QString text = ui->_lineEditSearch->text();
    QListWidget *view = ui->_listWidgetResourceView;
    for (int i = 0; i < view->count(); ++i) {
        QListWidgetItem *item = view->item(i);
        const QString name = QFileInfo(item->data(FileRole).toString()).fileName();
        item->setSelected(name.contains(text, Qt::CaseInsensitive));
    }
}

// ---- Picture properties panel ----

void WidgetLibraryFiles::InitPropertyTables()
{
    ui->_textEditRemarks->setFixedHeight(70);
    ui->_textEditRemarks->setReadOnly(true);
    const struct
    {
        QTableWidget *table;
        int rows;
    } tables[] = {{ui->_tableWidgetMeasuring, 3},
                  {ui->_tableWidgetParameter, 6},
                  {ui->_tableWidgetNotes, 1},
                  {ui->_tableWidgetImageInfo, 5}};
    for (const auto &t : tables) {
        t.table->setColumnCount(2);
        t.table->setRowCount(t.rows);
        // With 22 pixels a row, the 3 measuring rows take 66 and the 6 parameter rows 132. Code
        // that changes a row count later has to set the height again, or rows are cut off.
        t.table->setFixedHeight(t.rows * RowHeight);
        t.table->horizontalHeader()->hide();
        t.table->verticalHeader()->hide();
        t.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t.table->setSelectionBehavior(QAbstractItemView::SelectRows);
        t.table->setSelectionMode(QAbstractItemView::NoSelection);
        t.table->verticalHeader()->setDefaultSectionSize(RowHeight);
        t.table->verticalHeader()->setMinimumSectionSize(RowHeight);
        t.table->horizontalHeader()->setDefaultSectionSize(150);
        // The label column stays at 150 pixels and the value column takes the rest of the width.
        t.table->horizontalHeader()->setStretchLastSection(true);
        t.table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Each group is as tall as its content; the space left over stays below the last one.
    for (QWidget *group : {ui->_widgetContainerMeasuring, ui->_widgetContainerParameter, ui->_widgetContainerImageInfo,
                           ui->_widgetContainerNotes, ui->_widgetContainerRemarks})
        group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    HidePropertyGroups();
}

// Hides the tables and the remark text as well as their containers, so showing a group again means
// showing both.
void WidgetLibraryFiles::HidePropertyGroups()
{
    QWidget *const hidden[] = {ui->_widgetContainerMeasuring, ui->_tableWidgetMeasuring, ui->_widgetContainerParameter,
                               ui->_tableWidgetParameter,     ui->_widgetContainerImageInfo, ui->_tableWidgetImageInfo,
                               ui->_widgetContainerNotes,     ui->_tableWidgetNotes,     ui->_widgetContainerRemarks,
                               ui->_textEditRemarks};
    for (QWidget *w : hidden)
        w->hide();
}

void WidgetLibraryFiles::ShowImageProperties(JpgPlusImg &picture)
{
    // The symbol of the picture's own unit; the values below are in the display unit.
    ui->_labelMeasuringUnit->setText(TempUnitSymbol(picture.GetTempUnit()));
    // Each part decides for itself whether it has something to show and sets its own widgets.
    ShowRemarks(picture);
    ShowTextNotes(picture);
    ShowMeasureResults(picture);
    ShowMeasureParams(picture);
    ShowImageInfo(picture);
}

// Draws the panel again from the picture already loaded, without reading the file. Temperatures
// and distances are converted anew, so a changed display unit takes effect.
void WidgetLibraryFiles::RefreshImageProperties()
{
    ShowImageProperties(m_picture);
}

// An empty remark hides the whole group rather than showing a blank box.
void WidgetLibraryFiles::ShowRemarks(JpgPlusImg &picture)
{
    const bool show = picture.IsValid() && !picture.GetNote().isEmpty();
    if (show)
        ui->_textEditRemarks->setPlainText(picture.GetNote());
    ui->_textEditRemarks->setVisible(show);
    ui->_widgetContainerRemarks->setVisible(show);
}

// Shows the notes as rows of label and value. The string "a(^_^)b(^_^)" splits into three parts,
// the last one empty, and gives one row.
void WidgetLibraryFiles::ShowTextNotes(JpgPlusImg &picture)
{
    QTableWidget *table = ui->_tableWidgetNotes;
    const QStringList parts = picture.IsValid() ? picture.GetInfoPairs().split(kSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive)
                                                : QStringList();
    // Fewer than three parts hide the group, which covers an invalid picture, with no parts, and
    // an empty string, with one.
    if (parts.size() < 3) {
        table->hide();
        ui->_widgetContainerNotes->hide();
        return;
    }
    // Integer division drops an odd part at the end: five parts make two rows, so the indexes
    // below stay within the list.
    const int rows = parts.size() / 2;
    table->clearContents();
    table->setRowCount(rows);
    table->setFixedHeight(rows * RowHeight);
    for (int k = 0; k < rows; ++k) {
        setCell(table, k, 0, parts.at(2 * k));
        setCell(table, k, 1, parts.at(2 * k + 1));
    }
    table->show();
    ui->_widgetContainerNotes->show();
}

// Lists spots, then lines, then boxes, numbered from 1 within each kind. Two spots, one line and
// one box give 2 + 3 + 3 = 8 rows, so the table becomes 176 pixels high.
void WidgetLibraryFiles::ShowMeasureResults(JpgPlusImg &picture)
{
    QTableWidget *table = ui->_tableWidgetMeasuring;
    if (!picture.IsValid()) {
        table->hide();
        ui->_widgetContainerMeasuring->hide();
        return;
    }
    // Rows are appended below, so those of the previous picture have to go first.
    table->setRowCount(0);
    int n = 0;
    for (const PointInfo &spot : picture.Spots())
        appendRow(table, QStringLiteral("Sp%1").arg(++n), temperatureText(spot.spot.Temper));
    // Writes three rows for a line or box; the name stands in the first one only.
    const auto triple = [table](const QString &name, float maximum, float minimum, float average) {
        appendRow(table, name + QStringLiteral("\tMax"), temperatureText(maximum));
        appendRow(table, QStringLiteral("\tMin"), temperatureText(minimum));
        appendRow(table, QStringLiteral("\tAvg"), temperatureText(average));
    };
    n = 0;
    for (const LineInfo &line : picture.Lines())
        triple(QStringLiteral("Li%1").arg(++n), line.line.MaxTemper, line.line.MinTemper, line.line.AvgTemper);
    n = 0;
    for (const RectInfo &box : picture.Boxes())
        triple(QStringLiteral("Bx%1").arg(++n), box.box.MaxTemper, box.box.MinTemper, box.box.AvgTemper);
    // A valid picture without measurements hides the group instead of leaving an empty table under
    // its caption.
    if (table->rowCount() == 0) {
        table->hide();
        ui->_widgetContainerMeasuring->hide();
        return;
    }
    table->setFixedHeight(table->rowCount() * RowHeight);
    table->show();
    ui->_widgetContainerMeasuring->show();
}

// Fills the six parameter rows, with the reflected temperature and the distance converted to the
// display units. For an invalid picture it returns without touching the group.
void WidgetLibraryFiles::ShowMeasureParams(JpgPlusImg &picture)
{
    if (!picture.IsValid())
        return;
    QTableWidget *table = ui->_tableWidgetParameter;
    const MT_IMG_INFO info = picture.GetImageParams();
    const MtMeasureParams &p = info.stMtPara;
    // Has to agree with the six entries below and with the height set in InitPropertyTables, which
    // is not changed here.
    table->setRowCount(6);
    const QString rows[6][2] = {
        {UiTextTable::text(205), QString::number(double(p.Emissivity), 'f', 2)}, // "Emissivity"
        {UiTextTable::text(110) + QStringLiteral("(%1)").arg(GetTempUnitSymbol()), // "Refl. Temp."
         QString::number(double(CelsiusToUnit(p.BKTemper, GetTempUnit())), 'f', 1)},
        {UiTextTable::text(207) + QStringLiteral("(%1)").arg(GetDistanceUnitSymbol()), // "Distance"
         QString::number(double(MetreToDistanceUnit(float(p.ObjDistX10) / 10.0f, GetDistanceUnit())), 'f', 1)},
        {UiTextTable::text(113), QString::number(p.Hum / 100.0, 'f', 2)},                // "Relative Humidity"
        {UiTextTable::text(112), QString::number(double(info.ReviseTemper), 'f', 2)},     // "Modified Temp."
        {UiTextTable::text(115), QString::number(double(info.ftTransCoff), 'f', 2)}};     // "Transmittance"
    for (int r = 0; r < 6; ++r) {
        setCell(table, r, 0, rows[r][0]);
        setCell(table, r, 1, rows[r][1]);
    }
    table->show();
    ui->_widgetContainerParameter->show();
}

// Combines two sources: the camera data come from the image parameters, the resolution and
// creation time from the picture's summary. The five rows match the height set in
// InitPropertyTables.
void WidgetLibraryFiles::ShowImageInfo(JpgPlusImg &picture)
{
    if (!picture.IsValid())
        return;
    QTableWidget *table = ui->_tableWidgetImageInfo;
    const MT_IMG_INFO info = picture.GetImageParams();
    const JpgPlusImageInfo summary = picture.GetImageInfo();
    table->setRowCount(5);
    const QString rows[5][2] = {
        {UiTextTable::text(410), QString::number(info.InstrumentType)},                       // "Camera model"
        {UiTextTable::text(411), QString::number(info.InstrumentID)},                         // "Camera serial"
        {UiTextTable::text(412), QString::number(unsigned(info.stMtPara.LensType))},          // "Lens"
        {UiTextTable::text(413), QStringLiteral("%1 x %2").arg(summary.width).arg(summary.height)}, // "IR resolution"
        {UiTextTable::text(414), summary.created}};                                           // "Creation time"
    for (int r = 0; r < 5; ++r) {
        // setItem deletes the cell it replaces, so filling the table again for the next picture
        // leaves no old cells behind.
        table->setItem(r, 0, new QTableWidgetItem(rows[r][0]));
        table->setItem(r, 1, new QTableWidgetItem(rows[r][1]));
    }
    table->show();
    ui->_widgetContainerImageInfo->show();
}
