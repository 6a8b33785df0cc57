#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <functional>

struct LiveViewServices;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTimer;
class WidgetOnlinePreview_Main;
class WOP_control;
namespace Ui {
class WidgetOnlinePreview;
}

// The live-view tab: the page layout above the strip of files captured since start-up.
class WidgetOnlinePreview : public QWidget
{
    Q_OBJECT
public:
    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview() override;

    WidgetOnlinePreview_Main *mainLayout() const { return m_widgetMain; }
    // The page's controller; the main window hands it to the hub.
    WOP_control *wopControl() const { return m_pageController; }
    QListWidget *historyList() const { return m_listWidget; }
    QPushButton *historyButton() const { return m_btnShowListIcon; }
    QMenu *emptyAreaMenu() const { return m_emptyAreaMenu; }
    QMenu *itemMenu() const { return m_itemMenu; }
    QStringList pendingFiles() const { return m_pending; }
    bool isHistoryArrowDown() const { return m_arrowDown; }

    QString title;
    QIcon icon;

    void addToListWidget(const QString &path);
    void EnterFakeFullScreen(bool on);
    void emptyOperation() {}

    static constexpr int MaxHistoryItems = 30;
    // Runs a context menu at the cursor; tests replace it.
    static std::function<void(QMenu *)> &contextMenuRunner();

public slots:
    void on__btnShowListIcon_clicked();
    void on__listWidget_itemDoubleClicked(QListWidgetItem *item);
    void on__listWidget_customContextMenuRequested(const QPoint &pos);
    void TimerUpdateHistory();
    void ClearlistWidget();
    void openCurItem();
    void openCurItemDir();
    void deleteCurItem();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setHistoryArrow(bool down);

    Ui::WidgetOnlinePreview *ui;
    WidgetOnlinePreview_Main *m_widgetMain = nullptr;
    WOP_control *m_pageController = nullptr;
    QPushButton *m_btnShowListIcon = nullptr;
    QListWidget *m_listWidget = nullptr;
    QMenu *m_emptyAreaMenu = nullptr;
    QMenu *m_itemMenu = nullptr;
    QStringList m_pending;
    QTimer *m_historyTimer = nullptr;
    bool m_arrowDown = true;
};
