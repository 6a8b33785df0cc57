#include "BtnWidgetControlPanel.h"

#include "AppResources.h"
#include "UiTextTable.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>

namespace {
// Inner margin of the tile picture's frame, which no text may touch.
constexpr int kFrame = 8;
constexpr int kDescriptionLeft = 65;
constexpr int kDescriptionTop = 34;
constexpr int kSmallestDescriptionPx = 8;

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
    // The texts carry HTML entities ("&amp;"), shown as the characters they stand for.
    m_description->setTextFormat(Qt::RichText);
    // A slightly narrow face keeps the descriptions to two lines at their size; the style
    // sheets set the size only, so the stretch stays.
    QFont narrow = m_description->font();
    narrow.setStretch(QFont::SemiCondensed);
    m_description->setFont(narrow);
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
    fitTexts();
}

void BtnWidgetControlPanel::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitTexts();
}

// Title and description end inside the tile's frame; a description too long for its lines
// at the usual size is set smaller until it fits, so no line is cut.
void BtnWidgetControlPanel::fitTexts()
{
    m_title->setFixedWidth(qMin(200, width() - m_title->x() - kFrame));
    m_description->setFixedSize(width() - kDescriptionLeft - kFrame, height() - kDescriptionTop - kFrame / 2);
    m_description->move(kDescriptionLeft, kDescriptionTop);
    QTextDocument document;
    document.setHtml(m_description->text());
    const QString plain = document.toPlainText();
    QFont font = m_description->font();
    font.setStretch(QFont::SemiCondensed);
    int px = 11;
    for (; px > kSmallestDescriptionPx; --px) {
        font.setPixelSize(px);
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, m_description->width(), 10000),
                                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, plain);
        if (needed.height() <= m_description->height())
            break;
    }
    if (px != m_descriptionPx) {
        m_descriptionPx = px;
        applyLook(m_title->styleSheet(), m_descriptionStyle);
    }
}

void BtnWidgetControlPanel::applyLook(const QString &title, const QString &description)
{
    m_title->setStyleSheet(title);
    m_descriptionStyle = description;
    QString fitted = description;
    fitted.replace(QStringLiteral("font-size:11px;"), QStringLiteral("font-size:%1px;").arg(m_descriptionPx));
    m_description->setStyleSheet(fitted);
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
