/*
 * Declares an item that knows its layout value and its two icon styles, while the strip that owns
 * it decides which item is selected.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Ui {
class WidgetSegmentationVideoSelectionItem;
}

// One pictogram of the video layout picker: a checkable button carrying an icon and a caption.
class WidgetSegmentationVideoSelectionItem : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetSegmentationVideoSelectionItem(QWidget *parent = nullptr);
    ~WidgetSegmentationVideoSelectionItem() override;

    void setSelected(bool on);
    bool isSelected() const;
    void setIconStyles(const QString &selected, const QString &normal);
    // Must be set before clicks count, as a click publishes this value.
    void setValue(int value) { m_value = value; }
    int value() const { return m_value; }

    QLabel *iconLabel() const;
    QLabel *textLabel() const;
    QPushButton *button() const;

signals:
    // Carries no value; the receiver reads pickedSegmentation.
    void ClickbtnBack();

public slots:
    void on__btnBackGround_clicked();

private:
    Ui::WidgetSegmentationVideoSelectionItem *ui;
    // Full style sheets for the icon label, not file paths.
    QString m_selectedStyle;
    QString m_normalStyle;
    int m_value = 0;
};
