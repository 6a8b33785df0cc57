// The two map-form cruise-path editors and the cruise page's UpdateCruiseFromEditor: what
// they load from the device record, their row mechanics, what they return, and the
// definitions surviving the device list "config".
#include "CDeviceData.h"
#include "DialogEditCruise.h"
#include "DialogEditCruiseV2.h"
#include "DeviceListFile.h"
#include "SecretProtector.h"
#include "ItemIndexAddAndSub.h"
#include "TempAppDir.h"
#include "WidgetOnlinePreview_Cruise.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QValidator>

namespace {

using Points = QVector<CruiseDefPoint>;

// Only the tour at `pathIndex` gets a path; the default 2 matches the index the editor tests pass
// to SetCruisePath.
PtrDeviceData deviceWith(const QMap<int, QString> &names, const QList<CruiseDefPoint> &path, int pathIndex = 2)
{
    PtrDeviceData d(new CDeviceData);
    d->setPresetNames(names);
    d->cruiseDefinitions[pathIndex] = path;
    return d;
}

// Keeps the order of the points, so a comparison also checks the sequence. A nameless point shows
// as two colons in a row, as in "7::9", and an empty path gives "".
QString pointsText(const Points &points)
{
    QStringList out;
    for (const CruiseDefPoint &p : points)
        out << QStringLiteral("%1:%2:%3").arg(p.presetIndex).arg(p.presetName).arg(p.dwellSeconds);
    return out.join(' ');
}

// Both editors use this object name for their table, which lets the helpers below serve either
// dialog.
QTableWidget *table(QWidget *d) { return d->findChild<QTableWidget *>("_tableWidgetCruise"); }
// Fits the first editor only: in the second one column 0 holds an ItemIndexAddAndSub, and the cast
// would give null.
QCheckBox *box(QWidget *d, int row) { return qobject_cast<QCheckBox *>(table(d)->cellWidget(row, 0)); }
void click(QWidget *d, const char *name) { d->findChild<QPushButton *>(name)->click(); }

// ---- first editor ----

TEST(FirstCruiseEditor, UnnamedPresetsAreHiddenAndSkippedBySelectAll)
{
    DialogEditCruise d;
    d.SetCruisePath(deviceWith({{0, "Gate"}, {4, "Tank"}}, {}), 2);
    QTableWidget *t = table(&d);
    // One row for each preset index 0 to 254. Unnamed presets are hidden and not left out, so a
    // row number can be used as the preset index throughout these tests.
    ASSERT_EQ(t->rowCount(), 255);
    EXPECT_FALSE(t->isRowHidden(0));
    EXPECT_TRUE(t->isRowHidden(1));
    EXPECT_EQ(t->item(4, 1)->text(), "Tank");
    // The label counts from one, so row 4 reads "5", followed by 32 spaces.
    EXPECT_EQ(box(&d, 4)->text(), QString("5") + QString(32, ' '));
    click(&d, "_btnSelectAll");
    Points p;
    d.GetCruisePath(p);
    // 15 is the dwell a row has when the stored path gave it none.
    EXPECT_EQ(pointsText(p), "0:Gate:15 4:Tank:15");

    DialogEditCruise none;
    none.SetCruisePath(deviceWith({}, {}), 2);
    click(&none, "_btnSelectAll");
    // `p` still holds Gate and Tank from above, so the empty result also shows that GetCruisePath
    // replaces what the caller's vector held.
    none.GetCruisePath(p);
    EXPECT_TRUE(p.isEmpty()) << "no named preset: every row hidden, nothing ticked";
}

// A preset has a single row with one tick and one dwell, so this form cannot keep the stored order
// or a repeated preset. The table pins down what is lost.
TEST(FirstCruiseEditor, StoredPathsLoadAndReturnInRowOrder)
{
    struct Row
    {
        const char *name;
        QList<CruiseDefPoint> path;
        QList<int> ticked;
        QString returned;
    };
    const QMap<int, QString> names = {{1, "B"}, {2, "C"}, {3, "D"}, {5, "F"}};
    // In the first case rows 5 and 2 get ticked, and reading from the top returns 2 before 5. In
    // the second, both points write to row 3, so dwell 20 replaces 10 and one point comes back.
    const QList<Row> rows = {
        {"5 then 2", {{5, "F", 30}, {2, "C", 12}}, {2, 5}, "2:C:12 5:F:30"},
        {"3 twice: the later dwell, one point", {{3, "D", 10}, {3, "D", 20}}, {3}, "3:D:20"},
        {"300 and -1 ignored", {{300, "x", 5}, {-1, "y", 6}, {1, "B", 7}}, {1}, "1:B:7"},
        {"unnamed preset: hidden but ticked and returned", {{7, "", 9}}, {7}, "7::9"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DialogEditCruise d;
        d.SetCruisePath(deviceWith(names, r.path), 2);
        QList<int> ticked;
        // Looks at hidden rows as well, otherwise the ticked but unnamed preset 7 would be missed.
        for (int i = 0; i < 255; ++i)
            if (box(&d, i)->isChecked())
                ticked << i;
        EXPECT_EQ(ticked, r.ticked);
        Points p;
        d.GetCruisePath(p);
        EXPECT_EQ(pointsText(p), r.returned);
    }
    DialogEditCruise hidden;
    hidden.SetCruisePath(deviceWith(names, {{7, "", 9}}), 2);
    EXPECT_TRUE(table(&hidden)->isRowHidden(7));
    click(&hidden, "_btnUnSelectAll");
    Points p;
    hidden.GetCruisePath(p);
    EXPECT_TRUE(p.isEmpty()) << "取消全选 unticks hidden rows too";
}

// Covers both ways a bad dwell can get in: through the common time field and through a cell edited
// directly.
TEST(FirstCruiseEditor, TextsThatAreNoNumbersGiveZero)
{
    DialogEditCruise d;
    d.SetCruisePath(deviceWith({{0, "A"}, {1, "B"}}, {{0, "A", 5}, {1, "B", 6}}), 2);
    d.findChild<QLineEdit *>("_lineEditTime")->setText("abc");
    click(&d, "_btnSetSameTime");
    QTableWidget *t = table(&d);
    int zeros = 0;
    // Each match adds 1, so 255 means the common time reached unticked and hidden rows too.
    for (int r = 0; r < 255; ++r)
        zeros += t->item(r, 2)->text() == "0";
    EXPECT_EQ(zeros, 255);
    // A number followed by other text is not read as far as it goes: "12x" returns 0, not 12.
    t->item(1, 2)->setText("12x");
    t->item(0, 2)->setText("40");
    Points p;
    d.GetCruisePath(p);
    EXPECT_EQ(pointsText(p), "0:A:40 1:B:0");
}

// Runs `d` modally and ends it with `finish` once it shows.
template <class Dialog>
int runAndEnd(Dialog &d, const std::function<void()> &finish)
{
    // The timer is queued before exec() starts its loop, so `finish` runs inside that loop. With
    // `d` as context the call is dropped if the dialog is gone.
    QTimer::singleShot(0, &d, finish);
    // Returns only after `finish` has ended the dialog; a `finish` that leaves it open would hang
    // the test.
    return d.exec();
}

// "_btnOK" is run along with the rejecting ways as the counter-case, so a dialog that rejected
// everything would not pass.
TEST(CruiseEditors, CancelCloseAndEscapeReject)
{
    for (const char *how : {"_btnCancel", "_btnClose", "escape", "_btnOK"}) {
        SCOPED_TRACE(how);
        const int want = QString(how) == "_btnOK" ? QDialog::Accepted : QDialog::Rejected;
        DialogEditCruise first;
        DialogEditCruiseV2 second;
        // The casts give the two dialog types one common pointer type, which the braced list
        // needs.
        for (QDialog *d : {static_cast<QDialog *>(&first), static_cast<QDialog *>(&second)}) {
            const int got = runAndEnd(*d, [d, how] {
                if (QString(how) == "escape")
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    click(d, how);
            });
            EXPECT_EQ(got, want) << d->metaObject()->className();
            EXPECT_FALSE(d->isVisible());
        }
    }
}

// ---- second editor ----

ItemIndexAddAndSub *indexCell(QWidget *d, int row) { return qobject_cast<ItemIndexAddAndSub *>(table(d)->cellWidget(row, 0)); }

// A row without an index cell shows as "?", so a broken row appears in the comparison and does not
// crash the test.
QStringList labels(QWidget *d)
{
    QStringList out;
    for (int r = 0; r < table(d)->rowCount(); ++r)
        out << (indexCell(d, r) ? indexCell(d, r)->Label() : QStringLiteral("?"));
    return out;
}

// The cell is looked up at each click, because rows shift when others are inserted or removed.
void rowButton(QWidget *d, int row, const char *which)
{
    indexCell(d, row)->findChild<QPushButton *>(which)->click();
}

TEST(SecondCruiseEditor, PlusAndMinusRows)
{
    DialogEditCruiseV2 d;
    Points p;
    d.GetCruisePath(p);
    EXPECT_TRUE(p.isEmpty()) << "a fresh dialog is an empty path";
    // The empty path is still one row on screen, since the plus button sits in a row and would
    // otherwise be out of reach.
    EXPECT_EQ(labels(&d), QStringList{"1"});

    rowButton(&d, 0, "_btnAdd");
    EXPECT_EQ(table(&d)->rowCount(), 1) << "the empty first row is filled, not duplicated";
    d.GetCruisePath(p);
    EXPECT_EQ(pointsText(p), QStringLiteral("0:预置点1:15"));

    rowButton(&d, 0, "_btnAdd");
    rowButton(&d, 1, "_btnAdd");
    ASSERT_EQ(table(&d)->rowCount(), 3);
    // Dwell 33 in the last row and preset index 9 in the middle one mark the rows, so the next
    // insertion shows where the new row lands.
    qobject_cast<QSpinBox *>(table(&d)->cellWidget(2, 2))->setValue(33);
    qobject_cast<QComboBox *>(table(&d)->cellWidget(1, 1))->setCurrentIndex(9);
    rowButton(&d, 1, "_btnAdd"); // row 2 of three: a row between rows 2 and 3
    EXPECT_EQ(labels(&d), (QStringList{"1", "2", "3", "4"}));
    d.GetCruisePath(p);
    // The new row took index 2 with the defaults 0 and 15, and the row with 33 moved down to index
    // 3.
    EXPECT_EQ(pointsText(p), QStringLiteral("0:预置点1:15 9:预置点10:15 0:预置点1:15 0:预置点1:33"));

    rowButton(&d, 1, "_btnSub");
    QCoreApplication::processEvents(); // removed cells go later
    EXPECT_EQ(labels(&d), (QStringList{"1", "2", "3"}));
    d.GetCruisePath(p);
    EXPECT_EQ(pointsText(p), QStringLiteral("0:预置点1:15 0:预置点1:15 0:预置点1:33"));
    // Three rows are left: two clicks remove a row each, the third meets the last row and only
    // clears it.
    rowButton(&d, 0, "_btnSub");
    rowButton(&d, 0, "_btnSub");
    rowButton(&d, 0, "_btnSub"); // the only row: emptied, kept
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(&d), QStringList{"1"});
    EXPECT_EQ(table(&d)->cellWidget(0, 1), nullptr);
    d.GetCruisePath(p);
    EXPECT_TRUE(p.isEmpty());
}

TEST(SecondCruiseEditor, StoredPathsNamesAndOutOfRange)
{
    // The stored names are empty, so the names returned must come from the drop-down: index 4
    // gives 预置点5, its number counted from one.
    const QList<CruiseDefPoint> path = {{4, "", 20}, {1, "", 5}, {4, "", 999}};
    const PtrDeviceData device = deviceWith({{2, "Pump"}, {300, "Far"}, {4, ""}}, path);
    DialogEditCruiseV2 d;
    d.SetCruisePath(device, 2);
    Points p;
    d.GetCruisePath(p);
    EXPECT_EQ(pointsText(p), QStringLiteral("4:预置点5:20 1:预置点2:5 4:预置点5:999")) << "4, 1, 4 round-trips";

    DialogEditCruiseV2 twice;
    twice.SetCruisePath(device, 2);
    twice.SetCruisePath(device, 2);
    twice.GetCruisePath(p);
    // Loading adds to the rows already there: 3 + 3 = 6. The first point of the first load fills
    // the empty starting row, so there is no seventh.
    EXPECT_EQ(p.size(), 6);
    EXPECT_EQ(labels(&twice), (QStringList{"1", "2", "3", "4", "5", "6"}));

    // The name under key 2 is offered in drop-downs made afterwards; key 300 is ignored.
    rowButton(&d, 2, "_btnAdd");
    // The plus in row 2 put the new row at index 3.
    auto *combo = qobject_cast<QComboBox *>(table(&d)->cellWidget(3, 1));
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 255);
    EXPECT_EQ(combo->itemText(2), "Pump");
    EXPECT_EQ(combo->itemText(3), QStringLiteral("预置点4"));
    EXPECT_EQ(combo->itemText(254), QStringLiteral("预置点255"));

