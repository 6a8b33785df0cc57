// Folder trees of the report page and its folder chooser: one item per folder, its text the
// folder's name and its tool tip the path.
#pragma once

#include <QString>

class QTreeWidgetItem;

namespace FolderTreeItems {
// Adds the sub-folders of dir below parent, each with its own sub-folders, in directory
// order. Symbolic links are not followed: a link back up the tree would never end the walk.
void AddSubFolders(const QString &dir, QTreeWidgetItem *parent);
// A top item for the folder path (tool tip: the path as given, so a click announces it
// unchanged) holding its whole sub-tree; null when path is empty or not a folder.
QTreeWidgetItem *TopItem(const QString &path);
}
