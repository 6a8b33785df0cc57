/*
 * Shows a strip of window-layout choices and announces the chosen one through
 * signalSetNewSegmentation. The choice itself lives in the global pickedSegmentation: a click on
 * an item leads to itemClicked, which reads that global, marks the matching item and emits the
 * signal. The constructor builds four items, hides the last two and then takes the starting choice
 * from the function held by rememberedSegmentation.
 */
#include "WidgetSegmentationVideoSelection.h"

#include "WidgetSegmentationVideoSelectionItem.h"

#include "CommonResources.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

// Shared by all instances of the widget. The 6 lasts only until the first constructor replaces it
// with the remembered value.
int pickedSegmentation = 6;

std::function<int()> &WidgetSegmentationVideoSelection::rememberedSegmentation()
{
    // Returned by reference so that other code can put its own reader here. That must happen
    // before the widget is built, because the constructor calls it once, and the function must not
    // be empty, or the call throws.
    static std::function<int()> read = [] { return 1; };
    return read;
}

namespace {

QFrame *makeLine(QWidget *parent, const char *name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(2, 23);
    line->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/在线预览 画图工具栏/线.png)"));
    return line;
}

} // namespace

WidgetSegmentationVideoSelection::WidgetSegmentationVideoSelection(QWidget *parent) : QWidget(parent)
{
    // The pictograms and the strip background are drawn at build time into the common resources.
    initCommonResources();
    setObjectName(QStringLiteral("WidgetSegmentationVideoSelection"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(141, 42);

    struct Entry
    {
        const char *name;
        int value;
        const char *icon;
        const char *text;
    };
    // The value is a layout code, not the window count: the item labelled 2 carries 6 and the one
    // labelled 4 carries 2.
    const Entry entries[4] = {{"_widget1", 6, "WndCount1", "2"},
                              {"_widget4", 2, "WndCount4", "4"},
                              {"_widget9", 3, "WndCount9", "9"},
                              {"_widget16", 4, "WndCount16", "16"}};
    const QString folder = QStringLiteral(":/Image/res/在线预览 画图工具栏/");
    for (int i = 0; i < 4; ++i) {
        auto *item = new WidgetSegmentationVideoSelectionItem(this);
        item->setObjectName(QLatin1String(entries[i].name));
        item->setValue(entries[i].value);
        item->textLabel()->setText(QLatin1String(entries[i].text));
        const QString normal = QStringLiteral("border-image:url(") + folder + QLatin1String(entries[i].icon) +
                               QStringLiteral("_Icon_normal.png)");
        const QString down = QStringLiteral("border-image:url(") + folder + QLatin1String(entries[i].icon) +
                             QStringLiteral("_Icon_down.png)");
        item->iconLabel()->setStyleSheet(normal);
        // The pressed style goes first, the normal one second.
        item->setIconStyles(down, normal);
        m_items[i] = item;
    }
    QFrame *line = makeLine(this, "line");
    QFrame *line3 = makeLine(this, "line_3");
    QFrame *line2 = makeLine(this, "line_2");
    auto *row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_items[0]);
    row->addWidget(line);
    row->addWidget(m_items[1]);
    row->addWidget(line3);
    row->addWidget(m_items[2]);
    row->addWidget(line2);
    row->addWidget(m_items[3]);

    setStyleSheet(QStringLiteral(
        "WidgetSegmentationVideoSelection{border-image:url(:/Image/res/在线预览 画图工具栏/视频分割窗口_菜单项底图 .png)}"));
    // itemClicked is not told which item sent the signal, so pickedSegmentation must already hold
    // the new value when ClickbtnBack is emitted.
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        connect(item, &WidgetSegmentationVideoSelectionItem::ClickbtnBack, this,
                &WidgetSegmentationVideoSelection::itemClicked);
    // Nobody outside can be connected during construction, so the signal sent here reaches no
    // receiver.
    itemClicked();
    // The separators before the third and fourth items go with them, otherwise lines would stay
    // behind at the end of the row. Hidden widgets take no room in the layout.
    line2->hide();
    m_items[3]->hide();
    line3->hide();
    m_items[2]->hide();
    const int remembered = rememberedSegmentation()();
    // Both steps are needed, since setCurrentSegmentation only marks items and leaves the global
    // alone.
    pickedSegmentation = remembered;
    setCurrentSegmentation(remembered);
}

WidgetSegmentationVideoSelectionItem *WidgetSegmentationVideoSelection::item(int i) const
{
    return i >= 0 && i < 4 ? m_items[i] : nullptr;
}

void WidgetSegmentationVideoSelection::itemClicked()
{
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        item->setSelected(item->value() == pickedSegmentation);
    emit signalSetNewSegmentation(pickedSegmentation);
}

void WidgetSegmentationVideoSelection::setCurrentSegmentation(int value)
{
    // Emits nothing. A value that no item carries, such as the default reader's 1, leaves all
    // items unselected.
    for (WidgetSegmentationVideoSelectionItem *item : m_items)
        item->setSelected(item->value() == value);
}

void WidgetSegmentationVideoSelection::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass does not draw its style sheet background by itself; without this
    // the border-image set in the constructor would not appear.
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
