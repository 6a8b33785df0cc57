/*
 * Turns button clicks into commands on the current camera session's channel. The live view binds a
 * session through bindLiveSession(), and each click handler asks channel() for the target at that
 * moment, so a newly bound session is used from the next click on. Without a session or channel, a
 * click does nothing.
 */
#include "WidgetKetrow.h"
#include "ui_WidgetKetrow.h"

#include "HaiSiTcpThead.h"

#include <QPainter>
#include <QStyleOption>

WidgetKetrow::WidgetKetrow(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetKetrow)
{
    // Also connects the buttons: the on__btn..._clicked slots are matched to widgets by object
    // name, so renaming either side breaks the link without a compile error.
    ui->setupUi(this);
    setStyleSheet(QStringLiteral(
        "*{color:white;background-color:rgb(49,49,49);}"
        "*:disabled{color:grey;}"
        "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover,QPushButton:!checked{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed,QPushButton:checked{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"));
}

WidgetKetrow::~WidgetKetrow()
{
    delete ui;
}

void WidgetKetrow::bindLiveSession(CameraSession *session, const QString &)
{
    SetPyranoThread(session);
}

void WidgetKetrow::paintEvent(QPaintEvent *)
{
    // A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
    // here does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetKetrow::SetPyranoThread(CameraSession *session)
{
    if (session != m_session.get())
        m_session = session;
}

HaiSiTcpThead *WidgetKetrow::channel() const
{
    CameraSession *session = m_session.get();
    // Callers must test the result, since the session may also return no channel.
    return session ? session->GetHaiSiTcpThead() : nullptr;
}

void WidgetKetrow::on__btnLargeView_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowSwitchView(1);
}

void WidgetKetrow::on__btnSmallView_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowSwitchView(0);
}

void WidgetKetrow::on__btnMemoryCurView_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowMemoryCurView(1);
}

void WidgetKetrow::on__btnSaveConfig_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowSaveConfig();
}

void WidgetKetrow::on__btnEnableBestPos_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowEnableBestPos(1);
}

void WidgetKetrow::on__btnDisableBestPos_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_KetrowEnableBestPos(0);
}
