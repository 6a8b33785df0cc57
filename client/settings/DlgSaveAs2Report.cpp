#include "DlgSaveAs2Report.h"
#include "ui_DlgSaveAs2Report.h"

#include "ProgramSettings.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString LastSaveAsFolder;

namespace {
// Tool-tip role: the item's full path travels there, so hovering shows it.
constexpr int PathRole = Qt::ToolTipRole;
}

DlgSaveAs2Report::DlgSaveAs2Report(QWidget *parent) : QDialog(parent), ui(new Ui::DlgSaveAs2Report)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setLayout(ui->_verticalLayoutMain);
    ui->_widgetTopContainer->setLayout(ui->_horizontalLayoutTopContainer);
    ui->_treeWidget->setHeaderHidden(true);
    ui->_treeWidget->setColumnCount(1);
    FillFolderTree();
    m_kind = 0;
    SetSaveType(0);
    ui->_lineEditName->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss")));
    ApplyStyle();
    attachStandardFramelessHelper(this, 28);
    ui->_labelTitle->setText(UiTextTable::text(184));     // "Save as"
    ui->_labelFileName->setText(UiTextTable::text(185));  // "File name:"
    ui->_labelSaveType->setText(UiTextTable::text(186));  // "Save type:"
    ui->_btnSave->setText(UiTextTable::text(65));         // "Save"
    ui->_btnCancel->setText(UiTextTable::text(36));       // "Cancel"
}

DlgSaveAs2Report::~DlgSaveAs2Report()
{
    delete ui;
}

void DlgSaveAs2Report::ApplyStyle()
{
    const QString buttons = QStringLiteral(
        "QPushButton{color:white;font-family:\"Microsoft YaHei\";background:rgb(70,70,70);border:1px solid rgb(100,100,100);border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}");
    ui->_widgetTopContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetTopContainer{border-image:url(:/Image/res/系统配置/顶部导航栏.png);background:rgb(40,40,40);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color:white;font:11pt \"Microsoft YaHei\";"));
    ui->_widgetContainerInput->setStyleSheet(QStringLiteral("QWidget#_widgetContainerInput{background:rgb(80,80,80);}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("QWidget#_widgetBottomContainer{background:rgb(80,80,80);}"));
    ui->_btnSave->setStyleSheet(buttons);
    ui->_btnCancel->setStyleSheet(buttons);
    ui->_labelFileName->setStyleSheet(QStringLiteral("color:white;font-family:\"Microsoft YaHei\";"));
    ui->_labelSaveType->setStyleSheet(QStringLiteral("color:white;font-family:\"Microsoft YaHei\";"));
    ui->_lineEditName->setStyleSheet(QStringLiteral("color:white;background:rgb(50,50,50);"));
    ui->_cbSaveType->setStyleSheet(QStringLiteral(
        "QComboBox{color:white;background:rgb(50,50,50);border:1px solid rgb(100,100,100);border-image:url(:/Image/res/云台控制/组合框_Button-normal 66x26.png);}"
        "QComboBox::drop-down{width:24px;border-image:url(:/Image/res/云台控制/组合框箭头_Button-normal 24x26.png);}"));
    ui->_line->setStyleSheet(QStringLiteral("color:rgb(113,117,123);"));
    ui->_treeWidget->setStyleSheet(QStringLiteral(
        "QTreeWidget{font-size:14px;color:white;background:rgb(49,49,49);}"
        "QTreeView::branch:closed:has-children{image:url(:/Image/res/库文件/树_箭头向右 - 副本.png);}"
        "QTreeView::branch:open:has-children{image:url(:/Image/res/库文件/树_箭头向下 - 副本.png);}"
        "QScrollBar:vertical{width:20px;background:rgb(49,49,49);}"
        "QScrollBar::handle:vertical{min-height:15px;border-radius:4px;border-image:url(:/Image/res/设备列表/滚轮 中间.png);}"
        "QScrollBar::add-line:vertical{height:12px;background:rgb(49,49,49);}"
        "QScrollBar::sub-line:vertical{height:12px;background:rgb(49,49,49);}"
        "QScrollBar::up-arrow:vertical{width:15px;height:11px;border-image:url(:/Image/res/设备列表/箭头 向上.png);}"
        "QScrollBar::down-arrow:vertical{width:15px;height:11px;border-image:url(:/Image/res/设备列表/箭头 向下.png);}"));
}

void DlgSaveAs2Report::FillFolderTree()
{
    ui->_treeWidget->clear();
    ui->_treeWidget->setColumnCount(1);
    m_found = false;
    // The remembered folder as it was when the dialog opened: selecting the first folder
    // below rewrites LastSaveAsFolder, and a folder under a later root must still be found.
    const QString remembered = LastSaveAsFolder;
    const QStringList folders = readTextListSetting(LibraryDirs);
    for (const QString &folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        auto *item = new QTreeWidgetItem(QStringList(QDir(folder).dirName()));
        item->setData(0, PathRole, folder);
        ui->_treeWidget->addTopLevelItem(item);
        if (!remembered.isEmpty() && remembered == folder) {
            ui->_treeWidget->setCurrentItem(item);
            m_found = true;
        }
        AddSubFolders(item, folder, remembered);
        item->setExpanded(true);
        if (!m_found) {
            m_found = true;
            ui->_treeWidget->setCurrentItem(item);
        }
    }
}

void DlgSaveAs2Report::AddSubFolders(QTreeWidgetItem *parent, const QString &folder, const QString &remembered)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir())
            continue;
        auto *item = new QTreeWidgetItem(QStringList(entry.fileName()));
        item->setData(0, PathRole, entry.absoluteFilePath());
        parent->addChild(item);
        if (!remembered.isEmpty() && entry.absoluteFilePath() == remembered) {
            ui->_treeWidget->setCurrentItem(item);
            m_found = true;
        }
        AddSubFolders(item, entry.absoluteFilePath(), remembered);
    }
}

