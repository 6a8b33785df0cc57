#pragma once

#include "ImageEditor.h"

#include <QColor>
#include <QGraphicsScene>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class JpgPlusImg;
class QNewLabel;
class QAction;
class QMenu;
class QPagedPaintDevice;
class QPrintPreviewDialog;
class QPrinter;
class ReportGraphicsItemPage;
class ReportDropTarget;
class ReportGraphicsProxyWidget;
class QGraphicsSceneDragDropEvent;
class ReportGraphicsArrow;
class WidgetReport;

// A report: a stack of pages at the scene origin of which only the current one is shown,
// the zoom and page size applied to the pages, the items created from code or by a
// press-and-drag in an insertion mode, the context menus, printing and PDF export.
class ReportGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ReportGraphicsScene(QObject *parent = nullptr);
    // The editor the picture boxes made from now on open their pictures in.
    void setImageEditor(const ImageEditor::Maker &maker) { m_makeEditor = maker; }
    ~ReportGraphicsScene() override;

    // 0 none, 1 text box, 2 measurement notes table, 3 picture box, 4 arrow.
    int insertionMode = 0;

    int GetCurrentPage() const { return m_current; }
    void GetPageInfo(int &current, int &count) const;
    int PageCount() const { return m_pages.size(); }
    ReportGraphicsItemPage *Page(int index) const;
    ReportGraphicsItemPage *GetCurrentPageItem() const { return Page(m_current); }
    void NextPage();
    void PreviousPage();
    bool AddPage();
    void DeletePage();
    void ClearReport();
    // A new hidden page at the end of the list, for a report being read.
    ReportGraphicsItemPage *AppendPage();
    // After a report was read: page 1 current, pages renumbered and at the present zoom.
    void FinishLoadedPages();
    void ShowCurrentPage();
    QRectF GetCurrentPageRect() const;
    void DeletePageItems(ReportGraphicsItemPage *page);
    QGraphicsItem *GetSelectedChild(ReportGraphicsItemPage *page) const;

    bool SetZoom(double z);
    double GetZoom() const { return m_zoom; }
    void SetPageSize(int index);
    int GetPageSize() const { return m_pageSize; }

    ReportGraphicsProxyWidget *AddTextItem(ReportGraphicsItemPage *page, const QRectF &rect, const QString &text);
    ReportGraphicsProxyWidget *AddTextCommentItem(ReportGraphicsItemPage *page, const QRectF &rect, const QString &text);
    ReportGraphicsArrow *AddArrowItem(ReportGraphicsItemPage *page, const QLineF &line, const QColor &color);
    ReportGraphicsProxyWidget *AddBlankImageItem(ReportGraphicsItemPage *page, const QRectF &rect);
    ReportGraphicsProxyWidget *AddImageItem(int pageIndex, const QString &path, const QRectF &rect);
    void AddAllMtBlocks(JpgPlusImg *picture);
    void AddAllMtBlocksFromFile(const QString &path);

    // The ".rep" file. Saving writes a temporary file and replaces the target only when it
    // is whole (false, old file untouched, when it cannot be); the page size comes from the
    // report page, or is the scene's own without one. Loading replaces the report with what
    // of the file reads whole and applies the file's page size; false when the file is not
    // a report.
    bool SaveRep(const QString &path, const WidgetReport *page = nullptr);
    bool LoadRep(const QString &path);

    void SetLogoVisible(bool show);
    void UseDefaultLogo();
    void SetLogoImage(const QString &path);

    void CreateMenus(QWidget *view);
    QMenu *PageMenu() const { return m_pageMenu; }
    QMenu *TextBoxMenu() const { return m_textBoxMenu; }
    QMenu *NotesTableMenu() const { return m_notesTableMenu; }
    QMenu *ArrowMenu() const { return m_arrowMenu; }
    QMenu *PictureMenu() const { return m_pictureMenu; }
    QMenu *AdditionalInfoMenu() const { return m_additionalInfoMenu; }

    bool ContainsItem(const QGraphicsItem *item) const;
    // The topmost item at the scene position that takes pictures dragged from the picture
    // strip (the item itself or the widget it embeds), or null.
    ReportDropTarget *DropTargetAt(const QPointF &scenePos) const;

    // Writes every page, one PDF page each, in the report's page size; false (and a log
    // line) when the file cannot be started.
    bool ExportPdf(const QString &path);
    void PrintPreview();
    // How the print preview is run; exec() unless a test puts its own runner here.
    static std::function<int(QPrintPreviewDialog &)> &previewRunner();

signals:
    void signal_SceneClicked(QGraphicsItem *item);

public slots:
    void slot_OpenImage();
    void slot_ReadImage();
    void slot_SendToBack();
    void slot_SendToFront();
    void slot_DeleteItem();
    void slot_DeleteAllItem();
    void slot_RefreshScene();
    void slot_print(QPrinter *printer);
    void slot_AddMtInfo();
    void slot_AddMtParams();
    void slot_AddMtTextNote();
    void slot_AddMtRemarks();
    void slot_AddAllMt();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    // A picture box with the scene's editor.
    QNewLabel *newPictureBox() const;

    ImageEditor::Maker m_makeEditor;
    ReportGraphicsItemPage *NewPage();
    void Renumber();
    void RenderPages(QPainter &painter, QPagedPaintDevice &device);
    ReportGraphicsProxyWidget *NewTextFrame(const QString &text);
    ReportGraphicsProxyWidget *NewFrame(QWidget *content);
    // The picture of the selected picture box on the current page, or null.
    JpgPlusImg *SelectedPicture() const;
    static bool IsContentKind(int kind);
    static void DeleteItemLater(QGraphicsItem *item);

    QGraphicsItem *m_created = nullptr;
    QPointF m_pressPoint;
    QPointF m_releasePoint;
    double m_zoom = 1.0;
    QList<ReportGraphicsItemPage *> m_pages;
    int m_current = 0;
    int m_pageSize = 0;
    QList<QAction *> m_actions;
    QMenu *m_textBoxMenu = nullptr;
    QMenu *m_pageMenu = nullptr;
    QMenu *m_notesTableMenu = nullptr;
    QMenu *m_arrowMenu = nullptr;
    QMenu *m_pictureMenu = nullptr;
    QMenu *m_additionalInfoMenu = nullptr;
    QString m_lastImportFolder;
};
