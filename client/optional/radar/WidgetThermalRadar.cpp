#include "WidgetThermalRadar.h"

#include "OpenglWidgetEx.h"
#include "UiTextTable.h"
#include "WTR_Control.h"
#include "WidgetPanoramicImage.h"
#include "ui_WidgetThermalRadar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// UI texts of the nine palettes the camera offers, in its index order.
constexpr int kFirstPaletteText = 376;
constexpr int kPalettes = 9;

const char kBottomStyle[] =
    "QWidget{color:white;}"
    "QWidget#_widgetBottomContainer{background-color:rgb(60,60,60);}"
    "QLabel:disabled,QLineEdit:disabled,QRadioButton:disabled{color:rgb(170,170,170);}"
    "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png);}"
    "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
    "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
    "QPushButton:disabled{color:rgb(170,170,170);border-image:url(:/Image/res/系统配置/Button_disbled.png);}"
    "QComboBox{font:11pt \"Microsoft YaHei\";min-height:25px;max-height:25px;border-radius:4px;"
    "border:1px solid rgb(100,100,100);color:white;background-color:rgb(72,72,73);}"
    "QComboBox::drop-down{width:20px;border:none;background:transparent;}"
    "QComboBox::drop-down:hover{background:rgba(255,255,255,30);}"
    "QComboBox::down-arrow{image:url(:/Image/res/热像仪控制/drop-down_normal.png);}"
    "QComboBox QAbstractItemView{border:1px solid rgb(100,100,100);background-color:rgb(68,69,73);"
    "color:white;selection-background-color:rgba(255,255,255,40);selection-color:rgb(230,230,230);}"
    "QComboBox QAbstractItemView::item{min-height:25px;}"
    "QLineEdit{color:white;background-color:rgb(72,72,73);border:1px solid rgb(100,100,100);}";
} // namespace

WidgetThermalRadar::WidgetThermalRadar(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetThermalRadar)
{
    m_ui->setupUi(this);
    m_title = QStringLiteral("Thermal Radar");
    setWindowTitle(m_title);
    setWindowIcon(QIcon(drawnIcon(32)));

    m_control = new WTR_Control;
    m_control->setPage(this);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_ui->_widgetMainContainer);
    m_splitter->addWidget(m_ui->_widgetBottomContainer);
    m_splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setOpaqueResize(false);
    m_splitter->setHandleWidth(9);
    m_splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background-color:rgb(49,49,49); "
                       "border-image:url(:/Image/res/隐藏条/分割区Handle_底图 中间.png) }"));
    m_splitter->show();
    if (QSplitterHandle *handle = m_splitter->handle(1)) {
        auto *handleLayout = new QHBoxLayout(handle);
        handleLayout->setContentsMargins(0, 0, 0, 0);
        handleLayout->setSpacing(0);
        auto *grip = new QLabel(handle);
        grip->setFixedSize(29, 9);
        grip->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/隐藏条/icon_分割区Handle.png) "));
        handleLayout->addWidget(grip);
    }
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_splitter);
    m_ui->_widgetBottomContainer->setLayout(m_ui->_horizontalLayoutBottomContainer);
    m_ui->layoutWidget->hide(); // empty once its layout belongs to the bottom container
    m_ui->_widgetBottomContainer->setAttribute(Qt::WA_StyledBackground);

    {
        const QSignalBlocker block(m_ui->_cbPseudoColor);
        for (int i = 0; i < kPalettes; ++i)
            m_ui->_cbPseudoColor->addItem(UiTextTable::text(kFirstPaletteText + i));
    }
    m_ui->_cbClipImages->addItem(QStringLiteral("All"));
    for (int i = 0; i < WidgetPanoramicImage::kCropRecords - 1; ++i)
        m_ui->_cbClipImages->addItem(QStringLiteral("Img %1").arg(i));
    m_ui->_widgetBottomContainer->setStyleSheet(QString::fromUtf8(kBottomStyle));
    m_ui->_groupBoxClip->setEnabled(m_ui->_checkBoxEnableClip->isChecked());
}

WidgetThermalRadar::~WidgetThermalRadar()
{
    // The controller's threads use the tile and the panorama: they end first.
    delete m_control;
    m_control = nullptr;
    delete m_ui;
}

OpenglWidgetEx *WidgetThermalRadar::videoTile() const { return m_ui->_widgetVideo; }
WidgetPanoramicImage *WidgetThermalRadar::panorama() const { return m_ui->_widgetMainContainer; }
QComboBox *WidgetThermalRadar::deviceList() const { return m_ui->_cbDeviceList; }
QPushButton *WidgetThermalRadar::playButton() const { return m_ui->_btnPlay; }

void WidgetThermalRadar::setIdleLook(bool idle)
{
    m_ui->_btnPlay->setText(idle ? QStringLiteral("播放") : QStringLiteral("关闭"));
    m_ui->_groupBoxGrid->setEnabled(idle);
}

void WidgetThermalRadar::on__btnPlay_clicked()
{
    if (m_control->isPlaying()) {
        m_control->stop();
        setIdleLook(true);
        return;
    }
    // Only a camera that really starts turns the page to playing.
    setIdleLook(!m_control->play(m_ui->_cbDeviceList->currentText()));
}

void WidgetThermalRadar::on__btnDoZero_clicked() { m_control->doZero(); }

void WidgetThermalRadar::on__btnApplyRowCol_clicked()
{
    WidgetPanoramicImage *p = panorama();
    p->setRows(m_ui->_lineEditRow->text().toInt());
    p->setColumns(m_ui->_lineEditCol->text().toInt());
    p->rebuildSlots();
    p->update();
}

void WidgetThermalRadar::on__checkBoxShowGrid_clicked(bool checked)
{
    panorama()->setShowGrid(checked);
    panorama()->update();
}

void WidgetThermalRadar::on__cbPseudoColor_currentIndexChanged(int index) { m_control->setPseudoColor(index); }

void WidgetThermalRadar::on__btnClipLeft_clicked()
{
    panorama()->clipLeft(m_ui->_cbClipImages->currentIndex() - 1, m_ui->_lineEditClipValue->text().toInt());
}

void WidgetThermalRadar::on__btnClipRight_clicked()
{
    panorama()->clipRight(m_ui->_cbClipImages->currentIndex() - 1, m_ui->_lineEditClipValue->text().toInt());
}

void WidgetThermalRadar::on__checkBoxEnableClip_clicked(bool checked)
{
    m_ui->_groupBoxClip->setEnabled(checked);
    panorama()->setClipEnabled(checked);
}

void WidgetThermalRadar::on__btnResetClip_clicked() { panorama()->resetClip(); }

QPixmap WidgetThermalRadar::drawnIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A coloured rounded square like the other tiles' icons, with a radar scope on it:
    // rings, a sweep sector and a warm target.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 130));
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    const qreal m = size * 0.16;
    const QRectF r(m, m, size - 2 * m, size - 2 * m);
    const QPointF c = r.center();
    p.setPen(QPen(QColor(255, 255, 255), qMax(1.0, size / 20.0)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.drawEllipse(QRectF(c.x() - r.width() / 4, c.y() - r.height() / 4, r.width() / 2, r.height() / 2));
    QPainterPath sweep;
    sweep.moveTo(c);
    sweep.arcTo(r, 45, 55);
    sweep.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(sweep);
    p.setBrush(QColor(255, 140, 40));
    p.drawEllipse(QPointF(c.x() + r.width() * 0.24, c.y() - r.height() * 0.26), size / 12.0, size / 12.0);
    return pixmap;
}