void DlgSaveAs2Report::SetSaveType(int kind)
{
    m_kind = kind;
    ui->_cbSaveType->clear();
    switch (kind) {
    case 0:
        ui->_cbSaveType->addItems({QStringLiteral("*.jpg - plus"), QStringLiteral("*.jpg")});
        break;
    case 1:
        ui->_cbSaveType->addItems({QStringLiteral("*.seq"), QStringLiteral("*.avi")});
        break;
    case 2:
        ui->_cbSaveType->addItem(QStringLiteral("*.pdf"));
        break;
    case 3:
        ui->_cbSaveType->addItem(QStringLiteral("*.rep"));
        break;
    case 4:
        ui->_cbSaveType->addItem(QStringLiteral("*.ir2"));
        break;
    case FolderOnlyKind:
        ui->_labelTitle->setText(UiTextTable::text(187));  // "Choose folder"
        ui->_widgetContainerInput->hide();
        break;
    case 6:
        ui->_cbSaveType->addItem(QStringLiteral("*.jpg - plus"));
        break;
    default:
        break;
    }
    ui->_cbSaveType->setCurrentIndex(0);
}

QString DlgSaveAs2Report::GetSaveDir() const
{
    return m_chosenFolder + QLatin1Char('/');
}

QString DlgSaveAs2Report::GetSaveFilePath() const
{
    return m_chosenFolder + QLatin1Char('/') + ui->_lineEditName->text();
}

int DlgSaveAs2Report::GetSaveTypeIndex() const
{
    return ui->_cbSaveType->currentIndex();
}

bool DlgSaveAs2Report::IsJpgPlusChosen() const
{
    return m_kind == 0 && ui->_cbSaveType->currentIndex() == 0;
}

void DlgSaveAs2Report::on__btnClose_clicked()
{
    close();
}

void DlgSaveAs2Report::on__btnCancel_clicked()
{
    close();
}

void DlgSaveAs2Report::on__btnSave_clicked()
{
    const QString name = ui->_lineEditName->text();
    // A name that would leave the chosen folder is refused; the dialog stays open.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return;
    // Without a chosen folder (no library folder exists) nothing may be saved: the path
    // would otherwise land at the file-system root.
    if (!name.isEmpty() && !m_chosenFolder.isEmpty())
        accept();
    close();
}

void DlgSaveAs2Report::on__treeWidget_itemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = ui->_treeWidget->selectedItems();
    if (selected.size() != 1)
        return;
    m_chosenFolder = selected.first()->data(0, PathRole).toString();
    LastSaveAsFolder = m_chosenFolder;
}
