// The editor's right-hand panel offscreen: the result table of the shapes, the parameter table
// the operator corrects (in the display units), the image information, the label/value notes
// and the remark, saved and read back through the picture code.
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageItemLine.h"
#include "EditImageItemPoint.h"
#include "EditImageItemRect.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "TableItemValueEdit.h"
#include "TempUnits.h"
#include "WidgetEditImage.h"
#include "ui_WidgetEditImage.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>

namespace {

// The frame size is repeated as literal text in the expected "384 x 288" information row, so both
// must change together.
constexpr int W = 384;
constexpr int H = 288;

// Restores the program-wide display units a case changed.
struct UnitScope
{
    // The members copy the globals when the object is created, so a UnitScope has to be declared
    // before the case assigns TempUnit or DistanceUnit. Declared later, it would "restore" the
    // changed value.
    int temp = TempUnit;
    int distance = DistanceUnit;
    // Runs on every exit from the scope, including the early return of a failed ASSERT, so one
    // failing case does not leave its units to the next one.
    ~UnitScope()
    {
        TempUnit = temp;
        DistanceUnit = distance;
    }
};

// A radiometric picture: the ramp, parameters and camera information, the given shapes.
std::unique_ptr<JpgPlusImg> picture(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes)
{
    auto p = std::make_unique<JpgPlusImg>();
    PictureFixture::fill(*p, W, H, PictureFixture::rampFrame(W, H, 20.0f, 60.0f), PictureFixture::calibrationBlock());
    // The parameters are read, changed in a copy and set again, so fields not named here keep what
    // fill() put there.
    MT_IMG_INFO info = p->GetImageParams();
    info.InstrumentType = 3001;
    // Larger than the signed 32-bit maximum of 2147483647, so a serial number handled as a signed
    // int would show up wrong in the information table.
    info.InstrumentID = 4000000123u;
    // Distances are stored in tenths of a metre: 25 is the 2.5 m the parameter table shows.
    info.stMtPara.ObjDistX10 = 25;
    info.stMtPara.Emissivity = 0.95f;
    info.stMtPara.BKTemper = 22.5f;
    info.stMtPara.LensType = 3;
    p->SetImageParams(info);
    JpgPlusImageInfo about = p->GetImageInfo();
    about.created = QStringLiteral("2026/12/19 10:11:12");
    p->SetImageInfo(about);
    p->SetMtObjects(spots, lines, boxes);
    return p;
}

QString cell(const QTableWidget *t, int row, int column)
{
    // item() returns null for a cell that was never filled. The marker text keeps that apart from
    // a cell holding an empty string.
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

TableItemValueEdit *notesCell(WidgetEditImage &dialog, int row, int column)
{
    // Gives null when the cell has no widget or one of another type. notesRows() checks for that;
    // the cases that use the result directly need the row to exist.
    return qobject_cast<TableItemValueEdit *>(dialog.form()->_tableNotes->cellWidget(row, column));
}

// The notes table as label/value pairs, with the placeholders of row 0.
QStringList notesRows(WidgetEditImage &dialog)
{
    QStringList out;
    for (int r = 0; r < dialog.form()->_tableNotes->rowCount(); ++r) {
        TableItemValueEdit *l = notesCell(dialog, r, 0), *v = notesCell(dialog, r, 1);
        // A row lacking either editor yields a marker instead of a crash, so the list comparison
        // fails with a readable text. An empty row gives "/".
        out << (l && v ? l->text() + QLatin1Char('/') + v->text() : QStringLiteral("<no cells>"));
    }
    return out;
}

int execWith(WidgetEditImage &dialog, std::function<void()> action)
{
    // exec() blocks, so the action is queued first and runs once the dialog's own event loop has
    // started. The action has to close the dialog, otherwise exec() does not return.
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

TEST(EditorPanel, ResultRowsHeightsHidingAndUnits)
{
    UnitScope units;
    // Celsius first, because the values collected below serve as the baseline for the other units.
    TempUnit = 0;
    WidgetEditImage dialog;
    // Two spots and a box; a line stored too, then deleted, to see the three-row layout for both.
    dialog.SetJpgPlusImg(picture({PictureFixture::spot(0, 20, 20), PictureFixture::spot(1, 300, 200)}, {},
                                 {PictureFixture::box(0, 10, 10, 60, 40)})
                             .get());
    QTableWidget *t = dialog.form()->_tableWidgetMeasuring;
    // isHidden() reports whether the widget itself was hidden. The dialog is not shown in this
    // case, so isVisible() would be false whatever the panel did.
    EXPECT_TRUE(t->isHidden()) << "no refresh yet";
    dialog.slot_updateMt(); // the refresh tick, driven directly
    // A spot takes one row and a box three (Max, Min, Avg): 2 + 3 = 5 rows, at 22 pixels each 110
    // high.
    ASSERT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->height(), 110);
    EXPECT_FALSE(t->isHidden());
    EXPECT_FALSE(dialog.form()->_widgetTitleMeasuring->isHidden());
    // Only the first row of a box carries its name; the other two start with the tab, which keeps
    // the words in line.
    const QStringList captions = {"Sp1", "Sp2", "Bx1\tMax", "\tMin", "\tAvg"};
    // The sizes are asserted before at() is used, since at() with an index out of range aborts the
    // whole test program.
    ASSERT_EQ(dialog.pointResults().size(), 2);
    ASSERT_EQ(dialog.rectResults().size(), 1);
    const RectInfo box = dialog.rectResults().at(0);
    // The shapes' Celsius values in the order of the table rows. They are taken once, before the
    // unit changes, and every later comparison converts from them.
    const float celsius[5] = {dialog.pointResults().at(0).spot.Temper, dialog.pointResults().at(1).spot.Temper,
                              box.box.MaxTemper, box.box.MinTemper, box.box.AvgTemper};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(t, r, 0), captions[r]) << r;
        EXPECT_EQ(cell(t, r, 1), oneDecimal(double(celsius[r]))) << r;
    }
    // Were maximum and minimum equal, swapped rows would go unnoticed above.
    EXPECT_GT(box.box.MaxTemper, box.box.MinTemper);
    EXPECT_EQ(dialog.form()->_labelMeasuringUnit->text(), GetTempUnitSymbol());

