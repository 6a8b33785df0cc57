/*
 * Walks a directory depth first and mirrors its folders as tree items, with TopItem making the
 * root and AddSubFolders calling itself for each level below.
 */
#include "FolderTreeItems.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidgetItem>

namespace FolderTreeItems {

void AddSubFolders(const QString &dir, QTreeWidgetItem *parent)
{
    QDir folder(dir);
    if (!parent || !folder.exists())
        return;
    folder.setFilter(QDir::Dirs | QDir::Files | QDir::NoSymLinks);
    const QFileInfoList entries = folder.entryInfoList();
    for (const QFileInfo &entry : entries) {
        // The filter also lets files and the dot entries through. Following "." or ".." would
        // recurse without end.
        if (!entry.isDir() || entry.fileName() == QLatin1String(".") || entry.fileName() == QLatin1String(".."))
            continue;
        auto *child = new QTreeWidgetItem;
        child->setText(0, entry.fileName());
        child->setData(0, Qt::ToolTipRole, entry.absoluteFilePath());
        parent->addChild(child);
        AddSubFolders(entry.filePath(), child);
    }
}

// The returned item has no owner yet; the caller must add it to a tree or delete it.
QTreeWidgetItem *TopItem(const QString &path)
{
    const QDir folder(path);
    if (path.isEmpty() || !folder.exists())
        return nullptr;
    auto *top = new QTreeWidgetItem;
    top->setText(0, folder.dirName());
    top->setData(0, Qt::ToolTipRole, path);
    AddSubFolders(path, top);
    return top;
}

}
