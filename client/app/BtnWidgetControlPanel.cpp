#include "BtnWidgetControlPanel.h"

#include "AppResources.h"
#include "UiTextTable.h"

#include <QLabel>

namespace {
struct PageTypeEntry
{
    const char *icon;
    int title;       // UI text numbers
    int description;
};

// By page type: 0 device management, 1 library, 2 live view, 3 panorama, 4 report, 5 data
// base, 6 system configuration, 7 users, 8 map, 9 events, 10 log search, 11 storage plan.
const PageTypeEntry kPageTypes[12] = {
    {"设备管理ICON.png", 1, 2},  {"库文件ICON.png", 3, 4},   {"在线预览ICON.png", 5, 6},
    {"全景拼接ICON.png", 7, 8},  {"报告ICON.png", 9, 10},    {"数据库ICON.png", 23, 24},
    {"系统配置ICON.png", 11, 12}, {"用户管理ICON.png", 13, 14}, {"电子地图ICON.png", 15, 16},
    {"事件管理ICON.png", 17, 18}, {"日志搜索ICON.png", 19, 20}, {"存储计划ICON.png", 21, 22},
};
}

BtnWidgetControlPanel::BtnWidgetControlPanel(QWidget *parent)
    : QPushButton(parent)
{
    initAppResources();
    setFixedSize(294, 70);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(46, 46);
    m_icon->move(10, 13);
    m_title = new QLabel(this);
    m_title->setFixedSize(200, 25);
    m_title->move(66, 10);
    m_description = new QLabel(this);
    m_description->setFixedSize(220, 30);
    m_description->move(65, 37);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The labels show the tile's state; clicks belong to the button.
    for (QLabel *label : {m_icon, m_title, m_description})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/控制面板/底图_Button_ normal.png)}"
        "QPushButton:hover{color:black;border-image:url(:/Image/res/控制面板/底图_Button_over.png)}"
        "QPushButton:pressed{color:white;border-image:url(:/Image/res/控制面板/底图_Button_ down.png)}"
        "QPushButton:disabled{color:red;border-image:url(:/Image/res/控制面板/底图_Button _disable.png)}"));
    applyLook(m_titleNormal, m_descriptionNormal);
}

void BtnWidgetControlPanel::setPageType(int type)
{
    m_pageType = type;
    if (type < 0 || type > 11)
        return;
    const PageTypeEntry &e = kPageTypes[type];
    m_icon->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/控制面板/") + QString::fromUtf8(e.icon)
                          + QStringLiteral(")"));
    m_title->setText(UiTextTable::text(e.title));
    m_description->setText(UiTextTable::text(e.description));
}

void BtnWidgetControlPanel::applyLook(const QString &title, const QString &description)
{
    m_title->setStyleSheet(title);
    m_description->setStyleSheet(description);
}

void BtnWidgetControlPanel::setEnabledLook(bool on)
{
    if (on)
        applyLook(m_titleNormal, m_descriptionNormal);
    else
        applyLook(m_titleDisabled, m_descriptionDisabled);
}

void BtnWidgetControlPanel::enterEvent(QEvent *)
{
    if (!isEnabled())
        applyLook(m_titleDisabled, m_descriptionDisabled);
    else
        applyLook(m_titleHover, m_descriptionHover);
}

void BtnWidgetControlPanel::leaveEvent(QEvent *)
{
    if (!isEnabled())
        applyLook(m_titleDisabled, m_descriptionDisabled);
    else
        applyLook(m_titleNormal, m_descriptionNormal);
}
