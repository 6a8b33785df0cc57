/*
 * Builds one picker cell of 29 x 39 pixels and keeps its look in step with its button, whose
 * checked state is the sole record of the selection. The owner stores the two icon styles and a
 * value first, then calls setSelected, which colours the caption and styles the icon. A click goes
 * the other way: the cell copies its value to pickedSegmentation and emits ClickbtnBack, while
 * caption and icon change only at the next setSelected.
 */
#include "WidgetSegmentationVideoSelectionItem.h"

#include "WidgetSegmentationVideoSelection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

WidgetSegmentationVideoSelectionItem::WidgetSegmentationVideoSelectionItem(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetSegmentationVideoSelectionItem"));
    setWindowTitle(QStringLiteral("Form"));
    m_btnBackGround = new QPushButton(this);
    m_btnBackGround->setObjectName(QStringLiteral("_btnBackGround"));
    m_btnBackGround->setGeometry(0, 0, 29, 39);

    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_labelIcon = new QLabel;
    m_labelIcon->setObjectName(QStringLiteral("_labelICON"));
    m_labelIcon->setFixedSize(21, 21);
    // Equal expanding spacers on both sides keep the 21-pixel icon centred in the row.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_labelIcon);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelText = new QLabel(QStringLiteral("T"));
    m_labelText->setObjectName(QStringLiteral("_labelText"));
    m_labelText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_labelText->setFixedHeight(12);
    m_labelText->setAlignment(Qt::AlignCenter);
    column->addLayout(row);
    column->addWidget(m_labelText);
    // Connects clicked() to on__btnBackGround_clicked by object name, so the button must already
    // be a named child here; renaming either one breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);

    setFixedSize(29, 39);
    m_btnBackGround->setFixedSize(29, 39);
    // Both labels sit on the button.
    m_btnBackGround->setLayout(column);
    m_btnBackGround->setCheckable(true);
    m_btnBackGround->setChecked(false);
    // The checked rule stands last, so it wins over hover when both match.
    m_btnBackGround->setStyleSheet(QStringLiteral(
        "QPushButton{background: transparent;border:0px;}"
        "QPushButton:hover{border-image:url(:/Image/res/在线预览 画图工具栏/WndCountSelect_Icon_over.png)}"
        "QPushButton:checked{border-image:url(:/Image/res/在线预览 画图工具栏/WndCountSelect_Icon_down.png)}"));
}

void WidgetSegmentationVideoSelectionItem::setSelected(bool on)
{
    m_btnBackGround->setChecked(on);
    if (m_btnBackGround->isChecked()) {
        m_labelText->setStyleSheet(QStringLiteral("color:white"));
        m_labelIcon->setStyleSheet(m_selectedStyle);
    } else {
        m_labelText->setStyleSheet(QStringLiteral("color:black"));
        m_labelIcon->setStyleSheet(m_normalStyle);
    }
}

bool WidgetSegmentationVideoSelectionItem::isSelected() const
{
    return m_btnBackGround->isChecked();
}

void WidgetSegmentationVideoSelectionItem::setIconStyles(const QString &selected, const QString &normal)
{
    // Only stores the strings; they show at the next setSelected.
    m_selectedStyle = selected;
    m_normalStyle = normal;
}

void WidgetSegmentationVideoSelectionItem::on__btnBackGround_clicked()
{
    // Set before the signal, so a directly connected receiver already reads the new value.
    pickedSegmentation = m_value;
    emit ClickbtnBack();
}
