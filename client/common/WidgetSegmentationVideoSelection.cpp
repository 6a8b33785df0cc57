/*
 * Builds the strip of four layout items and keeps one of them marked. A click travels from the
 * item, which writes its value to the global pickedSegmentation and emits ClickbtnBack, to
 * itemClicked(), which re-marks the items from that global and passes the value on by signal.
 * setCurrentSegmentation() changes the marks alone.
 */
#include "WidgetSegmentationVideoSelection.h"

#include "WidgetSegmentationVideoSelectionItem.h"

#include "CommonResources.h"

#include "ui_WidgetSegmentationVideoSelection.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

// Shared by all strips and written by their items; a newly built strip overwrites it with its
// remembered value.
int pickedSegmentation = 6;

WidgetSegmentationVideoSelection::WidgetSegmentationVideoSelection(QWidget *parent, int remembered)
    : QWidget(parent), ui(new Ui::WidgetSegmentationVideoSelection)
{
    // The pictograms and the strip background are drawn at build time into the common resources.
    initCommonResources();
    ui->setupUi(this);
    // The strip lays out its items itself: it takes the row off the form's holder.
    setLayout(ui->horizontalLayout);

    struct Entry
    {
        int value;
        const char *icon;
        const char *text;
    };
    // Same order as entries below, since the loop pairs the two arrays by index.
    m_items[0] = ui->_widget1;
    m_items[1] = ui->_widget4;
    m_items[2] = ui->_widget9;
    m_items[3] = ui->_widget16;
    const Entry entries[4] = {{6, "WndCount1", "2"}, {2, "WndCount4", "4"}, {3, "WndCount9", "9"}, {4, "WndCount16", "16"}};
    const QString folder = QStringLiteral(":/Image/res/在线预览 画图工具栏/");
    for (int i = 0; i < 4; ++i) {
        WidgetSegmentationVideoSelectionItem *item = m_items[i];
        item->setValue(entries[i].value);
        item->textLabel()->setText(QLatin1String(entries[i].text));
        const QString normal = QStringLiteral("border-image:url(") + folder + QLatin1String(entries[i].icon) +
                               QStringLiteral("_Icon_normal.png)");
        const QString down = QStringLiteral("border-image:url(") + folder + QLatin1String(entries[i].icon) +
                             QStringLiteral("_Icon_down.png)");
        item->iconLabel()->setStyleSheet(normal);
        // Only stores the styles; setSelected() applies them, so this must come before the first
        // marking.
        item->setIconStyles(down, normal);
    }
    for (QFrame *line : {ui->line, ui->line_3, ui->line_2})
        line->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/在线预览 画图工具栏/线.png)"));
    // The class selector keeps this background off the child widgets.
    setStyleSheet(QStringLiteral(
        "WidgetSegmentationVideoSelection{border-image:url(:/Image/res/在线预览 画图工具栏/视频分割窗口_菜单项底图 .png)}"));
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        connect(item, &WidgetSegmentationVideoSelectionItem::ClickbtnBack, this,
                &WidgetSegmentationVideoSelection::itemClicked);
    // Marks by the global's old value. The signal it emits has no receiver yet, as the object is
    // still under construction; the remembered value then replaces the marks.
    itemClicked();
    // Hidden items stay in m_items, so a remembered 3 or 4 is marked but not seen.
    ui->line_2->hide();
    ui->_widget16->hide();
    ui->line_3->hide();
    ui->_widget9->hide();
    pickedSegmentation = remembered;
    setCurrentSegmentation(remembered);
}

WidgetSegmentationVideoSelection::~WidgetSegmentationVideoSelection()
{
    delete ui;
}

WidgetSegmentationVideoSelectionItem *WidgetSegmentationVideoSelection::item(int i) const
{
    return i >= 0 && i < 4 ? m_items[i] : nullptr;
}

void WidgetSegmentationVideoSelection::itemClicked()
{
    // Re-marks all items, which clears the earlier choice and checks the clicked one again if the
    // click had unchecked it.
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        item->setSelected(item->value() == pickedSegmentation);
    emit signalSetNewSegmentation(pickedSegmentation);
}

// Neither stores the value nor emits a signal. A value no item has, such as 1, leaves all four
// unmarked.
void WidgetSegmentationVideoSelection::setCurrentSegmentation(int value)
{
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        item->setSelected(item->value() == value);
}

// A QWidget subclass does not draw its style sheet background by itself; without this the
// border-image would not show.
void WidgetSegmentationVideoSelection::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