    // In °F and K every value is converted once from the shapes' Celsius.
    struct UnitCase
    {
        int unit;
        std::function<double(double)> convert;
    };
    const UnitCase unitCases[] = {
        {1, [](double c) { return c * 9.0 / 5.0 + 32.0; }},
        {2, [](double c) { return c + 273.15; }},
    };
    // The unit changes twice without a return to Celsius in between, so converting an already
    // converted value would show: 20 °C must read 68.0 and then about 293.15 K, not 68 + 273.15 =
    // 341.15.
    for (const UnitCase &u : unitCases) {
        TempUnit = u.unit;
        dialog.slot_updateMt();
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(cell(t, r, 1), oneDecimal(u.convert(double(celsius[r])))) << u.unit << " row " << r;
    }
    TempUnit = 0;

    // A line adds three rows after the spots; deleting every shape hides table and title.
    EditImageGraphicsScene *scene = dialog.scene();
    // Positions are given as fractions of the scene rectangle, so the shapes land inside it
    // whatever its size. The line is horizontal at half height, from 10 % to 60 % of the width.
    const QRectF s = scene->sceneRect();
    scene->AddLineAt(QPointF(0.1 * s.width(), 0.5 * s.height()), QPointF(0.6 * s.width(), 0.5 * s.height()));
    dialog.slot_updateMt();
    // The five rows from before plus Max, Min and Avg of the line.
    ASSERT_EQ(t->rowCount(), 8);
    EXPECT_EQ(t->height(), 8 * 22);
    // Rows are grouped by kind: the line stands before the box although it was added after it.
    const QStringList withLine = {"Sp1", "Sp2", "Li1\tMax", "\tMin", "\tAvg", "Bx1\tMax", "\tMin", "\tAvg"};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(cell(t, r, 0), withLine[r]) << r;
    scene->deleteAllItem();
    dialog.slot_updateMt();
    EXPECT_TRUE(t->isHidden());
    EXPECT_TRUE(dialog.form()->_widgetTitleMeasuring->isHidden());
    // The next shape shows them again.
    scene->AddSpotAt(QPointF(0.5 * s.width(), 0.5 * s.height()));
    dialog.slot_updateMt();
    EXPECT_FALSE(t->isHidden());
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->height(), 22);
}

