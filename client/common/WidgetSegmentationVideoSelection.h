#pragma once

#include <QWidget>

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
    // `remembered`: the split type the live view saved ("wop_SplitterType" of "debug.ini", which
    // the live view owns; 1, its default, when not handed), marked at start.
    explicit WidgetSegmentationVideoSelection(QWidget *parent = nullptr, int remembered = 1);
    ~WidgetSegmentationVideoSelection() override;

    void setCurrentSegmentation(int value);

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
