// "setup.json" and the face-box setup dialog: what the first exit writes (checked with jq),
// how partial and damaged files load, and the dialog offscreen.
#include "DialogSetup.h"
#include "FaceBoxSettings.h"

#include "LogCapture.h"
#include "TempAppDir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

struct Values
{
    int top, bottom, left, right;
    bool ir, day;
    bool operator==(const Values &o) const
    {
        return top == o.top && bottom == o.bottom && left == o.left && right == o.right && ir == o.ir && day == o.day;
    }
};

void PrintTo(const Values &v, std::ostream *os)
{
    *os << "{" << v.top << ", " << v.bottom << ", " << v.left << ", " << v.right << ", " << v.ir << ", " << v.day << "}";
}

Values current()
{
    return {FaceBoxSettings::top, FaceBoxSettings::bottom, FaceBoxSettings::left, FaceBoxSettings::right,
            FaceBoxSettings::irDrawByClient, FaceBoxSettings::dayDrawByClient};
}

void set(const Values &v)
{
    FaceBoxSettings::top = v.top;
    FaceBoxSettings::bottom = v.bottom;
    FaceBoxSettings::left = v.left;
    FaceBoxSettings::right = v.right;
    FaceBoxSettings::irDrawByClient = v.ir;
    FaceBoxSettings::dayDrawByClient = v.day;
}

const Values kDefaults{0, 0, 0, 0, true, false};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray jqCompactSorted(const QString &path)
{
    QProcess jq;
    jq.start("jq", {"-cS", ".", path});
    if (!jq.waitForFinished(30000) || jq.exitCode() != 0)
        return "jq failed: " + jq.readAllStandardError();
    return jq.readAllStandardOutput().trimmed();
}

class SetupJson : public ::testing::Test
{
protected:
    void SetUp() override { FaceBoxSettings::resetToDefaults(); }
    void TearDown() override { FaceBoxSettings::resetToDefaults(); }
    QString path() const { return appDir.file("setup.json"); }
    TempAppDir appDir;
};

TEST_F(SetupJson, FirstExitWritesTheSixKeysCompactAndSorted)
{
    loadSetupJson();
    EXPECT_EQ(current(), kDefaults);
    EXPECT_FALSE(QFile::exists(path()));
    saveSetupJson();
    const QByteArray text = readFile(path());
    EXPECT_EQ(text, QByteArray("{\"_checkBoxDayDrawByClient\":false,\"_checkBoxIrDrawByClient\":true,"
                               "\"_spinBoxThermalFaceBottom\":0,\"_spinBoxThermalFaceLeft\":0,"
                               "\"_spinBoxThermalFaceRight\":0,\"_spinBoxThermalFaceTop\":0}"));
    EXPECT_EQ(jqCompactSorted(path()), text);

    set({1, -2, 150, -100, false, true});
    saveSetupJson();
    EXPECT_EQ(jqCompactSorted(path()), readFile(path()));
    FaceBoxSettings::resetToDefaults();
    loadSetupJson();
    EXPECT_EQ(current(), (Values{1, -2, 150, -100, false, true}));
}

