/*
 * Wraps a checkable button whose checked state is the item's selected state. A click stores the
 * item's value in pickedSegmentation and emits ClickbtnBack; the caption colour and icon change
 * only when the owner answers with setSelected(). The owner must therefore hand over the value and
 * icon styles first.
 */
#include "WidgetSegmentationVideoSelectionItem.h"

#include "WidgetSegmentationVideoSelection.h"

#include "ui_WidgetSegmentationVideoSelectionItem.h"

#include <QLabel>
#include <QPushButton>

WidgetSegmentationVideoSelectionItem::WidgetSegmentationVideoSelectionItem(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetSegmentationVideoSelectionItem)
{
    ui->setupUi(this);
    setFixedSize(29, 39);
    ui->_btnBackGround->setFixedSize(29, 39);
    // Both labels sit on the button: the button takes the label column off its holder.
    ui->_btnBackGround->setLayout(ui->verticalLayout);
    ui->_btnBackGround->setCheckable(true);
    ui->_btnBackGround->setChecked(false);
    // The checked rule comes last so that a selected item keeps its picture under the pointer.
    ui->_btnBackGround->setStyleSheet(QStringLiteral(
        "QPushButton{background: transparent;border:0px;}"
        "QPushButton:hover{border-image:url(:/Image/res/在线预览 画图工具栏/WndCountSelect_Icon_over.png)}"
        "QPushButton:checked{border-image:url(:/Image/res/在线预览 画图工具栏/WndCountSelect_Icon_down.png)}"));
}

WidgetSegmentationVideoSelectionItem::~WidgetSegmentationVideoSelectionItem()
{
    delete ui;
}

QLabel *WidgetSegmentationVideoSelectionItem::iconLabel() const { return ui->_labelICON; }
QLabel *WidgetSegmentationVideoSelectionItem::textLabel() const { return ui->_labelText; }
QPushButton *WidgetSegmentationVideoSelectionItem::button() const { return ui->_btnBackGround; }

void WidgetSegmentationVideoSelectionItem::setSelected(bool on)
{
    // setChecked() does not emit clicked, so marking an item from the strip cannot start another
    // round of selection.
    ui->_btnBackGround->setChecked(on);
    if (ui->_btnBackGround->isChecked()) {
        ui->_labelText->setStyleSheet(QStringLiteral("color:white"));
        ui->_labelICON->setStyleSheet(m_selectedStyle);
    } else {
        ui->_labelText->setStyleSheet(QStringLiteral("color:black"));
        ui->_labelICON->setStyleSheet(m_normalStyle);
    }
}

bool WidgetSegmentationVideoSelectionItem::isSelected() const
{
    return ui->_btnBackGround->isChecked();
}

// Leaves the icon as it is until the next setSelected().
void WidgetSegmentationVideoSelectionItem::setIconStyles(const QString &selected, const QString &normal)
{
    m_selectedStyle = selected;
    m_normalStyle = normal;
}

// Connected by setupUi through its name. The global is written before the signal because the
// strip's slot reads the choice from there.
void WidgetSegmentationVideoSelectionItem::on__btnBackGround_clicked()
{
    pickedSegmentation = m_value;
    emit ClickbtnBack();
}