TEST(EditorPanel, TypedParametersReachPictureAndEveryShapeInCelsiusAndTenths)
{
    struct Case
    {
        // Printed with each failed check, since all cases run through the same lines.
        const char *name;
        // row selects the edited parameter: 0 is emissivity, 1 the reflected temperature, 2 the
        // distance.
        int tempUnit, distanceUnit, row;
        QString typed;
        // Thousandths: "0.9" becomes 900. Text that is no number leaves the 800 set on the shapes.
        int emissX1000;   // expected on every shape
        // What is typed is taken in the display unit and stored in Celsius: 68 °F is (68 - 32) * 5
        // / 9 = 20, and 300.15 K is 300.15 - 273.15 = 27.
        float bkCelsius;  // expected on every shape and the picture
        // Tenths of a metre, rounded to the nearest: 12.34 m is 123.4 and gives 123, 12.36 m is
        // 123.6 and gives 124. 32.8 ft is just under 10 m and gives 100; cutting off the fraction
        // could give 99.
        int distX10;      // expected on every shape and the picture
    };
    // The picture loads with emissivity 0.95, 22.5 °C and 2.5 m; its stored shapes carry their
    // own 0.8, 30 °C and 5.5 m, which only an edit replaces.
    const Case cases[] = {
        {"emissivity not a number", 0, 0, 0, "0.9x", 800, 30.0f, 55},
        {"emissivity empty", 0, 0, 0, "", 800, 30.0f, 55},
        {"emissivity 0.9", 0, 0, 0, "0.9", 900, 30.0f, 55},
        {"distance 12.34 m", 0, 0, 2, "12.34", 800, 30.0f, 123},
        {"distance 12.36 m", 0, 0, 2, "12.36", 800, 30.0f, 124},
        {"distance in feet", 0, 1, 2, "32.8", 800, 30.0f, 100},
        {"reflected in Celsius", 0, 0, 1, "35", 800, 35.0f, 55},
        {"reflected typed in Fahrenheit", 1, 0, 1, "68", 800, 20.0f, 55},
        {"reflected typed in Kelvin", 2, 0, 1, "300.15", 800, 27.0f, 55},
        {"reflected not a number", 1, 0, 1, "warm", 800, 30.0f, 55},
    };
    for (const Case &c : cases) {
        UnitScope units;
        // The units are set before the dialog loads the picture, because the table is filled in
        // the display units and the typed text is read in them.
        TempUnit = c.tempUnit;
        DistanceUnit = c.distanceUnit;
        PointInfo sp = PictureFixture::spot(0, 50, 50);
        LineInfo li = PictureFixture::line(0, 10, 100, 200, 100);
        RectInfo bx = PictureFixture::box(0, 20, 150, 90, 200);
        // The shapes' values differ from the picture's 0.95, 22.5 °C and 2.5 m on purpose, so a
        // copy from picture to shape during loading would be seen.
        sp.spot.EmissX1000 = li.line.EmissX1000 = bx.box.EmissX1000 = 800;
        sp.spot.BKTemper = li.line.BKTemper = bx.box.BKTemper = 30.0f;
        sp.spot.ObjDistX10 = li.line.ObjDistX10 = bx.box.ObjDistX10 = 55;
        WidgetEditImage dialog;
        dialog.SetJpgPlusImg(picture({sp}, {li}, {bx}).get());
        EditImageGraphicsScene *scene = dialog.scene();
        ASSERT_EQ(scene->spots().size(), 1) << c.name;
        ASSERT_EQ(scene->lines().size(), 1) << c.name;
        ASSERT_EQ(scene->boxes().size(), 1) << c.name;
        // Filling the table on load reached no setter: the shapes keep their own values.
        EXPECT_EQ(scene->spots().at(0)->record().spot.EmissX1000, 800) << c.name;
        EXPECT_EQ(scene->lines().at(0)->record().line.ObjDistX10, 55u) << c.name;
        // Snapshot taken after loading and before the edit; parameters the case does not touch are
        // compared with it.
        const MT_IMG_INFO before = scene->GetJpgPlusImg()->GetImageParams();

        // setText() makes the table widget emit its change signal at once, so the result can be
        // checked on the next lines without running an event loop.
        dialog.form()->_tableWidgetParameter->item(c.row, 1)->setText(c.typed);

        const PointInfo &p = scene->spots().at(0)->record();
        const LineInfo &l = scene->lines().at(0)->record();
        const RectInfo &b = scene->boxes().at(0)->record();
        EXPECT_EQ(p.spot.EmissX1000, c.emissX1000) << c.name;
        EXPECT_EQ(l.line.EmissX1000, c.emissX1000) << c.name;
        EXPECT_EQ(b.box.EmissX1000, c.emissX1000) << c.name;
        // The tolerance allows for float rounding in the conversion from Fahrenheit or Kelvin.
        EXPECT_NEAR(p.spot.BKTemper, c.bkCelsius, 1e-3) << c.name;
        EXPECT_NEAR(l.line.BKTemper, c.bkCelsius, 1e-3) << c.name;
        EXPECT_NEAR(b.box.BKTemper, c.bkCelsius, 1e-3) << c.name;
        EXPECT_EQ(int(p.spot.ObjDistX10), c.distX10) << c.name;
        EXPECT_EQ(int(l.line.ObjDistX10), c.distX10) << c.name;
        EXPECT_EQ(int(b.box.ObjDistX10), c.distX10) << c.name;
        const MT_IMG_INFO after = scene->GetJpgPlusImg()->GetImageParams();
        // 800 doubles as the mark for "nothing accepted", as no case types 0.8. On a refused edit
        // the picture must keep its own 0.95, not take the shapes' 0.8.
        if (c.row == 0 && c.emissX1000 != 800)
            EXPECT_FLOAT_EQ(after.stMtPara.Emissivity, 0.9f) << c.name;
        else
            EXPECT_FLOAT_EQ(after.stMtPara.Emissivity, before.stMtPara.Emissivity) << c.name;
        // Likewise 30 °C marks a refused temperature; a case that typed exactly 30 °C would be
        // compared with the wrong value here.
        if (c.row == 1 && c.bkCelsius != 30.0f)
            EXPECT_NEAR(after.stMtPara.BKTemper, c.bkCelsius, 1e-3) << c.name;
        else
            EXPECT_FLOAT_EQ(after.stMtPara.BKTemper, before.stMtPara.BKTemper) << c.name;
        // Needs no such mark, because every distance in the list is a valid number. A refused
        // distance would need its own condition.
        if (c.row == 2)
            EXPECT_EQ(int(after.stMtPara.ObjDistX10), c.distX10) << c.name;
        else
            EXPECT_EQ(after.stMtPara.ObjDistX10, before.stMtPara.ObjDistX10) << c.name;
    }
}

