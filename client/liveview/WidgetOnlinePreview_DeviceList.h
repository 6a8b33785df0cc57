/*
 * Declares a list addressed by index: set the count first, then fill each entry through itemAt().
 * The count can shrink while the widgets stay for reuse.
 */
#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace Ui {
class WidgetOnlinePreview_DeviceList;
}
class WidgetOnlinePreview_DeviceListItem;

// The column of managed cameras in the live view's side panel area.
class WidgetOnlinePreview_DeviceList : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_DeviceList(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_DeviceList() override;

    void setItemCount(int n);
    WidgetOnlinePreview_DeviceListItem *itemAt(int index) const;
    // Counts the widgets made so far, hidden ones included, not the number last asked for.
    int entryCount() const { return m_items.size(); }

signals:
    // Passed on unchanged from the entry that was pressed.
    void playDevice(QString ip);
    void playDeviceToWnd(QString ip, int window);

public slots:
    void timerDone_CheckDeivce();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::WidgetOnlinePreview_DeviceList *ui;
    // Short names for the form's widgets.
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_contents = nullptr;
    QVBoxLayout *m_layout = nullptr;
    // In column order, top first; the widgets are owned by their Qt parent, not by this list.
    QList<WidgetOnlinePreview_DeviceListItem *> m_items;
    QTimer *m_checkTimer = nullptr;
};
