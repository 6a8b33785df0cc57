#pragma once

#include <QDialog>
#include <QString>

class QTreeWidgetItem;

namespace Ui {
class DlgSaveAs2Report;
}

// The folder last chosen in any save-as dialog during this run (never stored in a file).
extern QString LastSaveAsFolder;

// The dialog that asks where to put a file about to be written (file kinds) or which folder
// to use for automatic captures (the folder-only kind 5). It shows the library folders as a
// tree, a file name that starts as the current time and a save-type list; it writes nothing.
class DlgSaveAs2Report : public QDialog
{
    Q_OBJECT
public:
    enum { FolderOnlyKind = 5 };

    explicit DlgSaveAs2Report(QWidget *parent = nullptr);
    ~DlgSaveAs2Report() override;

    void SetSaveType(int kind);
    // The chosen folder followed by "/".
    QString GetSaveDir() const;
    // The chosen folder, "/" and the file name, without a suffix.
    QString GetSaveFilePath() const;
    int GetSaveTypeIndex() const;
    bool IsJpgPlusChosen() const;

private slots:
    void on__btnClose_clicked();
    void on__btnCancel_clicked();
    void on__btnSave_clicked();
    void on__treeWidget_itemSelectionChanged();

private:
    void FillFolderTree();
    void AddSubFolders(QTreeWidgetItem *parent, const QString &folder, const QString &remembered);
    void ApplyStyle();

    Ui::DlgSaveAs2Report *ui;
    int m_kind = 0;
    QString m_chosenFolder;
    bool m_found = false;
};