TEST(EditorPanel, EmissivityOutsideTheCameraRangeIsRefusedNamingTheFieldAndNeverSaved)
{
    struct Case
    {
        QString typed;
        // How the wrapped values come about: 70 is 70000 thousandths, and 70000 - 65536 = 4464;
        // -0.5 is -500, and -500 + 65536 = 65036; 95 is 95000, and 95000 - 65536 = 29464. 0.0004
        // is less than one thousandth and 1.001 is one thousandth too many.
        int emissX1000; // on every shape, in the dialog and in the saved file; 800 is refused
        float picture;  // the picture's emissivity, shown and saved
        // A refused edit puts the old value back, while an accepted one leaves the text as typed:
        // "0.9554" stays in the cell although 955 thousandths are stored.
        QString shown;  // the cell after the edit
    };
    // Values the 16-bit thousandths would wrap (70 gave 4.464, -0.5 gave 65.036, 95 gave
    // 29.464), and the two ends of the range, which are taken.
    const Case cases[] = {
        {"70", 800, 0.95f, "0.95"},     {"-0.5", 800, 0.95f, "0.95"},  {"95", 800, 0.95f, "0.95"},
        {"0", 800, 0.95f, "0.95"},      {"0.0004", 800, 0.95f, "0.95"}, {"1.001", 800, 0.95f, "0.95"},
        {"0.001", 1, 0.001f, "0.001"}, {"1", 1000, 1.0f, "1"},        {"0.9554", 955, 0.955f, "0.9554"},
    };
    for (const Case &c : cases) {
        const std::string name = c.typed.toStdString();
        QTemporaryDir dir;
        const QString path = dir.filePath("e.jpg");
        {
            PointInfo sp = PictureFixture::spot(0, 50, 50);
            LineInfo li = PictureFixture::line(0, 10, 100, 200, 100);
            RectInfo bx = PictureFixture::box(0, 20, 150, 90, 200);
            sp.spot.EmissX1000 = li.line.EmissX1000 = bx.box.EmissX1000 = 800;
            // The picture lives only in this block, so it is gone before the dialog opens the
            // file.
            auto p = picture({sp}, {li}, {bx});
            std::shared_future<bool> written;
            // Save() hands back a future, and get() waits for the write to finish. The && matters:
            // if Save() returns false, get() is not called on a future that may never have been
            // set.
            ASSERT_TRUE(p->Save(path, false, &written) && written.get()) << name;
        }
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(path);
        // Opened from disk instead of through SetJpgPlusImg(), because the save below has to go
        // back to this path.
        dialog.SetFileList({path}, 0);
        EditImageGraphicsScene *scene = dialog.scene();
        ASSERT_EQ(scene->spots().size(), 1) << name;
        QTableWidget *params = dialog.form()->_tableWidgetParameter;
        QToolTip::hideText();

        params->item(0, 1)->setText(c.typed);

        // 800 is what the shapes started with, so an accepted value of 0.8 could not be told from
        // a refusal here.
        const bool refused = c.emissX1000 == 800;
        EXPECT_EQ(scene->spots().at(0)->record().spot.EmissX1000, c.emissX1000) << name;
        EXPECT_EQ(scene->lines().at(0)->record().line.EmissX1000, c.emissX1000) << name;
        EXPECT_EQ(scene->boxes().at(0)->record().box.EmissX1000, c.emissX1000) << name;
        EXPECT_FLOAT_EQ(scene->GetJpgPlusImg()->GetImageParams().stMtPara.Emissivity, c.picture) << name;
        EXPECT_EQ(cell(params, 0, 1).toStdString(), c.shown.toStdString()) << name;
        const std::string message = refused ? "Parameter error: Emissivity" : "";
        EXPECT_EQ(params->item(0, 1)->toolTip().toStdString(), message) << name;
        // The on-screen tooltip is checked for refused values only; for accepted ones the cell's
        // own tooltip has to be empty.
        if (refused) {
            EXPECT_EQ(QToolTip::text().toStdString(), message) << name;
        }

        // Refused cases are saved as well: the file must then hold the old 800 and 0.95, not the
        // text that was typed.
        const int result = execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); });
        EXPECT_EQ(result, QDialog::Accepted) << name;
        // A fresh object reads the file, so the checks see what was written and not what the
        // dialog holds in memory.
        JpgPlusImg back;
        ASSERT_TRUE(back.Load(path, false, nullptr)) << name;
        EXPECT_FLOAT_EQ(back.GetImageParams().stMtPara.Emissivity, c.picture) << name;
        ASSERT_EQ(back.Spots().size(), 1u) << name;
        EXPECT_EQ(back.Spots().at(0).spot.EmissX1000, c.emissX1000) << name;
        ASSERT_EQ(back.Lines().size(), 1u) << name;
        EXPECT_EQ(back.Lines().at(0).line.EmissX1000, c.emissX1000) << name;
        ASSERT_EQ(back.Boxes().size(), 1u) << name;
        EXPECT_EQ(back.Boxes().at(0).box.EmissX1000, c.emissX1000) << name;
    }
}

