#pragma once

#include <QLabel>
#include <QPointer>

#include "WidgetEditDate.h"

#include <QMenu>
#include <QWidgetAction>

// A clickable label showing the log-search range on two lines; a left click opens the range
// editor as a pop-up under the label.
class QDateLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QDateLabel(QWidget *parent = nullptr);
    ~QDateLabel() override;

    WidgetEditDate *editor() const { return m_editor; }
    QMenu *menu() const { return m_menu; }

public slots:
    void slot_UpdateDateTime();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void popupEditor();

private:
    // The editor lives as long as the label; the menu, once made, belongs to the main window.
    QPointer<WidgetEditDate> m_editor;
    QPointer<QMenu> m_menu;
    QPointer<QWidgetAction> m_action;
};
