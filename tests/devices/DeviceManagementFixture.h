// A device-management page with its controller, online records as a search leaves them, and
// helpers to select rows, answer the login dialog and collect tips.
#pragma once

#include "DialogTip.h"
#include "SerialJobQueue.h"
#include "TipDialogRef.h"
#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"
#include "WidgetOnlinePreview_DeviceConfig.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStringList>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

class DeviceManagementFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        tips.clear();
        page = std::make_unique<WidgetDeviceManagement>();
        control = page->wdmControl();
        // Every change of the managed list the page makes, as the pages following the
        // registry hear it.
        emits = std::make_unique<QSignalSpy>(control->registry(), &DeviceRegistry::devicesChanged);
        tip = std::make_unique<DialogTip>();
        setTipDialog(tip.get());
        QObject::connect(tip.get(), &DialogTip::signalShowTip, [this](const QString &text) { tips << text; });
    }
    void TearDown() override
    {
        setTipDialog(nullptr);
        page.reset();
        // As the program does at its end: the ONVIF workers of the records that went have
        // ended before the next test, or the process's end, goes on.
        EXPECT_TRUE(SerialJobQueue::waitForDetached(60000)) << "an ONVIF worker still ran after 60 s";
    }

    // An online record as the ONVIF search leaves it (no RTSP or ONVIF port of its own) or,
    // with ports, as the LAN search does.
    static PtrDeviceData online(const QString &ip, int onvifPort = -1, int rtspPort = -1, const QString &service = {})
    {
        auto d = PtrDeviceData::create();
        d->ip = ip;
        d->deviceServiceAddr = service.isEmpty() ? QStringLiteral("http://%1:8080/onvif/device_service").arg(ip) : service;
        d->onvifPort = onvifPort;
        d->rtspPort = rtspPort;
        d->deviceName = "Found " + ip;
        d->macText = "02-00-C0-00-02-07";
        return d;
    }
    void setOnline(const QList<PtrDeviceData> &records)
    {
        QMap<QString, PtrDeviceData> map;
        for (const PtrDeviceData &r : records)
            map.insert(r->ip, r);
        control->setOnlineDevices(map);
        control->refreshOnlineTable();
    }
    // Managed devices already there, as "config" leaves them (copies: the test keeps its own).
    void manage(const QList<PtrDeviceData> &records)
    {
        QList<PtrDeviceData> copies;
        for (const PtrDeviceData &r : records)
            copies << PtrDeviceData::create(*r);
        control->registry()->replaceAll(copies);
        emits->clear();
    }
    // Waits for a search or an adding the test started to end (it may have ended already).
    static bool ended(QSignalSpy &spy, int ms = 60000) { return spy.count() > 0 || spy.wait(ms); }
    // Runs one search or adding and waits for its end signal.
    template <typename Start>
    static bool runToEnd(WDM_Control *control, void (WDM_Control::*end)(), Start start, int ms = 60000)
    {
        QSignalSpy spy(control, end);
        start();
        return ended(spy, ms);
    }
    QTableWidget *table(const char *name) const { return page->findChild<QTableWidget *>(name); }
    QTableWidget *onlineTable() const { return table("_tableWidgetOnlineDeviceList"); }
    QTableWidget *managedTable() const { return table("_tableWidgetManagedDeviceList"); }
    static void selectRows(QTableWidget *t, const QList<int> &rows)
    {
        t->clearSelection();
        for (int row : rows)
            t->selectionModel()->select(t->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Fills and accepts the login dialog the last operation opened.
    void acceptLogin(int protocol, const QString &user = {}, const QString &password = {}, const QString &name = {})
    {
        auto *dialog = qobject_cast<WidgetOnlinePreview_DeviceConfig *>(control->openDialog());
        ASSERT_NE(dialog, nullptr);
        if (auto *box = dialog->findChild<QComboBox *>("_comboBoxProtocol"))
            box->setCurrentIndex(protocol);
        if (!user.isNull())
            dialog->setUserName(user);
        if (!password.isNull())
            dialog->setPassWord(password);
        if (!name.isNull())
            dialog->setDeviceName(name);
        dialog->on__btnSave_clicked();
    }

    std::unique_ptr<WidgetDeviceManagement> page;
    WDM_Control *control = nullptr;
    std::unique_ptr<QSignalSpy> emits;
    std::unique_ptr<DialogTip> tip;
    QStringList tips;
};
