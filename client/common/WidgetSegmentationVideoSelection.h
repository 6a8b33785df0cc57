#pragma once

#include <QWidget>

#include <functional>

class WidgetSegmentationVideoSelectionItem;

namespace Ui {
class WidgetSegmentationVideoSelection;
}

// The layout value last picked in a video layout picker; 6 at program start.
extern int pickedSegmentation;

// The live view's video layout picker: pictograms "2" (value 6) and "4" (value 2) shown, "9"
// (3) and "16" (4) built and hidden. Values are the live view's layout choice (WndCountType).
class WidgetSegmentationVideoSelection : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetSegmentationVideoSelection(QWidget *parent = nullptr);
    ~WidgetSegmentationVideoSelection() override;

    void setCurrentSegmentation(int value);

    // The remembered split type ("wop_SplitterType" of "debug.ini"); the live view, which owns
    // that setting, installs the reader. Without one it is 1, the setting's default.
    static std::function<int()> &rememberedSegmentation();
    // The items in form order: "2", "4", "9", "16".
    WidgetSegmentationVideoSelectionItem *item(int i) const;

signals:
    void signalSetNewSegmentation(int value);

public slots:
    void itemClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::WidgetSegmentationVideoSelection *ui;
    WidgetSegmentationVideoSelectionItem *m_items[4] = {};
};
