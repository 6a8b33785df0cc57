#include "QDateLabel.h"

#include "MainDialogRef.h"
#include "SearchRange.h"
#include "WidgetEditDate.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidgetAction>

QDateLabel::QDateLabel(QWidget *parent) : QLabel(parent), m_editor(new WidgetEditDate(nullptr))
{
    connect(m_editor, &WidgetEditDate::signal_UpdateDateTime, this, &QDateLabel::slot_UpdateDateTime);
}

QDateLabel::~QDateLabel()
{
    // The widget action deletes the widget it shows, so it goes with the label, and the
    // editor with it; the menu itself stays with the main window.
    delete m_action.data();
    delete m_editor.data();
}

void QDateLabel::slot_UpdateDateTime()
{
    const QString format = QStringLiteral("yyyy/MM/dd hh:mm:ss");
    setText(QStringLiteral("    %1\n    %2").arg(searchRangeStart.toString(format), searchRangeEnd.toString(format)));
}

void QDateLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
}

void QDateLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        popupEditor();
}

void QDateLabel::popupEditor()
{
    QWidget *main = mainDialog();
    if (!main || !m_editor)
        return;
    const QPoint anchor = mapToGlobal(QPoint(0, height() - 1));
    if (!m_menu || !m_action) {
        m_menu = new QMenu(main);
        m_action = new QWidgetAction(m_menu);
        m_action->setDefaultWidget(m_editor);
        m_menu->addAction(m_action);
    }
    m_menu->resize(m_editor->size());
    m_menu->exec(anchor);
}
