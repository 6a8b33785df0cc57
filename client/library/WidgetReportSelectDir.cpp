/*
 * Builds and runs a frameless folder chooser: the constructor registers the image resources, sets
 * up the form and styles it. LoadDirs fills the tree from a list of paths, leaving the folder walk
 * to FolderTreeItems. A click on an entry sends that entry's path out through signal_loadDirImage,
 * and the window stays open until it is closed or deactivated.
 */
#include "WidgetReportSelectDir.h"
#include "ui_WidgetReportSelectDir.h"

#include "CommonResources.h"
#include "FolderTreeItems.h"
#include "ReportResources.h"
#include "UiTextTable.h"

#include <QEvent>
#include <QTreeWidget>

// Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace; hence
// this small global function.
static void initStripQrc() { Q_INIT_RESOURCE(reportstrip); }

WidgetReportSelectDir::WidgetReportSelectDir(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetReportSelectDir)
{
    initReportResources();
    initCommonResources();
    // The comma expression runs the registration, then yields true. As a static local it runs
    // once, however many choosers are built.
    static const bool stripImages = (initStripQrc(), true);
    (void)stripImages;
    // setupUi also connects the on__... slots by object name, so renaming _btnClose or _treeWidget
    // in the form without its slot silently breaks the connection.
    ui->setupUi(this);
    // The tree arrows come with the library page's pictures, which the program registers.
    // The designer containers only hold the layouts: the title strip and the tree fill the
    // whole window, the label and the button the strip.
    setLayout(ui->verticalLayout);
    ui->_widgetTitle->setLayout(ui->horizontalLayout);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    ui->_labelText->setText(UiTextTable::text(644)); // "Folder"
    ui->_treeWidget->setHeaderHidden(true);
    ui->_treeWidget->setColumnCount(1);
    // The window filters its own events, so eventFilter sees them before the normal handlers do.
    installEventFilter(this);
    ApplyStyleSheets();
}

WidgetReportSelectDir::~WidgetReportSelectDir() { delete ui; }

QTreeWidget *WidgetReportSelectDir::GetTreeWidget() const { return ui->_treeWidget; }

void WidgetReportSelectDir::LoadDirs(const std::vector<QString> &dirs)
{
    // clear() deletes the old items, so item pointers kept from an earlier load are invalid
    // afterwards.
    ui->_treeWidget->clear();
    ui->_treeWidget->setColumnCount(1);
    for (const QString &path : dirs) {
        QTreeWidgetItem *top = FolderTreeItems::TopItem(path);
        // A null item means there is no entry to show for this path; the remaining paths are still
        // loaded.
        if (!top)
            continue;
        ui->_treeWidget->addTopLevelItem(top);
        // Expanding works only once the item belongs to a tree, so it must follow addTopLevelItem.
        top->setExpanded(true);
    }
}

void WidgetReportSelectDir::AddSubDirs(const QString &path, QTreeWidgetItem *parent)
{
    FolderTreeItems::AddSubFolders(path, parent);
}

void WidgetReportSelectDir::ApplyStyleSheets()
{
    ui->_labelText->setStyleSheet(QStringLiteral("color:white"));
    // The id selector keeps the picture on the strip itself; a bare declaration would be inherited
    // by the label and button inside.
    ui->_widgetTitle->setStyleSheet(
        QStringLiteral("QWidget#_widgetTitle{border-image:url(:/Image/res/报告/选择文件夹/顶部导航栏.png)}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png)}"));
    ui->_treeWidget->setStyleSheet(QStringLiteral(
        "QTreeWidget{font-size:14px; color:rgb(255,255,255); background:rgb(49,49,49); border:0px;}"
        "QTreeWidget::branch:has-children:!has-siblings:closed, QTreeWidget::branch:closed:has-children:has-siblings"
        "{border-image:none; image:url(:/Image/res/库文件/树_箭头向右 - 副本.png);}"
        "QTreeWidget::branch:open:has-children:!has-siblings, QTreeWidget::branch:open:has-children:has-siblings"
        "{border-image:none; image:url(:/Image/res/库文件/树_箭头向下 - 副本.png);}"
        "QScrollBar:vertical{width:20px; border:4px solid grey; background:rgb(43,43,43); margin:12px 0 12px 0;}"
        "QScrollBar::groove:vertical{border-image:url(:/Image/res/设备列表/滑块轨道_底图.png);}"
        "QScrollBar::handle:vertical{min-height:15px; border-radius:4px;"
        " border-image:url(:/Image/res/设备列表/滚轮 中间.png); background:rgb(90,90,90);}"
        "QScrollBar::sub-line:vertical{height:12px; subcontrol-position:top; subcontrol-origin:margin;"
        " background:rgb(43,43,43);}"
        "QScrollBar::add-line:vertical{height:12px; subcontrol-position:bottom; subcontrol-origin:margin;"
        " background:rgb(43,43,43);}"
        "QScrollBar::up-arrow:vertical{width:15px; height:11px; border-image:url(:/Image/res/设备列表/箭头 向上.png);}"
        "QScrollBar::down-arrow:vertical{width:15px; height:11px; border-image:url(:/Image/res/设备列表/箭头 向下.png);}"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:none;}"));
}

bool WidgetReportSelectDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        // Returning true ends the handling of the deactivation here; all other events pass on
        // through the false below.
        return true;
    }
    return false;
}

void WidgetReportSelectDir::on__btnClose_clicked() { hide(); }

void WidgetReportSelectDir::on__treeWidget_itemClicked(QTreeWidgetItem *item, int)
{
    // The path is read from the tool tip of column 0, so whatever fills the tree must store it
    // there.
    if (item)
        emit signal_loadDirImage(item->data(0, Qt::ToolTipRole).toString());
}