TEST(EditorPanel, ParameterAndImageInformationRowsInTheDisplayUnits)
{
    struct Case
    {
        int tempUnit, distanceUnit;
        QString reflCaption, reflValue, distCaption, distValue;
    };
    // The stored values are the same each time, 22.5 °C and 2.5 m: 22.5 * 9 / 5 + 32 = 72.5 °F,
    // 22.5 + 273.15 = 295.65 K shown as 295.6, and 2.5 m is about 8.2 ft.
    const Case cases[] = {
        {0, 0, "Refl. Temp.(℃)", "22.5", "Distance(m)", "2.5"},
        {1, 0, "Refl. Temp.(℉)", "72.5", "Distance(m)", "2.5"},
        {2, 1, "Refl. Temp.(K)", "295.6", "Distance(ft)", "8.2"},
    };
    for (const Case &c : cases) {
        UnitScope units;
        TempUnit = c.tempUnit;
        DistanceUnit = c.distanceUnit;
        // Read from a saved file, as the operator opens it.
        QTemporaryDir dir;
        const QString path = dir.filePath("i.jpg");
        auto p = picture({}, {}, {});
        std::shared_future<bool> written;
        ASSERT_TRUE(p->Save(path, false, &written) && written.get());
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(path);
        dialog.SetFileList({path}, 0);
        const QTableWidget *params = dialog.form()->_tableWidgetParameter;
        ASSERT_EQ(params->rowCount(), 3);
        // Three rows of 22 pixels; the information table below follows the same rule with 5 * 22 =
        // 110.
        EXPECT_EQ(params->height(), 66);
        EXPECT_EQ(cell(params, 0, 0), QStringLiteral("Emissivity"));
        EXPECT_EQ(cell(params, 0, 1), QStringLiteral("0.95"));
        EXPECT_EQ(cell(params, 1, 0), c.reflCaption);
        EXPECT_EQ(cell(params, 1, 1), c.reflValue);
        EXPECT_EQ(cell(params, 2, 0), c.distCaption);
        EXPECT_EQ(cell(params, 2, 1), c.distValue);
        // Captions cannot be touched; values are editable, white on black.
        EXPECT_EQ(params->item(0, 0)->flags(), Qt::NoItemFlags);
        // Flags are a bit set, so the editable bit is tested alone and other flags may be set
        // beside it.
        EXPECT_TRUE(params->item(0, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(params->item(1, 1)->background().color(), QColor(Qt::black));

        const QTableWidget *info = dialog.form()->_tableWidgetImageInfo;
        ASSERT_EQ(info->rowCount(), 5);
        EXPECT_EQ(info->height(), 110);
        const QStringList rows = {"Camera model|3001", "Camera serial|4000000123", "Lens|3",
                                  "IR resolution|384 x 288", "Creation time|2026/12/19 10:11:12"};
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(cell(info, r, 0) + "|" + cell(info, r, 1), rows[r]) << r;
        // The casts give the list one element type, without which the range-based for could not
        // deduce it from the different widget classes.
        for (QWidget *w : {static_cast<QWidget *>(dialog.form()->_widgetTitleParameter),
                           static_cast<QWidget *>(dialog.form()->_tableWidgetImageInfo),
                           static_cast<QWidget *>(dialog.form()->_tableNotes)})
            EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();

        // A second picture: the captions are not piled up, the emissivity caption stays.
        p->SetEmissivity(0.5f);
        dialog.SetJpgPlusImg(p.get());
        EXPECT_EQ(cell(params, 0, 0), QStringLiteral("Emissivity"));
        // A loaded emissivity is shown with two decimals, hence "0.50" and not "0.5".
        EXPECT_EQ(cell(params, 0, 1), QStringLiteral("0.50"));
        EXPECT_EQ(cell(params, 1, 0), c.reflCaption);
    }
}

TEST(EditorPanel, PlainPictureHidesParametersInformationNotesAndRemark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.jpg");
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    // Written by Qt's own image writer, so the file is an ordinary JPEG without the measuring data
    // a JpgPlusImg saves.
    ASSERT_TRUE(img.save(path, "JPG"));
    WidgetEditImage dialog;
    // A radiometric picture is loaded first to bring the parameter table up. Without this the
    // checks below could pass simply because the widgets had started out hidden.
    dialog.SetJpgPlusImg(picture({}, {}, {}).get());
    ASSERT_FALSE(dialog.form()->_tableWidgetParameter->isHidden());
    dialog.SetFileModeBySuffix(path);
    dialog.SetFileList({path}, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{
             dialog.form()->_widgetTitleRemarks, dialog.form()->_textEditRemarks, dialog.form()->_widgetTitleParameter,
             dialog.form()->_tableWidgetParameter, dialog.form()->_widgetTitleImageInfo,
             dialog.form()->_tableWidgetImageInfo, dialog.form()->_tableNotes, dialog.form()->_widgetTitleNotes})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST(EditorPanel, NotesSplitJoinAddRemove)
{
    struct Case
    {
        // Labels and values alternate, with (^_^) between all of them.
        QString text;
        QStringList rows;
        // Joining need not give the input back. "A(^_^)1(^_^)B" ends in a label without a partner,
        // so B gets no row. In "A(^_^)(^_^)B(^_^)2" A is shown with an empty value but left out
        // when joined, which leaves "B(^_^)2".
        QString joined;
    };
    const Case cases[] = {
        {"A(^_^)1(^_^)B(^_^)2", {"A/1", "B/2"}, "A(^_^)1(^_^)B(^_^)2"},
        {"A(^_^)1(^_^)B", {"A/1"}, "A(^_^)1"},
        {"", {"/"}, ""},
        {"(^_^)", {"/"}, ""},
        {"A(^_^)(^_^)B(^_^)2", {"A/", "B/2"}, "B(^_^)2"},
        {"a(^_^)b", {"a/b"}, "a(^_^)b"},
        {"Ort(^_^)Halle 3 ℃ 温度(^_^)x(^_^)y", {"Ort/Halle 3 ℃ 温度", "x/y"}, "Ort(^_^)Halle 3 ℃ 温度(^_^)x(^_^)y"},
    };
    WidgetEditImage dialog;
    for (const Case &c : cases) {
        // The dialog is shared by all cases, so each call must replace the rows of the one before
        // and not add to them.
        dialog.SetInfoPairsText(c.text);
        EXPECT_EQ(notesRows(dialog), c.rows) << c.text.toStdString();
        EXPECT_EQ(dialog.form()->_tableNotes->height(), 22 * c.rows.size()) << c.text.toStdString();
        EXPECT_EQ(dialog.InfoPairsText(), c.joined) << c.text.toStdString();
    }
    // No pairs after pairs: one empty row with the placeholders.
    dialog.SetInfoPairsText("A(^_^)1(^_^)B(^_^)2");
    dialog.SetInfoPairsText("");
    ASSERT_EQ(dialog.form()->_tableNotes->rowCount(), 1);
    EXPECT_EQ(notesCell(dialog, 0, 0)->lineEdit()->placeholderText(), QStringLiteral("Label"));
    EXPECT_EQ(notesCell(dialog, 0, 1)->lineEdit()->placeholderText(), QStringLiteral("Value"));

    // The only row cannot be removed; add puts a row after the cell's own, remove takes it out.
    TableItemValueEdit *only = notesCell(dialog, 0, 1);
    // The signal is emitted directly and carries the cell itself, from which the dialog finds the
    // row meant.
    emit only->SubLine(only);
    EXPECT_EQ(dialog.form()->_tableNotes->rowCount(), 1);
    notesCell(dialog, 0, 0)->setText("first");
    only->setText("1");
    emit only->AddLine(only);
    ASSERT_EQ(dialog.form()->_tableNotes->rowCount(), 2);
    EXPECT_EQ(dialog.form()->_tableNotes->height(), 44);
    EXPECT_EQ(notesRows(dialog), (QStringList{"first/1", "/"}));
    EXPECT_EQ(notesCell(dialog, 1, 1)->lineEdit()->placeholderText(), QStringLiteral("Value"));
    // With two rows, the buttons of the upper row are locked and those of the new last row are
    // free.
    EXPECT_TRUE(notesCell(dialog, 0, 0)->buttonsLocked());
    EXPECT_FALSE(notesCell(dialog, 1, 1)->buttonsLocked());
    // A row with a label and no value is not saved.
    notesCell(dialog, 1, 0)->setText("second");
    EXPECT_EQ(dialog.InfoPairsText(), QStringLiteral("first(^_^)1"));
    notesCell(dialog, 1, 1)->setText("2");
    EXPECT_EQ(dialog.InfoPairsText(), QStringLiteral("first(^_^)1(^_^)second(^_^)2"));
    // A cell from elsewhere is no row of the table.
    TableItemValueEdit stranger;
    emit stranger.AddLine(&stranger);
    // The editor was never placed in the table, so the lookup answers -1 and its signal leaves the
    // row count at 2.
    EXPECT_EQ(dialog.NotesRowOf(&stranger), -1);
    EXPECT_EQ(dialog.form()->_tableNotes->rowCount(), 2);
    // Removing row 0 leaves the second row.
    emit only->SubLine(only);
    // Widgets released with deleteLater() are destroyed only when these events are delivered, and
    // no event loop runs in this case. The pointer only belonged to the removed row and must not
    // be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialog.form()->_tableNotes->rowCount(), 1);
    EXPECT_EQ(notesRows(dialog), (QStringList{"second/2"}));
    EXPECT_EQ(dialog.form()->_tableNotes->height(), 22);
}

TEST(EditorPanel, TabWalksTheNotesCellsAndWrapsFromTheLastToTheFirst)
{
    WidgetEditImage dialog;
    dialog.show();
    // Key presses and focus changes need an active window, so this case shows and activates the
    // dialog, unlike the others.
    QApplication::setActiveWindow(&dialog);
    dialog.SetInfoPairsText("A(^_^)1(^_^)B(^_^)2");
    // The expected order goes row by row, label before value: A, 1, B, 2. The line edits inside
    // the cells take the focus, not the cell widgets.
    QList<QLineEdit *> order;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            order << notesCell(dialog, r, c)->lineEdit();
    order.first()->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(dialog.focusWidget(), order.first());
    // Four steps for four cells: steps 1 to 3 reach indexes 1 to 3, and step 4 gives 4 % 4 = 0,
    // the wrap to the first cell.
    for (int step = 1; step <= 4; ++step) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), order[step % 4]) << "after Tab " << step;
    }
    // Tab when no notes cell has the focus does nothing.
    dialog.form()->_textEditRemarks->setFocus(Qt::OtherFocusReason);
    // Called directly, so the remark field does not get to handle a Tab key itself.
    dialog.slot_changeNoteItem();
    EXPECT_EQ(dialog.focusWidget(), dialog.form()->_textEditRemarks);
}

