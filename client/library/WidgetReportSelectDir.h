#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class WidgetReportSelectDir;
}

// The report page's pop-up folder chooser: a title strip "Folder" with a close button above
// a tree of the library folders and all their sub-folders. A click on a folder announces its
// path; the window hides on its close button and as soon as it loses activation.
class WidgetReportSelectDir : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetReportSelectDir(QWidget *parent = nullptr);
    ~WidgetReportSelectDir() override;

    // Rebuilds the tree: one expanded entry per existing folder of `dirs`, in list order.
    void LoadDirs(const std::vector<QString> &dirs);
    void AddSubDirs(const QString &path, QTreeWidgetItem *parent);
    QTreeWidget *GetTreeWidget() const;
    void ApplyStyleSheets();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signal_loadDirImage(QString dir);

public slots:
    void on__btnClose_clicked();
    void on__treeWidget_itemClicked(QTreeWidgetItem *item, int column);

private:
    Ui::WidgetReportSelectDir *ui;
};
