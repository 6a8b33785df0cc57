/*
 * Declares a picker cell whose selection lives in its button and whose value is handed out on a
 * click; the owner sets styles and value, then selects.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One pictogram of the video layout picker: a checkable button carrying an icon and a caption.
class WidgetSegmentationVideoSelectionItem : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetSegmentationVideoSelectionItem(QWidget *parent = nullptr);

    void setSelected(bool on);
    bool isSelected() const;
    void setIconStyles(const QString &selected, const QString &normal);
    void setValue(int value) { m_value = value; }
    int value() const { return m_value; }

    QLabel *iconLabel() const { return m_labelIcon; }
    QLabel *textLabel() const { return m_labelText; }
    QPushButton *button() const { return m_btnBackGround; }

signals:
    void ClickbtnBack();

public slots:
    // The double underscore is needed: Qt's on_ prefix meets an object name that itself begins
    // with an underscore.
    void on__btnBackGround_clicked();

private:
    QPushButton *m_btnBackGround = nullptr;
    QLabel *m_labelIcon = nullptr;
    QLabel *m_labelText = nullptr;
    QString m_selectedStyle;
    QString m_normalStyle;
    int m_value = 0;
};
