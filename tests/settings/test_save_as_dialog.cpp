// The shared save-as dialog: the folder tree from the library folders, the remembered
// folder, the save kinds, and what Save, Cancel and close give.
#include "DlgSaveAs2Report.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit at global scope
// beside QString and not in the unnamed namespace below. With it a failed comparison prints the
// quoted text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each test gets its own temporary folder through `app`, but the library list and the remembered
// folder are globals of the whole process, so they are set up and cleared around each test.
class SaveAsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog's constructor reads and rewrites this global, so a value left by an earlier
        // test would decide which folder starts as current.
        LastSaveAsFolder.clear();
        QDir root(app.path());
        // "A" mixes two plain folders with a hidden folder, a file and a link. The tree is
        // expected to list just "x" and "Y" under it.
        root.mkpath(QStringLiteral("A/x/deep"));
        root.mkpath(QStringLiteral("A/Y"));
        root.mkpath(QStringLiteral("A/.hidden"));
        root.mkpath(QStringLiteral("B/z"));
        QFile f(app.file(QStringLiteral("A/file.txt")));
        f.open(QIODevice::WriteOnly);
        QFile::link(app.file(QStringLiteral("B")), app.file(QStringLiteral("A/link")));
        // "gone" is never created. It comes first so that the first existing folder is not simply
        // the first entry of the list.
        LibraryDirs = QStringList{app.file(QStringLiteral("gone")), app.file(QStringLiteral("A")), app.file(QStringLiteral("B"))};
    }
    void TearDown() override
    {
        LibraryDirs.clear();
        LastSaveAsFolder.clear();
    }
    static QTreeWidget *tree(DlgSaveAs2Report &d) { return d.findChild<QTreeWidget *>(QStringLiteral("_treeWidget")); }
    static QPushButton *button(QWidget &d, const char *name) { return d.findChild<QPushButton *>(QLatin1String(name)); }
    // Runs the dialog, doing `action` once its loop runs.
    static int run(DlgSaveAs2Report &d, std::function<void()> action)
    {
        // The zero timer cannot fire before exec() starts its loop, so `action` finds the dialog
        // running. The action has to end the dialog, or exec() never returns.
        QTimer::singleShot(0, &d, action);
        return d.exec();
    }
    TempAppDir app;
};

// Lists direct children only, in the order the tree shows them.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

TEST_F(SaveAsTest, FirstUseSelectsTheFirstExistingFolder)
{
    DlgSaveAs2Report d;
    EXPECT_EQ(d.objectName(), QStringLiteral("DlgSaveAs2Report"));
    EXPECT_EQ(d.size(), QSize(350, 520));
    EXPECT_EQ(d.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QTreeWidget *t = tree(d);
    // Three library folders are configured, but the missing "gone" gets no item, so "A" is item 0
    // and "B" is item 1.
    ASSERT_EQ(t->topLevelItemCount(), 2);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(t->topLevelItem(0)->toolTip(0), app.file(QStringLiteral("A")));
    // The order ignores case: by character code "Y" would come before "x".
    EXPECT_EQ(childTexts(t->topLevelItem(0)), (QStringList{QStringLiteral("x"), QStringLiteral("Y")}));
    EXPECT_TRUE(t->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(t->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(t->currentItem(), t->topLevelItem(0));
    // GetSaveDir() ends with a slash, while the remembered folder on the next line is kept without
    // one.
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("A/")));
    EXPECT_EQ(LastSaveAsFolder, app.file(QStringLiteral("A")));
    const QString name = d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->text();
    // The suggested name is a date and a time without colons, in the form "2024-03-05 142530".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d{6}$")).match(name).hasMatch()) << name.toStdString();
    // The path is folder plus name as typed; the chosen save kind adds no extension here.
    EXPECT_EQ(d.GetSaveFilePath(), app.file(QStringLiteral("A/")) + name);
    EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("_cbSaveType"))->currentText(), QStringLiteral("*.jpg - plus"));
    EXPECT_TRUE(d.IsJpgPlusChosen());
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("_labelTitle"))->text(), QStringLiteral("Save as"));
}

TEST_F(SaveAsTest, RememberedSubFolderIsCurrentOnReopen)
{
    {
        DlgSaveAs2Report d;
        QTreeWidget *t = tree(d);
        // Item 0 is "A", its first child is "x", and the child of that is "deep".
        t->setCurrentItem(t->topLevelItem(0)->child(0)->child(0));
        EXPECT_EQ(run(d, [&] { button(d, "_btnCancel")->click(); }), 0);
    }
    // Selecting a folder is enough to remember it; Cancel does not take that back.
    EXPECT_EQ(LastSaveAsFolder, app.file(QStringLiteral("A/x/deep")));
    DlgSaveAs2Report d;
    QTreeWidget *t = tree(d);
    // An item's text is just the last part of the path, so the full path is read from its tool
    // tip.
    EXPECT_EQ(t->currentItem()->toolTip(0), app.file(QStringLiteral("A/x/deep")));
    EXPECT_TRUE(t->currentItem()->isSelected());
    EXPECT_FALSE(t->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("A/x/deep/")));
}

TEST_F(SaveAsTest, RememberedFolderUnderALaterRootIsFound)
{
    // "B" is the second root in the tree, so the search must go on after "A" has no match.
    LastSaveAsFolder = app.file(QStringLiteral("B/z"));
    DlgSaveAs2Report d;
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("B/z/")));
}

