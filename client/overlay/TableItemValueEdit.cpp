#include "TableItemValueEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {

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

TableItemValueEdit::TableItemValueEdit(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TableItemValueEdit"));
    resize(352, 234);
    setWindowTitle(QStringLiteral("Form"));

    // The designer's holder of the layout stays behind, empty, once the layout is on the cell.
    m_layoutWidget = new QWidget(this);
    m_layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    m_layoutWidget->setGeometry(-2, 0, 191, 23);

    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    m_lineEdit->setStyleSheet(
        QStringLiteral("background-color:rgb(0,0,0);color:rgb(255,255,255);border: none;margin:1px"));
    m_layout->addWidget(m_lineEdit);

    auto makeButton = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setMinimumSize(18, 18);
        b->setMaximumSize(15, 16);
        b->hide();
        m_layout->addWidget(b);
        return b;
    };
    m_btnAdd = makeButton("_btnAdd");
    m_btnSub = makeButton("_btnSub");

    const QString folder = QStringLiteral(":/Image/res/在线预览 属性区/");
    m_btnAdd->setStyleSheet(buttonImages(folder, QStringLiteral("AddLine_Button_normal.png"),
                                         QStringLiteral("AddLine_Button_over.png"),
                                         QStringLiteral("AddLine_Button_down.png"),
                                         QStringLiteral("AddLine_Button_disablel.png")));
    m_btnSub->setStyleSheet(buttonImages(folder, QStringLiteral("SubLine_Button_normal.png"),
                                         QStringLiteral("SubLine_Button_over.png"),
                                         QStringLiteral("SubLine_Button_down.png"),
                                         QStringLiteral("SubLine_Button_disable.png")));

    m_lineEdit->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);
}

void TableItemValueEdit::setButtonsLocked(bool locked) { m_buttonsLocked = locked; }

void TableItemValueEdit::setButtonsVisible(bool visible)
{
    m_btnAdd->setVisible(visible);
    m_btnSub->setVisible(visible);
}

void TableItemValueEdit::setReportStyle()
{
    m_lineEdit->setStyleSheet(QStringLiteral("background: transparent;"));
    const QString folder = QStringLiteral(":/Image/res/报告/");
    m_btnAdd->setStyleSheet(buttonImages(folder, QStringLiteral("Button加_normal.png"),
                                         QStringLiteral("Button加_over.png"), QStringLiteral("Button加_down.png")));
    m_btnSub->setStyleSheet(buttonImages(folder, QStringLiteral("Button减_normal.png"),
                                         QStringLiteral("Button减_over.png"), QStringLiteral("Button减_down.png")));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void TableItemValueEdit::setPlaceholderText(const QString &text) { m_lineEdit->setPlaceholderText(text); }

QString TableItemValueEdit::text() const { return m_lineEdit->text(); }

void TableItemValueEdit::setText(const QString &text) { m_lineEdit->setText(text); }

void TableItemValueEdit::on__btnAdd_clicked() { emit AddLine(this); }

void TableItemValueEdit::on__btnSub_clicked() { emit SubLine(this); }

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

bool TableItemValueEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Tab asks the table to move on; the field never sees it, so focus does not move by itself.
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        emit signal_TabNext();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
