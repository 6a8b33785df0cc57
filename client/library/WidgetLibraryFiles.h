#pragma once

#include "JpgPlusImg.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class DialogCreateChildDir;
class QGraphicsItem;
class QListWidgetItem;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class WLF_Control;

namespace Ui {
class WidgetLibraryFiles;
}

// The file library page: the library folders as a tree, the chosen folder's library files
// as thumbnails with a search box and a count line, and the properties of a clicked
// radiometric picture. Files open with their tool through the controller WLF_Control.
class WidgetLibraryFiles : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetLibraryFiles(QWidget *parent = nullptr);
    ~WidgetLibraryFiles() override;

    WLF_Control *GetControl() const { return m_control; }
    QTreeWidget *GetFolderTree() const;
    QObject *GetResourceScene() const;
    QString tabTitle() const { return m_tabTitle; }
    QIcon tabIcon() const { return m_tabIcon; }
    QTreeWidgetItem *currentFolderItem() const { return m_currentFolderItem; }
    Ui::WidgetLibraryFiles *form() const { return ui; }
    QMenu *itemMenu() const { return m_itemMenu; }
    QMenu *blankMenu() const { return m_blankMenu; }
    // The folder menu for a tree item, as the right click shows it (the caller owns it).
    QMenu *BuildFolderMenu(QTreeWidgetItem *item);

    void AddFileItem(const QString &path, QListWidgetItem *item);
    // The same with the thumbnail made already (off the GUI thread); a null one adds nothing.
    void AddFileItem(const QString &path, QListWidgetItem *item, const QImage &thumbnail);
    QSize ThumbSize() const { return m_thumbSize; }
    void UpdateCountText(int total, int selected);
    void ClearResourceView();
    void GetSelectedFiles(std::vector<QString> &out) const;
    void ShowFolder(QTreeWidgetItem *item);
    void OpenItem(QListWidgetItem *item);
    void ShowItemInExplorer(QListWidgetItem *item);
    static bool DeleteDir(const QString &path);
    // The controller rebuilds the tree: the current folder item is about to go.
    void ForgetFolderItem() { m_currentFolderItem = nullptr; }

    // Picture properties panel.
    void InitPropertyTables();
    void ShowImageProperties(JpgPlusImg &picture);
    void RefreshImageProperties();
    void ShowRemarks(JpgPlusImg &picture);
    void ShowTextNotes(JpgPlusImg &picture);
    void ShowMeasureResults(JpgPlusImg &picture);
    void ShowMeasureParams(JpgPlusImg &picture);
    void ShowImageInfo(JpgPlusImg &picture);
    void HidePropertyGroups();

    void LoadLibraryDir(const QString &dir);
    void LoadLibraryDirs(const QStringList &dirs);
    static void ListSubDirs(const QString &dir, std::vector<std::pair<QString, QString>> &out);

    // A sub-folder name the page makes: not empty, no separator, not "." or "..".
    static bool IsPlainFolderName(const QString &name);

    // How the page asks for a folder to add and runs the create-subfolder dialog; tests put
    // their own answers here.
    static std::function<QString(QWidget *)> &folderChooser();
    static std::function<int(DialogCreateChildDir &)> &childDirDialogRunner();

public slots:
    void on__btnSortByDate_clicked();
    void on__btnGroupByPath_clicked();
    void on__btnGroupByDate_clicked();
    void on__treeWidgetFolder_itemClicked(QTreeWidgetItem *item, int column);
    void on__treeWidgetFolder_customContextMenuRequested(const QPoint &pos);
    void on__treeWidgetFolder_itemSelectionChanged();
    void on__btnAddDir_clicked();
    void on__btnRefreshDir_clicked();
    void slot_refreshContent();
    void slot_openDirInWindowsExplore();
    void slot_createChildDir();
    void slot_deleteDir();
    void slot_updateSelectedCount();
    void slot_SearchItem();
    void slot_updateItemPros(QGraphicsItem *item);
    void slot_dirChanged(const QString &dir);
    void slot_fileChanged(const QString &file);
    void slot_Item_Open();
    void slot_Item_OpenInWindowsExplore();
    void slot_Item_Delete();
    void slot_Fresh_View();
    void on__btnCreateReport_clicked();
    void on__listWidgetResourceView_customContextMenuRequested(const QPoint &pos);
    void on__listWidgetResourceView_itemDoubleClicked(QListWidgetItem *item);
    void on__listWidgetResourceView_itemClicked(QListWidgetItem *item);
    void on__listWidgetResourceView_itemSelectionChanged();

private:
    void InitResourceView();
    void InitContextMenus();
    void InitStyleSheets();
    void InitTexts();
    QListWidgetItem *FindFileItem(const QString &path) const;
    QTreeWidgetItem *FindFolderItem(const QString &path) const;

    Ui::WidgetLibraryFiles *ui;
    WLF_Control *m_control = nullptr;
    QString m_tabTitle;
    QIcon m_tabIcon;
    int m_sortComboKind = 0;
    int m_shownTotal = 0;
    int m_shownSelected = 0;
    QTreeWidgetItem *m_currentFolderItem = nullptr;
    JpgPlusImg m_picture;
    QSize m_thumbSize{124, 97};
    QSize m_itemSize{148, 128};
    QMenu *m_itemMenu = nullptr;
    QMenu *m_blankMenu = nullptr;
};
