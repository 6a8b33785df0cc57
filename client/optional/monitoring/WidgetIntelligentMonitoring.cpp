#include "WidgetIntelligentMonitoring.h"

#include "UiTextTable.h"
#include "WIM_Control.h"
#include "WidgetIntelligentMonitoring_AlarmRecord.h"
#include "WidgetIntelligentMonitoring_AlarmStatistics.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "ui_WidgetIntelligentMonitoring.h"

#include <QAction>
#include <QButtonGroup>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidgetItemIterator>

namespace {
int cameraNoOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toInt(); }

// Every item below `item` (at most four levels in a five-level tree), in tree order.
void collectBelow(QTreeWidgetItem *item, QList<QTreeWidgetItem *> *out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        out->append(item->child(i));
        collectBelow(item->child(i), out);
    }
}

QTreeWidgetItem *childWithText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}
} // namespace

WidgetIntelligentMonitoring::WidgetIntelligentMonitoring(QWidget *parent, WIM_Control *control)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring)
{
    m_ui->setupUi(this);
    setLayout(m_ui->_verticalLayoutMain);
    m_ui->_widgetTopContainer->setLayout(m_ui->_horizontalLayoutTopContainer);
    m_ui->_widgetLeftContainer->setLayout(m_ui->_verticalLayoutLeftContainer);
    m_ui->_widgetLeftSecContainer->setLayout(m_ui->_horizontalLayoutSearch);
    m_title = QStringLiteral("智能监控");

    m_control = control ? control : new WIM_Control;
    m_ui->_pageAlarmRecord->setControl(m_control);
    m_ui->_pageAlarmStatistics->setControl(m_control);
    m_control->SetMonitoringPage(this);
    m_control->SetPicturePreview(m_ui->_pagePicturePreview);
    m_control->SetAlarmRecordView(m_ui->_pageAlarmRecord);
    m_control->SetAlarmStatisticsView(m_ui->_pageAlarmStatistics);
    m_control->SetLogListWidget(m_ui->_listWidgetLog);
    m_control->SetTreeWidget(m_ui->_treeWidget);

    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    int id = 0;
    for (QPushButton *b : {m_ui->_btnShowPageMain, m_ui->_btnShowPageAlarmRecord, m_ui->_btnShowPageStatistics,
                           m_ui->_btnShowPageManager}) {
        b->setCheckable(true);
        m_pageButtons->addButton(b, id++);
    }
    connect(m_pageButtons, &QButtonGroup::idClicked, this,
            &WidgetIntelligentMonitoring::buttonGroupSlot);
    m_ui->_stackedWidget->setCurrentIndex(0);
    m_ui->_btnShowPageMain->setChecked(true);

    on__btnRefreshDataBaseSettings_clicked();
    m_ui->_lineEditPassword->setEchoMode(QLineEdit::Password);
    m_ui->_comboBoxDataBaseType->addItem(QStringLiteral("MSSqlServer"));
    m_ui->_comboBoxDataBaseType->addItem(QStringLiteral("MySQl"));
    m_ui->_comboBoxDataBaseType->setCurrentIndex(1);
    m_ui->_comboBoxDataBaseType->setEnabled(false); // only MySQL statements are written

    m_ui->_lineEditSearch->setPlaceholderText(UiTextTable::text(283)); // "Search"
    connect(m_ui->_lineEditSearch, &QLineEdit::returnPressed, this, &WidgetIntelligentMonitoring::slot_SearchItem);
    connect(m_ui->_pagePicturePreview, &WidgetIntelligentMonitoring_PicturePreview::signal_EnableMonitor, this,
            &WidgetIntelligentMonitoring::slot_EnableMonitor);

    m_ui->_treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);

    m_enableItemAction = new QAction(QStringLiteral("开启节点布放"), this);
    m_disableItemAction = new QAction(QStringLiteral("关闭节点布放"), this);
    m_enableAllAction = new QAction(QStringLiteral("开启所有布放"), this);
    m_disableAllAction = new QAction(QStringLiteral("关闭所有布放"), this);
    connect(m_enableItemAction, &QAction::triggered, m_control, &WIM_Control::slotEnableItemDeployment);
    connect(m_disableItemAction, &QAction::triggered, m_control, &WIM_Control::slotDisableItemDeployment);
    connect(m_enableAllAction, &QAction::triggered, m_control, &WIM_Control::slotEnableAllDeployment);
    connect(m_disableAllAction, &QAction::triggered, m_control, &WIM_Control::slotDisableAllDeployment);

    applyStyleSheets();
}