TEST_F(SetupJson, FilesLoadKeyByKey)
{
    const Values start{3, 4, 5, 6, false, true};
    struct Row
    {
        const char *name;
        QByteArray text;
        Values expected;
    };
    const std::vector<Row> rows = {
        {"only left", "{\"_spinBoxThermalFaceLeft\":5}", {3, 4, 5, 6, false, true}},
        {"all six",
         "{\"_spinBoxThermalFaceTop\":-1,\"_spinBoxThermalFaceBottom\":2,\"_spinBoxThermalFaceLeft\":-3,"
         "\"_spinBoxThermalFaceRight\":4,\"_checkBoxIrDrawByClient\":true,\"_checkBoxDayDrawByClient\":false}",
         {-1, 2, -3, 4, true, false}},
        {"offset of 150 kept", "{\"_spinBoxThermalFaceTop\":150}", {150, 4, 5, 6, false, true}},
        {"fraction and string", "{\"_spinBoxThermalFaceTop\":2.5,\"_spinBoxThermalFaceLeft\":\"9\"}", start},
        {"boolean for an offset", "{\"_spinBoxThermalFaceRight\":true}", start},
        {"numbers for switches", "{\"_checkBoxIrDrawByClient\":1,\"_checkBoxDayDrawByClient\":0}", start},
        {"null values", "{\"_spinBoxThermalFaceTop\":null,\"_checkBoxIrDrawByClient\":null}", start},
        {"beyond 32 bits", "{\"_spinBoxThermalFaceTop\":1e12}", start},
        {"truncated object", "{\"_spinBoxThermalFaceLeft\":5", start},
        {"not an object", "[{\"_spinBoxThermalFaceLeft\":5}]", start},
        {"empty file", "", start},
        {"text after a NUL", QByteArray("{\"_spinBoxThermalFaceBottom\":8}\0garbage{", 41), {3, 8, 5, 6, false, true}},
        {"NUL inside the object", QByteArray("{\"_spinBoxThermalFaceBottom\":8\0}", 33), start},
        {"other keys ignored", "{\"x\":1,\"_checkBoxIrDrawByClient\":true}", {3, 4, 5, 6, true, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        set(start);
        writeFile(path(), row.text);
        loadSetupJson();
        EXPECT_EQ(current(), row.expected);
        // The next write holds exactly the six keys with the values in force.
        saveSetupJson();
        FaceBoxSettings::resetToDefaults();
        loadSetupJson();
        EXPECT_EQ(current(), row.expected);
        EXPECT_FALSE(readFile(path()).contains("\"x\""));
    }
}

TEST_F(SetupJson, AFileThatCannotBeWrittenKeepsTheValuesInForce)
{
    ASSERT_TRUE(QDir(appDir.path()).mkdir("setup.json")); // a folder where the file should be
    LogCapture log;
    set({1, 2, 3, 4, true, true});
    saveSetupJson();
    EXPECT_TRUE(log.contains("Reruvere-VID: setup.json not written:"));
    EXPECT_EQ(current(), (Values{1, 2, 3, 4, true, true}));
    loadSetupJson(); // a folder reads as no file
    EXPECT_EQ(current(), (Values{1, 2, 3, 4, true, true}));
}

TEST_F(SetupJson, DialogEditsTakeEffectAtOnceAndSaveWrites)
{
    set({150, -7, 0, 0, false, true});
    {
        DialogSetup dialog;
        // Opening writes nothing: the settings keep 150 although the box shows 100.
        auto *top = dialog.findChild<QSpinBox *>("_spinBoxThermalFaceTop");
        auto *left = dialog.findChild<QSpinBox *>("_spinBoxThermalFaceLeft");
        auto *bottom = dialog.findChild<QSpinBox *>("_spinBoxThermalFaceBottom");
        auto *ir = dialog.findChild<QCheckBox *>("_checkBoxIrDrawByClient");
        auto *day = dialog.findChild<QCheckBox *>("_checkBoxDayDrawByClient");
        ASSERT_TRUE(top && left && bottom && ir && day);
        EXPECT_EQ(top->value(), 100);
        EXPECT_EQ(bottom->value(), -7);
        EXPECT_EQ(current(), (Values{150, -7, 0, 0, false, true}));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_FALSE(ir->isChecked());
        EXPECT_TRUE(day->isChecked());
        EXPECT_FALSE(ir->isEnabled());
        EXPECT_FALSE(day->isEnabled());
        EXPECT_EQ(dialog.size(), QSize(580, 439));
        EXPECT_EQ(dialog.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                  Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

        // A change is in force at once; Cancel keeps it and writes nothing.
        dialog.show();
        left->setValue(12);
        EXPECT_EQ(FaceBoxSettings::left, 12);
        dialog.findChild<QPushButton *>("_btnCancel")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(FaceBoxSettings::left, 12);
        EXPECT_FALSE(QFile::exists(path()));
    }
    {
        DialogSetup dialog;
        dialog.show();
        dialog.findChild<QSpinBox *>("_spinBoxThermalFaceRight")->setValue(-30);
        dialog.findChild<QPushButton *>("_btnSave")->click();
        EXPECT_FALSE(dialog.isVisible());
        FaceBoxSettings::resetToDefaults();
        loadSetupJson();
        EXPECT_EQ(current(), (Values{150, -7, 12, -30, false, true}));
    }
    {
        DialogSetup dialog;
        dialog.show();
        dialog.findChild<QPushButton *>("_btnClose")->click();
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