TEST(EditorPanel, EditedNotesAndRemarkAreSavedAndReadBackExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("n.jpg");
    {
        auto p = picture({PictureFixture::spot(0, 10, 10)}, {}, {});
        p->SetNote(QStringLiteral("old remark"));
        p->SetInfoPairs(QStringLiteral("Site(^_^)North"));
        std::shared_future<bool> written;
        ASSERT_TRUE(p->Save(path, false, &written) && written.get());
    }
    // Umlauts, a line break, a symbol and Chinese characters in one text, so a loss in encoding or
    // a change of the line end would show.
    const QString remark = QStringLiteral("Lager 3 läuft warm\nzweite Zeile ℃ 轴承");
    {
        WidgetEditImage dialog;
        dialog.SetFileModeBySuffix(path);
        dialog.SetFileList({path}, 0);
        EXPECT_EQ(dialog.form()->_textEditRemarks->toPlainText(), QStringLiteral("old remark"));
        EXPECT_EQ(notesRows(dialog), (QStringList{"Site/North"}));
        dialog.form()->_textEditRemarks->setPlainText(remark);
        notesCell(dialog, 0, 1)->setText(QStringLiteral("Nordhalle"));
        TableItemValueEdit *v = notesCell(dialog, 0, 1);
        emit v->AddLine(v);
        notesCell(dialog, 1, 0)->setText(QStringLiteral("Pump"));
        // Looks much like the separator but is not equal to it, so it must survive as part of the
        // value and not split the pair.
        notesCell(dialog, 1, 1)->setText(QStringLiteral("P-7 (^ v ^)"));
        // The row goes in directly after that of v, which is row 0, so the Pump row moves from 1
        // to 2. It was filled in before this for that reason.
        emit v->AddLine(v); // an empty row in between is not saved
        const int result = execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); });
        EXPECT_EQ(result, QDialog::Accepted);
    }
    JpgPlusImg back;
    // Loaded right after exec() returned, so this also requires the file to be completely written
    // by the time the dialog is accepted.
    ASSERT_TRUE(back.Load(path, false, nullptr));
    EXPECT_EQ(back.GetNote(), remark);
    // The empty middle row leaves no trace, not even a doubled separator, which would read as an
    // empty label or value.
    EXPECT_EQ(back.GetInfoPairs(), QStringLiteral("Site(^_^)Nordhalle(^_^)Pump(^_^)P-7 (^ v ^)"));
    // Reopened, the editor shows them again.
    WidgetEditImage again;
    again.SetFileModeBySuffix(path);
    again.SetFileList({path}, 0);
    EXPECT_EQ(again.RemarkText(), remark);
    // Two rows come back, not three: the empty row is gone for good after saving.
    EXPECT_EQ(notesRows(again), (QStringList{"Site/Nordhalle", "Pump/P-7 (^ v ^)"}));
}

} // namespace
