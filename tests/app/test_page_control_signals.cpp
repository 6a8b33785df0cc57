// The page adapters hand the hub the real controllers' signals: each handler runs once per
// signal, with the signal's value, and no longer once its context object is gone; device
// management's adapter hands its controller the hub's registry.
#include "DeviceManagementPageControl.h"
#include "DeviceRegistry.h"
#include "LibraryFilesPageControl.h"
#include "LiveViewPageControl.h"
#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"
#include "WidgetLibraryFiles.h"
#include "WidgetOnlinePreview.h"
#include "WLF_Control.h"
#include "WOP_control.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Row
{
    const char *name;
    // Registers a handler that appends to `got`, with `context` as its receiver.
    std::function<void(QObject *context, QStringList &got)> subscribe;
    std::function<void()> emitSignal;
    QStringList expected;
};

class PageControlSignalsTest : public ::testing::Test
{
protected:
    WDM_Control wdm;
    WLF_Control wlf;
    WOP_control wop;
    DeviceManagementPageControl devices{&wdm};
    LibraryFilesPageControl library{&wlf};
    LiveViewPageControl live{&wop};
};

TEST_F(PageControlSignalsTest, EverySignalReachesItsHandlerWhileTheContextLives)
{
    const std::vector<Row> rows = {
        {"device search found",
         [&](QObject *c, QStringList &got) {
             devices.onFindQjDevice(c, [&got](bool on) { got << (on ? "find on" : "find off"); });
         },
         [&] {
             emit wdm.signal_FindQjDevice(true);
             emit wdm.signal_FindQjDevice(false);
         },
         {"find on", "find off"}},
        {"open report",
         [&](QObject *c, QStringList &got) {
             library.onOpenReport(c, [&got](const QString &file) { got << "open " + file; });
         },
         [&] { emit wlf.signalOpenReport(QStringLiteral("/tmp/week.rep")); }, {"open /tmp/week.rep"}},
        {"create report",
         [&](QObject *c, QStringList &got) { library.onCreateReport(c, [&got] { got << "create"; }); },
         [&] { emit wlf.signalCreateReport(); }, {"create"}},
        {"lock requested",
         [&](QObject *c, QStringList &got) { live.onLockRequested(c, [&got] { got << "lock"; }); },
         [&] { emit wop.SignalbtnLock(); }, {"lock"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QStringList got;
        auto context = std::make_unique<QObject>();
        row.subscribe(context.get(), got);
        row.emitSignal();
        EXPECT_EQ(got, row.expected);
        context.reset();
        row.emitSignal();
        EXPECT_EQ(got, row.expected) << "a handler ran after its context was deleted";
    }
}

// Device management edits the registry the hub hands it, and falls back to its own once that
// one is gone.
TEST_F(PageControlSignalsTest, DeviceManagementEditsTheRegistryItIsHanded)
{
    DeviceRegistry *own = wdm.registry();
    {
        DeviceRegistry program;
        devices.useRegistry(&program);
        EXPECT_EQ(wdm.registry(), &program);
        auto d = PtrDeviceData::create();
        d->ip = QStringLiteral("192.0.2.5");
        program.add(d);
        EXPECT_EQ(wdm.managedDevices().keys(), QStringList{"192.0.2.5"});
        wdm.ModifyDeviceRawFrame(QStringLiteral("192.0.2.5"), 1);
        EXPECT_TRUE(program.device(QStringLiteral("192.0.2.5"))->dataLinksOverTcp);
    }
    EXPECT_EQ(wdm.registry(), own);
    EXPECT_TRUE(wdm.managedDevices().isEmpty());
}

} // namespace
