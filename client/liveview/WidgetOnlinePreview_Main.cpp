#include "WidgetOnlinePreview_Main.h"

#include "WidgetOnlinePreview_ProArea.h"

#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ControlArea.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {
const QString IconLeft = QStringLiteral(":/Image/res/隐藏条/Icon_left.png");
const QString IconRight = QStringLiteral(":/Image/res/隐藏条/Icon_right.png");

// The fold buttons draw an arrow of their own when the resource picture is missing.
void setArrow(QPushButton *b, const QString &icon, bool left)
{
    b->setIcon(QIcon(icon));
    b->setProperty("arrow", left ? "left" : "right");
    b->setText(b->icon().isNull() ? (left ? QStringLiteral("‹") : QStringLiteral("›")) : QString());
}
} // namespace

std::function<QWidget *(QWidget *parent)> &WidgetOnlinePreview_Main::infoAreaFactory()
{
    static std::function<QWidget *(QWidget *)> make = [](QWidget *parent) { return new WidgetOnlinePreview_ProArea(parent); };
    return make;
}

WidgetOnlinePreview_Main::WidgetOnlinePreview_Main(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_Main"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_controlArea = new WidgetOnlinePreview_ControlArea(this);
    m_controlArea->setObjectName(QStringLiteral("_widgetControlArea"));
    m_controlArea->setMinimumWidth(203);
    m_controlArea->setMaximumWidth(270);
    m_controlArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_btnShowControlArea = new QPushButton(this);
    m_btnShowControlArea->setObjectName(QStringLiteral("_btnShowControlArea"));
    m_btnShowControlArea->setFixedWidth(9);
    m_btnShowControlArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_btnShowControlArea->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/隐藏条/left_底图-中间.png);background:rgb(43,43,43);color:white;}"));
    m_center = new WidgetOnlinePreview_Center(this);
    m_center->setObjectName(QStringLiteral("_viewCenter"));
    m_btnShowInfoArea = new QPushButton(this);
    m_btnShowInfoArea->setObjectName(QStringLiteral("_btnShowInfoArea"));
    m_btnShowInfoArea->setFixedWidth(9);
    m_btnShowInfoArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_btnShowInfoArea->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/隐藏条/right_底图-中间.png);background:rgb(43,43,43);color:white;}"));
    m_infoArea = infoAreaFactory()(this);
    m_infoArea->setObjectName(QStringLiteral("_widgetInfoArea"));
    m_infoArea->setFixedWidth(300);
    m_infoArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral("WidgetOnlinePreview_Main{background:rgb(35,35,35);}"));

    row->addWidget(m_controlArea);
    row->addWidget(m_btnShowControlArea);
    row->addWidget(m_center, 1);
    row->addWidget(m_btnShowInfoArea);
    row->addWidget(m_infoArea);
    setArrow(m_btnShowControlArea, IconLeft, true);
    setArrow(m_btnShowInfoArea, IconRight, false);
    QMetaObject::connectSlotsByName(this);
}

WidgetOnlinePreview_multiVideo *WidgetOnlinePreview_Main::videoGrid() const
{
    return m_center->videoGrid();
}

void WidgetOnlinePreview_Main::setInfoAreaVisible(bool on)
{
    m_btnShowInfoArea->setVisible(on);
    m_infoArea->setVisible(on);
}

void WidgetOnlinePreview_Main::on__btnShowControlArea_clicked()
{
    if (m_controlArea->isHidden()) {
        m_controlArea->show();
        setArrow(m_btnShowControlArea, IconLeft, true);
    } else {
        m_controlArea->hide();
        setArrow(m_btnShowControlArea, IconRight, false);
    }
}

void WidgetOnlinePreview_Main::on__btnShowInfoArea_clicked()
{
    if (m_infoArea->isHidden()) {
        m_infoArea->show();
        setArrow(m_btnShowInfoArea, IconRight, false);
    } else {
        m_infoArea->hide();
        setArrow(m_btnShowInfoArea, IconLeft, true);
    }
}

void WidgetOnlinePreview_Main::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