    DialogEditCruiseV2 bad;
    bad.SetCruisePath(deviceWith({}, {{255, "x", 10}, {-1, "y", 0}, {0, "", 5000}}), 2);
    bad.GetCruisePath(p);
    // Points with a bad index keep their row and order. The dwell is held within 1 to 999: 0
    // becomes 1 and 5000 becomes 999.
    EXPECT_EQ(pointsText(p), QStringLiteral("-1::10 -1::1 0:预置点1:999")) << "outside 0..254: -1 and no name";

    DialogEditCruiseV2 absent;
    // Neither a tour index the device does not have nor a null device adds a row.
    absent.SetCruisePath(device, 9);
    absent.SetCruisePath(PtrDeviceData(), 2);
    absent.GetCruisePath(p);
    EXPECT_TRUE(p.isEmpty());
}

TEST(SecondCruiseEditor, CommonTimeFieldRange)
{
    DialogEditCruiseV2 d;
    rowButton(&d, 0, "_btnAdd");
    rowButton(&d, 0, "_btnAdd");
    auto *edit = d.findChild<QLineEdit *>("_lineEditTime");
    ASSERT_TRUE(edit->validator());
    for (const auto &[text, state] : QList<std::pair<QString, QValidator::State>>{
             {"0", QValidator::Invalid}, {"1000", QValidator::Invalid}, {"12", QValidator::Acceptable}, {"999", QValidator::Acceptable}}) {
        QString t = text;
        int pos = 0;
        // Only acceptable or not is compared, so "0" may also be reported as an intermediate
        // state.
        EXPECT_EQ(edit->validator()->validate(t, pos) == QValidator::Acceptable, state == QValidator::Acceptable) << text.toStdString();
    }
    edit->clear();
    QTest::keyClicks(edit, "1000");
    EXPECT_EQ(edit->text(), "100") << "the fourth digit is refused";
    edit->setText("12");
    click(&d, "_btnSetSameTime");
    Points p;
    d.GetCruisePath(p);
    EXPECT_EQ(pointsText(p), QStringLiteral("0:预置点1:12 0:预置点1:12"));
}

