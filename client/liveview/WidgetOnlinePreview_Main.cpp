#include "WidgetOnlinePreview_Main.h"

#include "WidgetOnlinePreview_ProArea.h"

#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "ui_WidgetOnlinePreview_Main.h"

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

WidgetOnlinePreview_Main::WidgetOnlinePreview_Main(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_Main)
{
    ui->setupUi(this);
    m_controlArea = ui->_widgetControlArea;
    m_btnShowControlArea = ui->_btnShowControlArea;
    m_center = ui->_viewCenter;
    m_btnShowInfoArea = ui->_btnShowInfoArea;

    // The analysis panel's class depends on the installed factory, so it is placed at the
    // right end here rather than in the form.
    m_infoArea = infoAreaFactory()(this);
    m_infoArea->setObjectName(QStringLiteral("_widgetInfoArea"));
    m_infoArea->setFixedWidth(300);
    m_infoArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ui->horizontalLayout->addWidget(m_infoArea);
    // The page background comes last, once every panel has set up its own styles: set before
    // them, the side panels lose their dark backgrounds and sizes.
    setStyleSheet(QStringLiteral("WidgetOnlinePreview_Main{background:rgb(35,35,35);}"));

    setArrow(m_btnShowControlArea, IconLeft, true);
    setArrow(m_btnShowInfoArea, IconRight, false);
}

WidgetOnlinePreview_Main::~WidgetOnlinePreview_Main()
{
    delete ui;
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
