/*
 * Runs a table cell made of a text field and two buttons. Clicks leave as AddLine and SubLine with
 * the cell itself as argument, and Tab in the field leaves as signal_TabNext; the cell changes no
 * rows itself. Mouse entry and exit toggle the buttons unless m_buttonsLocked is set. The look
 * comes from style sheets set in the constructor, which setReportStyle replaces.
 */
#include "TableItemValueEdit.h"

#include "ui_TableItemValueEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {

// Builds one style sheet from image names in a folder: folder ":/a/" and normal "n.png" yield
// border-image:url(:/a/n.png). The state rules are equally specific, so the later one wins: a
// pressed button is also hovered, yet shows the pressed image because that rule follows.
QString buttonImages(const QString &folder, const QString &normal, const QString &over, const QString &down,
                     const QString &disabled = QString())
{
    QString s = QStringLiteral("QPushButton{border-image:url(%1%2)}"
                               "QPushButton:hover{border-image:url(%1%3)}"
                               "QPushButton:pressed{border-image:url(%1%4)}")
                    .arg(folder, normal, over, down);
    if (!disabled.isEmpty())
        s += QStringLiteral("QPushButton:disabled{border-image:url(%1%2)}").arg(folder, disabled);
    return s;
}

} // namespace

TableItemValueEdit::TableItemValueEdit(QWidget *parent) : QWidget(parent), ui(new Ui::TableItemValueEdit)
{
    ui->setupUi(this);
    // The designer's holder of the layout stays behind, empty, once the layout is on the cell.
    setLayout(ui->horizontalLayout);

    const QString folder = QStringLiteral(":/Image/res/在线预览 属性区/");
    ui->_btnAdd->setStyleSheet(buttonImages(folder, QStringLiteral("AddLine_Button_normal.png"),
                                         QStringLiteral("AddLine_Button_over.png"),
                                         QStringLiteral("AddLine_Button_down.png"),
                                         QStringLiteral("AddLine_Button_disablel.png")));
    ui->_btnSub->setStyleSheet(buttonImages(folder, QStringLiteral("SubLine_Button_normal.png"),
                                         QStringLiteral("SubLine_Button_over.png"),
                                         QStringLiteral("SubLine_Button_down.png"),
                                         QStringLiteral("SubLine_Button_disable.png")));

    // Key presses go to the field, not to the cell, so without this filter eventFilter would not
    // see Tab.
    ui->lineEdit->installEventFilter(this);
}

TableItemValueEdit::~TableItemValueEdit()
{
    // Frees just the struct of pointers; the widgets are children of the cell and go with it.
    delete ui;
}

QLineEdit *TableItemValueEdit::lineEdit() const
{
    return ui->lineEdit;
}

// Locking stops mouse entry and exit from changing the buttons; what is visible at that moment
// stays so until setButtonsVisible is called.
void TableItemValueEdit::setButtonsLocked(bool locked) { m_buttonsLocked = locked; }

void TableItemValueEdit::setButtonsVisible(bool visible)
{
    ui->_btnAdd->setVisible(visible);
    ui->_btnSub->setVisible(visible);
}

void TableItemValueEdit::setReportStyle()
{
    ui->lineEdit->setStyleSheet(QStringLiteral("background: transparent;"));
    const QString folder = QStringLiteral(":/Image/res/报告/");
    // Replaces the constructor's sheet entirely, so a disabled button no longer has an image of
    // its own and shows the normal one.
    ui->_btnAdd->setStyleSheet(buttonImages(folder, QStringLiteral("Button加_normal.png"),
                                         QStringLiteral("Button加_over.png"), QStringLiteral("Button加_down.png")));
    ui->_btnSub->setStyleSheet(buttonImages(folder, QStringLiteral("Button减_normal.png"),
                                         QStringLiteral("Button减_over.png"), QStringLiteral("Button减_down.png")));
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui->horizontalLayout->setSpacing(0);
}

void TableItemValueEdit::setPlaceholderText(const QString &text) { ui->lineEdit->setPlaceholderText(text); }

QString TableItemValueEdit::text() const { return ui->lineEdit->text(); }

void TableItemValueEdit::setText(const QString &text) { ui->lineEdit->setText(text); }

// Connected by name in setupUi: the slot name is built from the object name _btnAdd and the
// signal, so renaming the button or the slot alone cuts the link. The same holds for the slot
// below.
void TableItemValueEdit::on__btnAdd_clicked() { emit AddLine(this); }

void TableItemValueEdit::on__btnSub_clicked() { emit SubLine(this); }

// A QWidget subclass does not show a style sheet background unless it draws PE_Widget itself.
void TableItemValueEdit::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void TableItemValueEdit::enterEvent(QEvent *event)
{
    if (!m_buttonsLocked)
        setButtonsVisible(true);
    QWidget::enterEvent(event);
}

void TableItemValueEdit::leaveEvent(QEvent *event)
{
    if (!m_buttonsLocked)
        setButtonsVisible(false);
    QWidget::leaveEvent(event);
}

// Shift+Tab arrives as Key_Backtab and is passed on, so moving backwards keeps Qt's normal focus
// handling.
bool TableItemValueEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Tab asks the table to move on; the field never sees it, so focus does not move by itself.
    if (watched == ui->lineEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        emit signal_TabNext();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