void WidgetIntelligentMonitoring::setAlarmSound(AlarmSound *sound)
{
    m_ui->_pagePicturePreview->setAlarmSound(sound);
}

WidgetIntelligentMonitoring::~WidgetIntelligentMonitoring()
{
    m_control->saveMonitoringJson();
    // Neither view may call the controller while the page's children go.
    m_ui->_pageAlarmRecord->setControl(nullptr);
    m_ui->_pageAlarmStatistics->setControl(nullptr);
    delete m_control;
    m_control = nullptr;
    delete m_ui;
}

QPixmap WidgetIntelligentMonitoring::drawnIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    // Camera body tilted down, on its bracket.
    QPainterPath body;
    body.addRoundedRect(QRectF(8, 14, 38, 20), 5, 5);
    p.save();
    p.translate(27, 24);
    p.rotate(12);
    p.translate(-27, -24);
    p.drawPath(body);
    p.drawEllipse(QPointF(40, 24), 4, 4);
    p.restore();
    p.drawLine(QPointF(24, 36), QPointF(24, 50));
    p.drawLine(QPointF(14, 52), QPointF(34, 52));
    // Alarm light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 110, 134));
    p.drawEllipse(QPointF(52, 48), 7, 7);
    return pixmap;
}

QColor WidgetIntelligentMonitoring::deployedColor() { return QColor(49, 49, 49); }
QColor WidgetIntelligentMonitoring::notDeployedColor() { return QColor(240, 170, 53); }

void WidgetIntelligentMonitoring::buttonGroupSlot(int)
{
    const QPushButton *buttons[] = {m_ui->_btnShowPageMain, m_ui->_btnShowPageAlarmRecord,
                                    m_ui->_btnShowPageStatistics, m_ui->_btnShowPageManager};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i]->isChecked()) {
            m_ui->_stackedWidget->setCurrentIndex(i);
            return;
        }
    }
}

void WidgetIntelligentMonitoring::slot_SearchItem() {}

void WidgetIntelligentMonitoring::slot_EnableMonitor(bool on)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: EnableMonitor ") + (on ? "true" : "false");
    if (!m_control)
        return;
    if (!m_control->IsDataBaseOpen())
        m_control->ConnectDataBase();
    if (!m_control->IsDataBaseOpen())
        return;
    if (!on) {
        m_control->StopMonitor();
        return;
    }
    qDebug() << "Reruvere-VID: Monitor  GetDeviceList ";
    m_control->GetDeviceList();
    qDebug() << "Reruvere-VID: Monitor Ready Start Monitor ";
    m_control->StartMonitor();
    qDebug() << "Reruvere-VID: Monitor Start Monitor ...";
}

void WidgetIntelligentMonitoring::on__btnRefreshDataBaseSettings_clicked()
{
    const DataBaseSettings s = m_control->GetDataBaseSettings();
    m_ui->_comboBoxDataBaseType->setCurrentIndex(s.kind);
    m_ui->_lineEditHostName->setText(s.host);
    m_ui->_lineEditDataBasePort->setText(QString::number(s.port));
    m_ui->_lineEditUserName->setText(s.user);
    m_ui->_lineEditPassword->setText(s.password);
    m_ui->_lineEditDatabaseName->setText(s.databaseName);
}

void WidgetIntelligentMonitoring::on__btnApplyDataBaseSettings_clicked()
{
    // The fields the page does not show (the picture-server port) keep their values.
    DataBaseSettings s = m_control->GetDataBaseSettings();
    s.kind = m_ui->_comboBoxDataBaseType->currentIndex();
    s.host = m_ui->_lineEditHostName->text();
    s.port = m_ui->_lineEditDataBasePort->text().toInt(); // 0 when it is not a number
    s.user = m_ui->_lineEditUserName->text();
    s.password = m_ui->_lineEditPassword->text();
    s.databaseName = m_ui->_lineEditDatabaseName->text();
    m_control->SetDataBaseSettings(s);
}

void WidgetIntelligentMonitoring::on__btnConnectDataBase_clicked() { m_control->ConnectDataBase(); }
void WidgetIntelligentMonitoring::on__btnDisConnectDataBase_clicked() { m_control->DisConnectDataBase(); }
void WidgetIntelligentMonitoring::on__checkBoxEnableLog_clicked(bool checked) { m_control->SetLogEnabled(checked); }

