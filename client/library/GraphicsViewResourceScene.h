#pragma once

#include "LibraryFileRecord.h"
#include "WidgetLibraryFiles.h"

#include <QGraphicsScene>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <memory>

class GraphicsItemFileInfo;

// Library files as a grid of thumbnail cells (160 x 141 each) with a menu to open a file,
// show it in the file manager, start a report and delete files. It keeps its own index of
// what it shows, refreshed by mark and sweep, and arranges the cells by name (mode 0) or by
// creation date (mode 2) to the width of its view.
class GraphicsViewResourceScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit GraphicsViewResourceScene(QObject *parent = nullptr);
    ~GraphicsViewResourceScene() override;

    void CreateMenu(QWidget *parent);
    QMenu *Menu() const { return m_menu; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetViewSize(int width, int height);
    void Relayout();
    void AddOrUpdateFile(const QString &path);
    void MarkAllUnseen();
    void RemoveUnseen();
    void RebuildIndexes();
    void SelectByName(const QString &text);
    void SetItemsVisible(bool visible);
    void ClearAll();

    // The page whose controller opens files; without one nothing opens.
    void SetPage(WidgetLibraryFiles *page) { m_page = page; }
    // Opens the file through the page's controller; false (and a log line) without a page.
    bool OpenPath(const QString &path);

    const QMap<QString, std::shared_ptr<LibraryFileRecord>> &Files() const { return m_files; }
    GraphicsItemFileInfo *CellOf(const QString &path) const;

signals:
    void signal_updateSelectedCount();
    void signal_updateItemPros(QGraphicsItem *item);
    void signal_CreateReport();

public slots:
    void slot_OpenItem();
    void slot_ExportAllData();
    void slot_OpenInWindowsExplore();
    void slot_Delete();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    // The remembered menu item while a record still holds it, else null.
    QGraphicsItem *MenuItem() const;

    QPointer<QMenu> m_menu;
    QGraphicsItem *m_menuItem = nullptr;
    QMap<QString, std::shared_ptr<LibraryFileRecord>> m_files;
    int m_mode = 0;
    QMap<QString, GraphicsItemFileInfo *> m_byDate;
    QMap<QString, GraphicsItemFileInfo *> m_byName;
    int m_viewWidth = 640;
    int m_viewHeight = 480;
    QPointer<WidgetLibraryFiles> m_page;
};
