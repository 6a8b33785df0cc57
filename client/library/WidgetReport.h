#pragma once

#include "ImageEditor.h"
#include "ReportGraphicsScene.h"
#include "WidgetReportSelectDir.h"

#include <QColor>
#include <QGraphicsObject>
#include <QIcon>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QDialog;
class QGraphicsItem;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;
class WR_Control;

namespace Ui {
class WidgetReport;
}

// The report editor page: the report's pages in a view with a tool bar (export to PDF,
// save, print, insert items, clear), a bottom bar (add and delete page, page navigation,
// zoom) and a right-hand panel (report name, page size and logo, the clicked item's
// properties).
class WidgetReport : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetReport(QWidget *parent = nullptr);
    ~WidgetReport() override;

    WR_Control *GetControl() const { return m_control; }
    ReportGraphicsScene *Scene() { return &m_scene; }

    void OpenReport(const QString &path);
    void CreateReport(const QStringList &paths);
    int GetPageSizeIndex() const;
    void ShowPageNumber(int current, int count);
    void RefreshPageNumber();
    int GetPageCount() const { return m_scene.PageCount(); }
    // The item whose properties are shown, or null once it has left the scene.
    QGraphicsItem *SelectedItem() const;

    QString tabTitle;
    QIcon tabIcon;

    // How the page runs its modal dialogs (the save-as dialog); exec() unless a test puts
    // its own runner here.
    static std::function<int(QDialog &)> &dialogRunner();
    // Chooses the logo file; the file dialog unless a test puts its own chooser here.
    static std::function<QString(const QString &folder)> &logoChooser();
    // Chooses the arrow colour (an invalid colour when cancelled); the colour dialog unless
    // a test puts its own chooser here.
    static std::function<QColor(QWidget *parent)> &colorChooser();

    // The picture strip below the report: one folder's pictures, newest name first.
    void SetupFileList();
    void AddFileItem(const QString &path);
    // Single-folder tree filling, the folder chooser's walk (FolderTreeItems).
    void LoadDirTree(QTreeWidget *tree, const QString &dir);
    void AddSubDirs(const QString &dir, QTreeWidgetItem *parent);
    QListWidget *FileList() const;
    QMenu *FileListMenu() const { return m_listMenu; }
    WidgetReportSelectDir *SelectDirWidget() { return &m_selectDir; }
    // How the strip runs the image editor; exec() unless a test puts its own runner here.
    static std::function<int(ImageEditor &)> &editorRunner();
    // The editor the strip and the report's picture boxes open pictures in (none without it).
    void setImageEditor(const ImageEditor::Maker &maker);
    // Places one imported picture on a page at `rect` (page coordinates); true when a
    // picture box took it. Until the report has picture boxes it only logs the picture.
    static std::function<bool(ReportGraphicsScene &, int page, const QRectF &rect, const QString &path)> &pictureAdder();

public slots:
    void slot_updateItemPros(QGraphicsItem *item);
    void timerDone_updateWidget();
    void on__btnPageSettings_clicked();
    void on__btnObjectDetails_clicked();
    void on__btnZoomIn_clicked();
    void on__btnZoomOut_clicked();
    void on__btnNextPage_clicked();
    void on__btnPreviousPage_clicked();
    void on__btnExport_clicked();
    void on__btnSave_clicked();
    void on__btnInsertTextComment_clicked();
    void on__btnInsertText_clicked();
    void on__btnInsertArrow_clicked();
    void on__btnInsertImage_clicked();
    void on__btnAddPage_clicked();
    void on__btnDeletePage_clicked();
    void on__btnClose_clicked();
    void on__btnPopUpSaveType_clicked();
    void on__cbPageSize_currentIndexChanged(int index);
    void on__checkBoxUseLogo_clicked();
    void on__btnBrowseLogo_clicked();
    void on__btnUseDefault_clicked();
    void on__cbTextFontSize_currentIndexChanged(const QString &text);
    void on__cbTextCommemtFontSize_currentIndexChanged(const QString &text);
    void on__btnPrint_clicked();
    void on__btnSelectArrowColor_clicked();

    void slot_loadDirImage(const QString &dir);
    void slot_SearchFile();
    void slot_EditImage();
    void slot_OpenDir();
    void slot_CreateRreport();
    void on__btnSelectDir_clicked();
    void on__lineEditSearch_textChanged(const QString &text);
    void on__listWidget_itemDoubleClicked(QListWidgetItem *item);
    void on__listWidget_customContextMenuRequested(const QPoint &pos);

private:
    void ApplyTexts();
    void ApplyStyleSheets();
    void ForgetSelectedItem();
    void ZoomStep(double step);
    // Tells the operator whether the report file at `path` was written.
    void tellSaved(bool written, const QString &path);

    Ui::WidgetReport *ui;
    QTimer *m_timer = nullptr;
    WR_Control *m_control = nullptr;
    ReportGraphicsScene m_scene;
    ImageEditor::Maker m_makeEditor;
    QString m_lastLogoFolder;
    // The clicked item: a plain pointer checked against the scene, and for items that are
    // objects a tracking pointer, so a deleted item whose address was reused is not taken
    // for it.
    QGraphicsItem *m_selectedItem = nullptr;
    QPointer<QGraphicsObject> m_selectedObject;
    bool m_selectedIsObject = false;
    WidgetReportSelectDir m_selectDir;
    QMenu *m_listMenu = nullptr;
};
