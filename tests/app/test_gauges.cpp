// Title-bar gauges read from fixture /proc and /sys trees.
#include "QSpecialLabel.h"
#include "SystemInfo.h"
#include "SystemTreeFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using Fixture = SystemTreeFixture;

QString bandPicture(int kind, int band)
{
    return QSpecialLabel::bandStyle(kind, band);
}
}

// The processor rows show steps of ten points from 50 up: 50 gives band 1, 80 and 89 give 4, 90
// gives 5. Memory stays in band 0 up to 79, then moves in steps of four: 80 and 83 give 1, 84
// gives 2, 96 gives 5. A percentage outside 0 to 100 answers -1.
TEST(Gauges, BandTablesPerKind)
{
    struct Case { int kind; int percent; int band; };
    const Case cases[] = {
        {QSpecialLabel::Memory, 0, 0},   {QSpecialLabel::Memory, 79, 0},  {QSpecialLabel::Memory, 80, 1},
        {QSpecialLabel::Memory, 83, 1},  {QSpecialLabel::Memory, 84, 2},  {QSpecialLabel::Memory, 91, 3},
        {QSpecialLabel::Memory, 95, 4},  {QSpecialLabel::Memory, 96, 5},  {QSpecialLabel::Memory, 100, 5},
        {QSpecialLabel::Processor, 49, 0}, {QSpecialLabel::Processor, 50, 1}, {QSpecialLabel::Processor, 80, 4},
        {QSpecialLabel::Processor, 89, 4}, {QSpecialLabel::Processor, 90, 5}, {QSpecialLabel::Processor, 100, 5},
        {QSpecialLabel::Network, 69, 2}, {QSpecialLabel::Processor, 101, -1}, {QSpecialLabel::Memory, -1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QSpecialLabel::bandFor(c.kind, c.percent), c.band) << c.kind << " " << c.percent;
    // One style sheet is spelled out in full, because later tests compare with bandStyle itself or
    // look for a file name only.
    EXPECT_EQ(QSpecialLabel::bandStyle(QSpecialLabel::Processor, 0),
              QStringLiteral("QLabel{border-image:url(:/Image/res/顶级导航条/CPU P0_P50.png)}"));
}

TEST(Gauges, MemoryEightyShowsTheSecondRamPicture)
{
    Fixture fx;
    fx.memory(1000, 200); // 80 % in use
    QSpecialLabel label;
    label.setGaugeKind(QSpecialLabel::Memory);
    // Choosing the kind already puts up the band 0 picture, before anything has been read.
    EXPECT_EQ(label.styleSheet(), bandPicture(QSpecialLabel::Memory, 0));
    label.updateMyToolTip();
    // The file names carry the processor's ranges for every kind: memory at 80 % is band 1, whose
    // picture is named P50_P60.
    EXPECT_TRUE(label.styleSheet().contains("RAM P50_P60.png")) << label.styleSheet().toStdString();
    EXPECT_EQ(label.toolTip(), QStringLiteral("Memory utilization 80%"));
}

TEST(Gauges, ProcessorEightyThenAnImpossibleReadingChangesNothing)
{
    Fixture fx;
    fx.cpu(0, 0, 0);
    QSpecialLabel label;
    label.setGaugeKind(QSpecialLabel::Processor);
    label.updateMyToolTip(); // a zero interval: load 0 keeps band 0
    // The load comes from the growth of the counters since the previous update: 500 + 300 busy
    // against 200 idle is 800 of 1000, so 80 % and band 4.
    fx.cpu(500, 300, 200); // 800 busy of 1000
    label.updateMyToolTip();
    EXPECT_TRUE(label.styleSheet().contains("CPU P80_P90.png")) << label.styleSheet().toStdString();
    EXPECT_EQ(label.toolTip(), QStringLiteral("CPU utilization 80%"));

    // A memory reading above 100 (a broken status) leaves picture and tool tip.
    fx.memory(1000, 2000);
    QSpecialLabel memory;
    memory.setGaugeKind(QSpecialLabel::Memory);
    memory.updateMyToolTip();
    EXPECT_EQ(memory.styleSheet(), bandPicture(QSpecialLabel::Memory, 0));
    EXPECT_TRUE(memory.toolTip().isEmpty());
}

TEST(Gauges, NetworkAlternatesSampleAndShowAndIgnoresZero)
{
    Fixture fx;
    fx.iface("lo", 772, "unknown", "0x9", "", 0);
    fx.iface("wlan0", 1, "down", "0x1003", "100", 0);     // not operational
    fx.iface("eth0", 1, "up", "0x1003", "100", 1000);     // 100 Mbit/s
    QSpecialLabel label;
    label.setGaugeKind(QSpecialLabel::Network);
    // Kept to show that a sampling tick leaves the picture alone.
    const QString start = label.styleSheet();
    label.updateMyToolTip(); // stores the sample
    EXPECT_EQ(label.styleSheet(), start);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // 9.5 MB in a second of a 100 Mbit/s link: 76 %.
    fx.iface("eth0", 1, "up", "0x1003", "100", 1000 + 9500000);
    // The test does not wait, so the growth is taken as one second's traffic: 9,500,000 bytes * 8
    // = 76,000,000 bits of 100,000,000.
    label.updateMyToolTip();
    EXPECT_EQ(label.toolTip(), QStringLiteral("Network utilization 76%"));
    EXPECT_TRUE(label.styleSheet().contains("网络 P70_P80.png"));

    // Two ticks without traffic: a sample, then a reading of 0, which changes nothing.
    label.updateMyToolTip();
    label.updateMyToolTip();
    EXPECT_EQ(label.toolTip(), QStringLiteral("Network utilization 76%"));

    // More than the link speed: the tool tip says so, the picture stays.
    label.updateMyToolTip(); // sample
    // The counter is a running total, so the new bytes are added to the old value. They must
    // arrive after the sampling tick, or they would be part of the baseline: 20,000,000 * 8 bits
    // give 160 %.
    fx.iface("eth0", 1, "up", "0x1003", "100", 1000 + 9500000 + 20000000);
    label.updateMyToolTip();
    EXPECT_EQ(label.toolTip(), QStringLiteral("Network utilization 160%"));
    EXPECT_TRUE(label.styleSheet().contains("网络 P70_P80.png"));
}

TEST(Gauges, AGaugeWithoutKindStaysBlank)
{
    Fixture fx;
    // 99 % in use would be the top memory band, so a blank label proves that no kind is assumed.
    fx.memory(1000, 10);
    QSpecialLabel label;
    label.updateMyToolTip();
    EXPECT_TRUE(label.styleSheet().isEmpty());
    EXPECT_TRUE(label.toolTip().isEmpty());
    EXPECT_TRUE(label.timer()->isActive());
    EXPECT_EQ(label.timer()->interval(), 1000);
}


TEST(Gauges, EveryBandPictureIsThere)
{
    QSpecialLabel label; // registers the pictures
    for (int kind : {QSpecialLabel::Network, QSpecialLabel::Processor, QSpecialLabel::Memory})
        for (int band = 0; band < 6; ++band) {
            const QString style = QSpecialLabel::bandStyle(kind, band);
            // Cuts out the text between "url(" and the next ")", a resource path that QFile can
            // look up.
            const QString path = style.section("url(", 1).section(")", 0, 0);
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
}
