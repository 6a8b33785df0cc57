#pragma once
// The alarm log of the temperature log: the alarms of a time range for every camera or one,
// newest first and page by page, with a preview of the clicked row's picture, copying the
// selected pictures out and deleting the selected alarms or all of them.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class WidgetLogManagement_AlarmList;
}

class WidgetLogManagement_AlarmList : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetLogManagement_AlarmList(QWidget *parent = nullptr);
    ~WidgetLogManagement_AlarmList() override;

    Ui::WidgetLogManagement_AlarmList *form() const { return ui; }
    int total() const { return m_total; }
    int pageIndex() const { return m_pageIndex; }
    int pageCount() const { return m_pageCount; }
    int pageSize() const { return m_pageSize; }
    // Pictures the preview has read since the page was made.
    int previewLoads() const { return m_previewLoads; }

    // The question of clear-all, the folder of the copy and "today", replaceable by tests
    // (defaults: QMessageBox, QFileDialog and the clock).
    struct Hooks
    {
        std::function<bool(const QString &text)> confirm;
        std::function<QString(QWidget *parent)> folder;
        std::function<QDate()> today;
    };
    static Hooks &hooks();

    // The picture path of a row as the database holds it; empty when the row has no picture.
    static QString picturePath(const QTableWidget *table, int row);
    // Whether a file lies inside one of the program's picture folders (the capture folder
    // and the alarm-picture folder), links resolved; only such files are ever deleted.
    static bool isProgramPicture(const QString &path);

public slots:
    void on__btnFreshDeviceList_clicked();
    void on__btnLastDay_clicked();
    void on__btnLastWeek_clicked();
    void on__btnLastMonth_clicked();
    void on__btnSearch_clicked();
    void on__btnPreviousPage_clicked();
    void on__btnNextPage_clicked();
    void on__convertPageNo_clicked();
    void on__comboBoxItemCountEveryPage_currentIndexChanged(const QString &text);
    void on__tableWidget_itemClicked(QTableWidgetItem *item);
    void on__btnExport_clicked();
    void on__btnClear_clicked();
    void on__btlClearAll_clicked();

private:
    void setupTable();
    void applyStyles();
    void setRange(int daysBack);
    void setActionsEnabled(bool on);
    void refreshPage();
    QList<int> selectedPictureRows() const;

    Ui::WidgetLogManagement_AlarmList *ui = nullptr;
    QMap<QString, QString> m_macToIp;
    QMap<QString, QString> m_macToName;
    int m_total = 0;
    int m_pageIndex = -1;
    int m_pageCount = 0;
    int m_pageSize = 50;
    // The row whose picture the preview shows; it belongs to the shown page.
    int m_previewRow = -1;
    int m_previewLoads = 0;
};
