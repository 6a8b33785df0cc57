#include "DlgTimedTour.h"
#include "ui_DlgTimedTour.h"

#include "DlgTimedTourItem.h"
#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "PtzScheduleJson.h"
#include "CameraSession.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>

DlgTimedTour::DlgTimedTour(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgTimedTour)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setLayout(ui->_verticalLayoutMain);
    ui->_widgetTopContainer->setLayout(ui->_horizontalLayoutTitle);
    attachStandardFramelessHelper(this, 28);
    InitWeekPages();
    InitTitle();
    InitStyleSheet();
}

DlgTimedTour::~DlgTimedTour()
{
    delete ui;
}

void DlgTimedTour::InitWeekPages()
{
    const QStringList names = {QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                               QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                               QStringLiteral("周六")};
    pages = {ui->_pageWeek1, ui->_pageWeek2, ui->_pageWeek3, ui->_pageWeek4,
             ui->_pageWeek5, ui->_pageWeek6, ui->_pageWeek7};
    for (int k = 0; k < pages.size(); ++k) {
        pages[k]->SetWeekTitle(names[k]);
        pages[k]->SetDay(k + 1);
        connect(pages[k], &DlgTimedTourItem::signal_Sync2Otherday, this, &DlgTimedTour::slot_Sync2Otherday);
    }
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton *b : {ui->_pushButtonWeek1, ui->_pushButtonWeek2, ui->_pushButtonWeek3, ui->_pushButtonWeek4,
                           ui->_pushButtonWeek5, ui->_pushButtonWeek6, ui->_pushButtonWeek7}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    connect(group, &QButtonGroup::idClicked, this, &DlgTimedTour::buttonGroupSlot);
    ui->_pushButtonWeek1->setChecked(true);
}

void DlgTimedTour::InitTitle()
{
    ui->_labelTitle->setText(QStringLiteral("定时巡航"));
}

void DlgTimedTour::InitStyleSheet()
{
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPointSize(11);
    setFont(f);
    ui->_widgetTopContainer->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetMainContainer->setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#_widgetTopContainer{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"
        "#_labelTitle{color:white;}"
        "#_widgetMainContainer{background:rgb(60,60,60);}"
        "DlgTimedTourItem QLabel{color:white;}"
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton#_btnClose{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
        "QPushButton#_btnClose:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
        "QPushButton#_btnClose:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"
        "QPushButton[objectName^=\"_pushButtonWeek\"]{color:black;border-image:none;"
        "background:rgb(200,200,200);border:1px solid #f0f0f0;}"
        "QPushButton[objectName^=\"_pushButtonWeek\"]:hover{background:rgb(92,150,92);}"
        "QPushButton[objectName^=\"_pushButtonWeek\"]:checked{background:rgb(92,185,92);}"));
}

HaiSiTcpThead *DlgTimedTour::channel() const
{
    CameraSession *session = device ? CameraSession::of(device->session.data()) : nullptr;
    return session ? session->GetHaiSiTcpThead() : nullptr;
}

void DlgTimedTour::SetDeviceData(const PtrDeviceData &data)
{
    device = data;
    if (HaiSiTcpThead *c = channel())
        connect(c, &HaiSiTcpThead::signal_ptzscheduleArrive, this, &DlgTimedTour::slot_ptzscheduleArrive,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void DlgTimedTour::RequestSchedule()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_GetPtzSchedule();
}

void DlgTimedTour::on__btnClose_clicked()
{
    close();
}

QByteArray DlgTimedTour::ScheduleText() const
{
    QVector<QVector<PtzScheduleJson::Section>> days;
    for (const DlgTimedTourItem *page : pages) {
        QVector<PtzScheduleJson::Section> day;
        const auto &times = page->TimeEdits();
        const auto &types = page->TypeCombos();
        const auto &numbers = page->NumberCombos();
        for (int j = 0; j < times.size() && j < types.size() && j < numbers.size(); ++j)
            day.append({times[j]->text(), types[j]->currentIndex(), numbers[j]->currentIndex()});
        days.append(day);
    }
    return PtzScheduleJson::compose(days);
}

// The camera's answer comes to the channel as a tip; the dialog stays open either way.
void DlgTimedTour::on_pushButton_clicked()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_SetPtzSchedule(ScheduleText());
}

void DlgTimedTour::on__btnClearSettings_clicked()
{
    for (DlgTimedTourItem *page : qAsConst(pages))
        page->ClearAll();
}

void DlgTimedTour::slot_ptzscheduleArrive()
{
    HaiSiTcpThead *c = channel();
    if (!c)
        return;
    PtzScheduleJson::LoadedWeek week;
    if (!PtzScheduleJson::parse(c->ptzSchedule(), week))
        return;
    for (int g = 0; g < week.size() && g < pages.size(); ++g) {
        const auto &times = pages[g]->TimeEdits();
        const auto &types = pages[g]->TypeCombos();
        const auto &numbers = pages[g]->NumberCombos();
        for (int i = 0; i < week[g].size() && i < times.size(); ++i) {
            const PtzScheduleJson::Loaded &s = week[g][i];
            if (!s.present)
                continue;
            if (s.time.isValid())
                times[i]->setTime(s.time);
            types[i]->setCurrentIndex(s.typeIndex);
            numbers[i]->setCurrentIndex(s.numberIndex);
        }
    }
}

void DlgTimedTour::buttonGroupSlot(int)
{
    const QPushButton *buttons[] = {ui->_pushButtonWeek1, ui->_pushButtonWeek2, ui->_pushButtonWeek3,
                                    ui->_pushButtonWeek4, ui->_pushButtonWeek5, ui->_pushButtonWeek6,
                                    ui->_pushButtonWeek7};
    for (int k = 0; k < 7; ++k)
        if (buttons[k]->isChecked()) {
            ui->_stackedWidget->setCurrentIndex(k);
            return;
        }
}

void DlgTimedTour::slot_Sync2Otherday(int type, int day)
{
    const int i = day - 1;
    if (i < 0 || i >= pages.size())
        return;
    if (type == 1) {
        if (pages.size() < 2)
            return;
        for (int j = 1; j <= 5 && j < pages.size(); ++j)
            if (j != i)
                pages[i]->CopyTo(pages[j]);
    } else if (type == 2) {
        for (int j = 0; j < pages.size(); ++j)
            if (j != i)
                pages[i]->CopyTo(pages[j]);
    }
}