// ---- the cruise page ----

TEST(CruisePage, UpdateCruiseFromEditorListsAndStoresUnderTheChosenTour)
{
    TempAppDir app;
    // The path is stored under tour 5 while the page has 3 chosen, so the test can tell which
    // index the result is stored under.
    const PtrDeviceData device = deviceWith({{2, "Pump"}}, {{2, "", 30}, {0, "", 8}}, 5);
    WidgetOnlinePreview_Cruise page;
    page.UpdateCruise(device);
    page.findChild<QComboBox *>("_cbPointsCruise")->setCurrentIndex(3);
    DialogEditCruiseV2 editor;
    editor.SetCruisePath(device, 5);
    page.UpdateCruiseFromEditor(&editor);
    // The page counts presets from one: index 2 with 30 seconds reads "3,Pump,30s".
    EXPECT_EQ(page.shownLines(), (QStringList{"3,Pump,30s", QStringLiteral("1,预置点1,8s")}));
    const QList<CruiseDefPoint> want = {{2, "Pump", 30}, {0, QStringLiteral("预置点1"), 8}};
    EXPECT_EQ(device->cruiseDefinitions.value(3), want);
    EXPECT_EQ(device->cruiseDefinitions.value(5).size(), 2) << "the edited tour is the chosen one";

    // A null editor leaves the listed lines as they are.
    page.UpdateCruiseFromEditor(nullptr);
    EXPECT_EQ(page.shownLines().size(), 2);

    // "config" keeps them through a save and a load.
    device->ip = QStringLiteral("127.0.0.9");
    const SecretProtector secrets(app.file("secret.key"));
    ASSERT_EQ(DeviceListFile::save(app.file("config"), {{device->ip, device}}, secrets), 1);
    QMap<QString, PtrDeviceData> loaded;
    DeviceListFile::load(app.file("config"), loaded, secrets);
    ASSERT_TRUE(loaded.contains(device->ip));
    // A separate record built from the file, so the comparison does not look at `device` again.
    const PtrDeviceData back = loaded.value(device->ip);
    EXPECT_EQ(back->cruiseDefinitions.value(3), want);
}

} // namespace