TEST_F(SaveAsTest, DeletedRememberedFolderFallsBackToTheFirst)
{
    // This folder never existed. The fallback to "A" also overwrites the remembered value, so the
    // stale path is gone after one opening.
    LastSaveAsFolder = app.file(QStringLiteral("A/removed"));
    DlgSaveAs2Report d;
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("A/")));
    EXPECT_EQ(LastSaveAsFolder, app.file(QStringLiteral("A")));
}

TEST_F(SaveAsTest, TrailingSlashIsKept)
{
    // The slash is appended without looking at the end of the path, so "B/" gives "B//". The item
    // text still comes out as "B".
    LibraryDirs = QStringList{app.file(QStringLiteral("B/"))};
    DlgSaveAs2Report d;
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("B//")));
    EXPECT_EQ(tree(d)->topLevelItem(0)->text(0), QStringLiteral("B"));
}

TEST_F(SaveAsTest, SaveKinds)
{
    // Each pair is a kind and the entries it offers, the first of them preselected. Kind 5 is the
    // folder-only one, and 9 shows that an unknown number gives an empty list.
    const std::pair<int, QStringList> kinds[] = {
        {0, {QStringLiteral("*.jpg - plus"), QStringLiteral("*.jpg")}},
        {1, {QStringLiteral("*.seq"), QStringLiteral("*.avi")}},
        {2, {QStringLiteral("*.pdf")}},
        {3, {QStringLiteral("*.rep")}},
        {4, {QStringLiteral("*.ir2")}},
        {5, {}},
        {6, {QStringLiteral("*.jpg - plus")}},
        {9, {}},
    };
    for (const auto &k : kinds) {
        DlgSaveAs2Report d;
        d.SetSaveType(k.first);
        auto *combo = d.findChild<QComboBox *>(QStringLiteral("_cbSaveType"));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        EXPECT_EQ(entries, k.second) << k.first;
        EXPECT_EQ(combo->currentIndex(), k.second.isEmpty() ? -1 : 0);
        // isHidden() reads the widget's own hidden flag, so it works although this dialog is never
        // shown.
        EXPECT_EQ(d.findChild<QWidget *>(QStringLiteral("_widgetContainerInput"))->isHidden(), k.first == 5);
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("_labelTitle"))->text(),
                  k.first == 5 ? QStringLiteral("Choose folder") : QStringLiteral("Save as"));
        // Kind 6 offers the same "*.jpg - plus" text but does not count as the plus choice, so the
        // answer depends on the kind as well as on the entry.
        EXPECT_EQ(d.IsJpgPlusChosen(), k.first == 0);
    }
}

TEST_F(SaveAsTest, FolderOnlyKindReturnsTheChosenFolder)
{
    DlgSaveAs2Report d;
    d.SetSaveType(DlgSaveAs2Report::FolderOnlyKind);
    EXPECT_EQ(run(d, [&] {
                  QTreeWidget *t = tree(d);
                  // "B" is root 1 because "gone" was skipped, and "z" is its one child.
                  t->setCurrentItem(t->topLevelItem(1)->child(0));
                  button(d, "_btnSave")->click();
              }),
              1);
    EXPECT_EQ(d.GetSaveDir(), app.file(QStringLiteral("B/z/")));
}

TEST_F(SaveAsTest, CancelCloseEscapeAndNames)
{
    {
        DlgSaveAs2Report d;
        EXPECT_EQ(run(d, [&] { button(d, "_btnClose")->click(); }), 0);
    }
    {
        DlgSaveAs2Report d;
        EXPECT_EQ(run(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); }), 0);
    }
    {
        DlgSaveAs2Report d;
        EXPECT_EQ(run(d, [&] {
                      // Save with an empty name ends the dialog with 0, the same result as Cancel.
                      d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->clear();
                      button(d, "_btnSave")->click();
                  }),
                  0);
    }
    {
        // A name that would leave the chosen folder is refused and the dialog stays open.
        DlgSaveAs2Report d;
        bool open = false;
        EXPECT_EQ(run(d, [&] {
                      d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("../escape"));
                      button(d, "_btnSave")->click();
                      // Has to be read while the loop runs, since the dialog is hidden again once
                      // exec() has returned.
                      open = d.isVisible();
                      d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("report 1"));
                      button(d, "_btnSave")->click();
                  }),
                  1);
        EXPECT_TRUE(open);
        EXPECT_EQ(d.GetSaveFilePath(), app.file(QStringLiteral("A/report 1")));
    }
}

TEST_F(SaveAsTest, NoLibraryFolderNeverAccepts)
{
    LibraryDirs = QStringList{app.file(QStringLiteral("gone"))};
    DlgSaveAs2Report d;
    d.SetSaveType(DlgSaveAs2Report::FolderOnlyKind);
    EXPECT_EQ(tree(d)->topLevelItemCount(), 0);
    // With no folder to select, Save ends with 0 even for the folder-only kind. GetSaveDir() is
    // then a bare "/", so its value means something only after a result of 1.
    EXPECT_EQ(run(d, [&] { button(d, "_btnSave")->click(); }), 0);
    EXPECT_EQ(d.GetSaveDir(), QStringLiteral("/"));
}

} // namespace