// A menu that is not modal: the page may go while it is open (its actions go with it).
void WidgetIntelligentMonitoring::on__treeWidget_customContextMenuRequested(const QPoint &pos)
{
    auto *menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QTreeWidgetItem *item = m_ui->_treeWidget->itemAt(pos)) {
        m_ui->_treeWidget->clearSelection();
        item->setSelected(true);
        m_ui->_treeWidget->setCurrentItem(item);
        menu->addAction(m_enableItemAction);
        menu->addAction(m_disableItemAction);
    } else {
        menu->addAction(m_enableAllAction);
        menu->addAction(m_disableAllAction);
    }
    menu->popup(QCursor::pos());
}

QTreeWidgetItem *WidgetIntelligentMonitoring::makeCameraItem(const CameraInfoRecord &record)
{
    auto *item = new QTreeWidgetItem(QStringList{record.level[4]});
    // The drawn icon where the installation does not carry the camera picture.
    const QString picture = QStringLiteral(":/Image/res/WIM/camera_1.png");
    item->setIcon(0, QFile::exists(picture) ? QIcon(picture) : QIcon(drawnIcon(32)));
    item->setData(0, Qt::UserRole, record.cameraNo);
    SetItemDeployColor(item, record.deployed != 0);
    return item;
}

// Levels fromLevel to 5 as a chain; the top of the chain is returned.
QTreeWidgetItem *WidgetIntelligentMonitoring::makeChain(const CameraInfoRecord &record, int fromLevel)
{
    QTreeWidgetItem *top = nullptr;
    QTreeWidgetItem *parent = nullptr;
    QStringList made;
    for (int level = fromLevel; level < 5; ++level) {
        QTreeWidgetItem *item = level == 4 ? makeCameraItem(record) : new QTreeWidgetItem(QStringList{record.level[level]});
        made << record.level[level];
        if (parent)
            parent->addChild(item);
        else
            top = item;
        parent = item;
    }
    qDebug().noquote() << "Reruvere-VID: AddTreeItem " + made.join(QLatin1Char(' '));
    return top;
}

void WidgetIntelligentMonitoring::AddTreeItem(const CameraInfoRecord &record)
{
    QTreeWidget *tree = m_ui->_treeWidget;
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == record.level[0]) {
            node = tree->topLevelItem(i);
            break;
        }
    if (!node) {
        tree->addTopLevelItem(makeChain(record, 0));
        tree->expandAll();
        return;
    }
    for (int level = 1; level < 4; ++level) {
        QTreeWidgetItem *next = childWithText(node, record.level[level]);
        if (!next) {
            node->addChild(makeChain(record, level));
            tree->expandAll();
            return;
        }
        node = next;
    }
    if (childWithText(node, record.level[4]))
        qDebug() << "Reruvere-VID: AddTreeItem Exist? ";
    else
        node->addChild(makeCameraItem(record));
    tree->expandAll();
}

void WidgetIntelligentMonitoring::ClearTree() { m_ui->_treeWidget->clear(); }

void WidgetIntelligentMonitoring::SetItemDeployColor(QTreeWidgetItem *item, bool deployed)
{
    item->setBackground(0, deployed ? deployedColor() : notDeployedColor());
}

void WidgetIntelligentMonitoring::SetAllItemsDeployColor(bool deployed)
{
    for (QTreeWidgetItemIterator it(m_ui->_treeWidget); *it; ++it)
        SetItemDeployColor(*it, deployed);
}

void WidgetIntelligentMonitoring::SetSelectedItemDeployColor(bool deployed)
{
    const QList<QTreeWidgetItem *> selected = m_ui->_treeWidget->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem *item = selected.first();
    SetItemDeployColor(item, deployed);
    if (cameraNoOf(item) >= 1)
        return;
    QList<QTreeWidgetItem *> below;
    collectBelow(item, &below);
    for (QTreeWidgetItem *i : below)
        SetItemDeployColor(i, deployed);
}

std::vector<int> WidgetIntelligentMonitoring::GetSelectedCameraNos() const
{
    std::vector<int> out;
    const QList<QTreeWidgetItem *> selected = m_ui->_treeWidget->selectedItems();
    if (selected.size() != 1)
        return out;
    QTreeWidgetItem *item = selected.first();
    if (cameraNoOf(item) >= 1) {
        out.push_back(cameraNoOf(item));
        return out;
    }
    QList<QTreeWidgetItem *> below;
    collectBelow(item, &below);
    for (QTreeWidgetItem *i : below)
        if (cameraNoOf(i) > 0)
            out.push_back(cameraNoOf(i));
    return out;
}

