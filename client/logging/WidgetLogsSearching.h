#pragma once

#include "MtInfoRow.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class LogThread;
class WLS_Control;
class WidgetLogsSearching_DataItems;
namespace Ui {
class WidgetLogsSearching;
}

// The log-search page: free space of the log drive, the search range, log type, device and
// the Search and Export buttons over the result pages. Its controller is made with it and
// given the worker before the page is attached, so the worker's results reach the page.
class WidgetLogsSearching : public QWidget
{
    Q_OBJECT
public:
    // Asks for the export file (default: QFileDialog::getSaveFileName); empty = cancelled.
    using SaveFileAsker = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                                const QString &filter)>;
    static void setSaveFileAsker(SaveFileAsker asker);

    explicit WidgetLogsSearching(QWidget *parent = nullptr, LogThread *worker = nullptr);
    ~WidgetLogsSearching() override;

    WLS_Control *control() const { return m_control; }
    QString tabTitle() const { return m_tabTitle; }
    QIcon tabIcon() const { return m_tabIcon; }
    WidgetLogsSearching_DataItems *dataItems() const;

    void SetDeviceIps(const QStringList &ips);
    void ClearDevices();
    void AddDevice(const QString &ip);
    QStringList deviceIps() const;
    void SetItemTotalCount(int count);
    void SetItems(const mtInfoRows &rows);
    int RowsPerPage() const;
    int CurrentPage() const;

    // The form's parts, for the shell's tests and screenshots.
    Ui::WidgetLogsSearching *form() const { return ui; }

public slots:
    void slot_UpdateDiskSize(float freeSize, float totalSize);
    void slot_Search(int page, int rows);
    void slot_ExportFinished(const QString &path, int rows);

private slots:
    void on__comboBoxDeviceIP_customContextMenuRequested(const QPoint &pos);
    void on__pushButtonSearch_clicked();
    void on__pushButtonExport_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::WidgetLogsSearching *ui;
    QString m_tabTitle;
    QIcon m_tabIcon;
    WLS_Control *m_control = nullptr;
};