void WidgetIntelligentMonitoring::applyStyleSheets()
{
    m_ui->_labelWIM->setStyleSheet(QStringLiteral("color:white;"));
    m_ui->_widgetTopContainer->setAttribute(Qt::WA_StyledBackground);
    m_ui->_widgetTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTopContainer{background-color:qlineargradient(spread:pad,x1:0,y1:0,x2:0,y2:1,"
        "stop:0 rgba(180,180,180,255),stop:1 rgba(150,150,150,255));}"));
    const QString top = QStringLiteral("QPushButton{color:white;border:none;background:transparent;}"
                                       "QPushButton:hover{color:rgb(49,49,49);background-color:rgb(200,200,200);}"
                                       "QPushButton:checked{color:rgb(49,49,49);background-color:white;}");
    for (QPushButton *b : {m_ui->_btnShowPageMain, m_ui->_btnShowPageAlarmRecord, m_ui->_btnShowPageStatistics,
                           m_ui->_btnShowPageManager})
        b->setStyleSheet(top);
    m_ui->_pageManager->setAttribute(Qt::WA_StyledBackground);
    m_ui->_pageManager->setStyleSheet(QStringLiteral(
        "QWidget#_pageManager{background-color:rgb(60,60,60);} QWidget{color:white;}"
        "QGroupBox{color:white;} QLabel:disabled,QRadioButton:disabled{color:rgb(170,170,170);}"
        "QPushButton{border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"
        "QLineEdit{color:white;background-color:rgb(72,72,73);border:1px solid rgb(100,100,100);}"
        "QListWidget{color:white;background-color:rgb(49,49,49);}"
        "QComboBox{font:11pt \"Microsoft YaHei\";height:25px;border-radius:4px;border:1px solid rgb(100,100,100);"
        "color:white;background-color:rgb(72,72,73);}"
        "QComboBox:disabled{color:rgb(170,170,170);}"
        "QComboBox::drop-down{width:20px;border:none;background:transparent;}"
        "QComboBox::drop-down:hover{background:rgba(255,255,255,30);}"
        "QComboBox::down-arrow{image:url(:/Image/res/热像仪控制/drop-down_normal.png);}"
        "QComboBox QAbstractItemView{border:1px solid rgb(100,100,100);background-color:rgb(68,69,73);"
        "color:white;selection-background-color:rgba(255,255,255,40);selection-color:rgb(230,230,230);}"
        "QComboBox QAbstractItemView::item{height:25px;}"));
    m_ui->_widgetLeftTopContainer->setAttribute(Qt::WA_StyledBackground);
    m_ui->_widgetLeftTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetLeftTopContainer{background-color:qlineargradient(spread:pad,x1:0,y1:0,x2:0,y2:1,"
        "stop:0 rgba(63,63,63,255),stop:1 rgba(50,50,50,255));} QLabel{color:white;}"));
    m_ui->_widgetLeftSecContainer->setAttribute(Qt::WA_StyledBackground);
    m_ui->_widgetLeftSecContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetLeftSecContainer{color:rgb(49,49,49);background-color:white;}"));
    m_ui->_labelSearchIcon->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/库文件/icon_search.png);"));
    m_ui->_treeWidget->setStyleSheet(QStringLiteral(
        "QTreeWidget{color:white;background-color:rgb(49,49,49);}"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{image:url(:/Image/FontAwesome/plus-square.png);}"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{image:url(:/Image/FontAwesome/minus-square.png);}"
        "QTreeView::item{padding:3px;}"
        "QScrollBar:vertical{width:20px;border:4px solid grey;"
        "border-image:url(:/Image/res/设备列表/滑块轨道_底图.png);margin:12px 0 12px 0;}"
        "QScrollBar::handle:vertical{border-image:url(:/Image/res/设备列表/滚轮 中间.png);min-height:15px;"
        "border-radius:4px;}"
        "QScrollBar::sub-line:vertical{height:12px;background:rgb(43,43,43);subcontrol-position:top;}"
        "QScrollBar::add-line:vertical{height:12px;background:rgb(43,43,43);subcontrol-position:bottom;}"
        "QScrollBar::up-arrow:vertical{width:15px;height:11px;image:url(:/Image/res/设备列表/箭头 向上.png);}"
        "QScrollBar::down-arrow:vertical{width:15px;height:11px;image:url(:/Image/res/设备列表/箭头 向下.png);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"));
}
