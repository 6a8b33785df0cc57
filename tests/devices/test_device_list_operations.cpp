// The managed-list operations of the device-management page, offscreen: adding (Fixed,
// Ctrl+1, by hand), editing, deleting and the per-row choices, all in the registry of
// managed devices.
#include "DeviceManagementFixture.h"
#include "DialogAddDeviceByManual.h"

#include <QLineEdit>

#include <functional>

namespace {

// Borrows from the record: the reference holds only as long as the device keeps that channel, and
// i must be below channels.size().
const DeviceChannel &channel(const PtrDeviceData &d, int i) { return *d->channels.at(i); }

} // namespace

class DeviceListOperations : public DeviceManagementFixture
{
};

// Each row acts on a fresh page, lets queued events run, then compares the number of signals and
// the outcome. The ASSERT macros inside a row's lambdas return from that lambda only, so a failed
// act is still followed by its check and by TearDown.
TEST_F(DeviceListOperations, Table)
{
    struct Case
    {
        const char *what;
        std::function<void(DeviceListOperations &)> act;
        // Exact number of signals expected from act. The records that manage() puts in beforehand
        // are not counted, as the rows that call it and expect 0 show.
        int emits;
        std::function<void(DeviceListOperations &)> check;
    };
    // Set by the last row's act and compared in its check; it lives outside the table so that both
    // lambdas can capture it by reference.
    PtrDeviceData held;
    auto two = [](DeviceListOperations &f) {
        // Here .5 is given no ports of its own while .6 carries ONVIF 8000 and RTSP 8554, so the
        // first two rows can tell a derived port from a kept one.
        f.setOnline({online("192.0.2.5"), online("192.0.2.6", 8000, 8554)});
    };
    const Case cases[] = {
        {"Fixed adds a found ONVIF camera with its address's ONVIF port and RTSP 554",
         [&](DeviceListOperations &f) {
             two(f);
             selectRows(f.onlineTable(), {0});
             f.control->addOnlineDevice2Manage();
             // The add only opens the login dialog; the device is stored once that is accepted,
             // here with a user and password that differ from the defaults.
             f.acceptLogin(1, "op", "pw");
         },
         1,
         [](DeviceListOperations &f) {
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.5");
             ASSERT_TRUE(d);
             EXPECT_EQ(d->deviceName, "Camera");
             EXPECT_EQ(d->userName, "op");
             EXPECT_EQ(d->password, "pw");
             EXPECT_EQ(d->onvifPort, 8080);
             EXPECT_EQ(d->rtspPort, 554);
             EXPECT_EQ(d->mediaServiceAddr, "http://192.0.2.5:8080/onvif/media");
             EXPECT_EQ(d->ptzServiceAddr, "http://192.0.2.5:8080/onvif/ptz");
             EXPECT_EQ(d->imagingServiceAddr, "http://192.0.2.5:8080/onvif/image");
             ASSERT_EQ(d->channels.size(), 2);
             EXPECT_EQ(channel(d, 0).streamUrl, "rtsp://192.0.2.5:554/mainstream");
             EXPECT_EQ(channel(d, 0).secondText, "ProfileA01");
             EXPECT_EQ(channel(d, 1).streamUrl, "rtsp://192.0.2.5:554/substream");
             EXPECT_EQ(channel(d, 1).secondText, "ProfileA02");
             EXPECT_EQ(channel(d, 1).thirdText, "VideoSource");
             EXPECT_EQ(f.managedTable()->rowCount(), 1);
             EXPECT_EQ(f.onlineTable()->item(0, 1)->text(), "Yes");
             // The managed list must hold an object of its own: a shared one would let an edit
             // there alter the online row's record too.
             EXPECT_NE(d.data(), f.control->onlineDevices().value("192.0.2.5").data());
         }},
        {"Fixed keeps the LAN search's own ports",
         [&](DeviceListOperations &f) {
             two(f);
             selectRows(f.onlineTable(), {1});
             f.control->addOnlineDevice2Manage();
             f.acceptLogin(1);
         },
         1,
         [](DeviceListOperations &f) {
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.6");
             ASSERT_TRUE(d);
             EXPECT_EQ(channel(d, 0).streamUrl, "rtsp://192.0.2.6:8554/mainstream");
             EXPECT_EQ(d->mediaServiceAddr, "http://192.0.2.6:8000/onvif/media");
         }},
        {"login dialog cancelled adds nothing",
         [&](DeviceListOperations &f) {
             two(f);
             selectRows(f.onlineTable(), {0});
             f.control->addOnlineDevice2Manage();
             qobject_cast<QDialog *>(f.control->openDialog())->reject();
         },
         0, [](DeviceListOperations &f) { EXPECT_TRUE(f.control->managedDevices().isEmpty()); }},
        {"no online row selected opens nothing",
         [&](DeviceListOperations &f) {
             two(f);
             f.control->addOnlineDevice2Manage();
         },
         0, [](DeviceListOperations &f) { EXPECT_EQ(f.control->openDialog(), nullptr); }},
        {"Ctrl+1 adds both selected rows with the default login",
         [&](DeviceListOperations &f) {
             two(f);
             // Needed because the same call on a page that is not shown is ignored, as the next
             // row checks.
             f.page->show();
             selectRows(f.onlineTable(), {0, 1});
             f.control->addSelectedOnlineDevices();
         },
         1,
         [](DeviceListOperations &f) {
             ASSERT_EQ(f.control->managedDevices().size(), 2);
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.5");
             EXPECT_EQ(d->userName, "admin");
             EXPECT_EQ(d->password, DialogAddDeviceByManual::DefaultPassWord());
             EXPECT_EQ(channel(d, 0).displayName, "Channel0");
             EXPECT_EQ(channel(d, 1).displayName, "Channel1");
             EXPECT_EQ(channel(d, 0).streamUrl, "rtsp://192.0.2.5:554/mainstream");
             ASSERT_TRUE(d->onvif);
             EXPECT_STREQ(d->onvif->get()->deviceServerAddr, "http://192.0.2.5:8080/onvif/device_service");
             // The managed record gets its own ONVIF handle as well, so the two lists do not share
             // one through a copied pointer.
             EXPECT_NE(d->onvif, f.control->onlineDevices().value("192.0.2.5")->onvif);
         }},
        {"Ctrl+1 on a hidden page does nothing",
         [&](DeviceListOperations &f) {
             two(f);
             selectRows(f.onlineTable(), {0});
             f.control->addSelectedOnlineDevices();
         },
         0, [](DeviceListOperations &f) { EXPECT_TRUE(f.control->managedDevices().isEmpty()); }},
        {"by hand",
         [&](DeviceListOperations &f) {
             f.control->AddManagedDeviceByManual();
             auto *d = qobject_cast<DialogAddDeviceByManual *>(f.control->openDialog());
             ASSERT_NE(d, nullptr);
             // Only the address, the ONVIF port and the raw-frame choice are entered; command port
             // 4321, RTSP 554 and the model name checked below come without any input here.
             d->findChild<QLineEdit *>("_lineEditIpAddr")->setText("192.0.2.9");
             d->findChild<QLineEdit *>("_lineEditOnvifPort")->setText("8081");
             d->findChild<QComboBox *>("_comboBoxRawFrame")->setCurrentIndex(1);
             d->on__btnOk_clicked();
         },
         1,
         [](DeviceListOperations &f) {
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.9");
             ASSERT_TRUE(d);
             EXPECT_EQ(d->deviceServiceAddr, "http://192.0.2.9:8081/onvif/device_service");
             // The path built for a device added by hand ends in "Media" with a capital, unlike
             // the found cameras' "media", and QString comparison is case-sensitive.
             EXPECT_EQ(d->mediaServiceAddr, "http://192.0.2.9:8081/onvif/Media");
             EXPECT_EQ(d->commandPort(), 4321);
             EXPECT_EQ(d->rtspPort, 554);
             EXPECT_TRUE(d->dataLinksOverTcp);
             EXPECT_EQ(d->modelName, "Camera");
             EXPECT_EQ(channel(d, 0).streamUrl, "rtsp://192.0.2.9:554/mainstream");
             EXPECT_EQ(channel(d, 1).streamUrl, "rtsp://192.0.2.9:554/substream");
         }},
        {"by hand, an address already managed",
         [&](DeviceListOperations &f) {
             f.manage({online("192.168.1.63", 1, 1)});
             f.control->AddManagedDeviceByManual();
             qobject_cast<DialogAddDeviceByManual *>(f.control->openDialog())->on__btnOk_clicked();
         },
         0, [](DeviceListOperations &f) { EXPECT_EQ(f.control->managedDevices().size(), 1); }},
        {"edit one row: name, user and password, never the address",
         [&](DeviceListOperations &f) {
             f.manage({online("192.0.2.5", 1, 1)});
             f.control->refreshManagedTable();
             selectRows(f.managedTable(), {0});
             f.control->EditManagedDevice();
             auto *dialog = qobject_cast<WidgetOnlinePreview_DeviceConfig *>(f.control->openDialog());
             ASSERT_NE(dialog, nullptr);
             // The address typed here must be dropped: the registry is looked up by address, and
             // the check still expects the device under 192.0.2.5.
             dialog->setDeviceAddr("192.0.2.99");
             f.acceptLogin(0, "u2", "p2", "Gate");
         },
         1,
         [](DeviceListOperations &f) {
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.5");
             ASSERT_TRUE(d);
             EXPECT_EQ(d->deviceName, "Gate");
             EXPECT_EQ(d->userName, "u2");
             EXPECT_EQ(d->password, "p2");
             EXPECT_EQ(d->ip, "192.0.2.5");
             EXPECT_EQ(f.managedTable()->item(0, 1)->text(), "Gate");
         }},
        {"edit with two rows selected does nothing",
         [&](DeviceListOperations &f) {
             f.manage({online("192.0.2.5", 1, 1), online("192.0.2.6", 1, 1)});
             f.control->refreshManagedTable();
             selectRows(f.managedTable(), {0, 1});
             f.control->EditManagedDevice();
         },
         0, [](DeviceListOperations &f) { EXPECT_EQ(f.control->openDialog(), nullptr); }},
        {"deleting two rows emits once",
         [&](DeviceListOperations &f) {
             f.manage({online("192.0.2.5", 1, 1), online("192.0.2.6", 1, 1), online("192.0.2.7", 1, 1)});
             f.control->refreshManagedTable();
             // Rows 0 and 2 are .5 and .7, so only .6 is left. A deletion that went by row number
             // while rows vanish would miss .7, which moves up to row 1 once .5 is gone.
             selectRows(f.managedTable(), {0, 2});
             f.control->DeleteManagedDevice();
         },
         1,
         [](DeviceListOperations &f) {
             EXPECT_EQ(f.control->managedDevices().keys(), QStringList{"192.0.2.6"});
             EXPECT_EQ(f.managedTable()->rowCount(), 1);
         }},
        {"stream mode Default stores 1; stream type 1 of a one-channel device and raw 2 are refused",
         [&](DeviceListOperations &f) {
             PtrDeviceData d = online("192.0.2.5", 1, 1);
             d->channels << PtrDeviceChannel::create();
             // Starts away from 1, so the stored 1 can only come from the call with 0 below.
             d->setStreamMode(2);
             f.manage({d});
             // Two of these five calls count: mode 0 is stored as 1, and raw frame 1 is accepted.
             // Stream type 1 has no second channel to select, raw frame 2 is refused, and the
             // unknown address .200 changes nothing and gives no tip.
             f.control->ModifyIpConnect("192.0.2.5", 0);
             f.control->ModifyDeviceStreamType("192.0.2.5", 1);
             f.control->ModifyDeviceRawFrame("192.0.2.5", 2);
             f.control->ModifyDeviceRawFrame("192.0.2.5", 1);
             f.control->ModifyIpConnect("192.0.2.200", 2);
         },
         2,
         [](DeviceListOperations &f) {
             const PtrDeviceData d = f.control->managedDevices().value("192.0.2.5");
             EXPECT_EQ(d->streamMode(), 1);
             EXPECT_EQ(d->selectedChannel(), 0);
             EXPECT_TRUE(d->dataLinksOverTcp);
             EXPECT_EQ(f.tips, (QStringList{"Error Stream Type", "Error raw type"}));
             f.control->refreshManagedTable();
             auto *mode = qobject_cast<QComboBox *>(f.managedTable()->cellWidget(0, 3));
             ASSERT_NE(mode, nullptr);
             EXPECT_EQ(mode->currentText(), "UDP-V2");
         }},
        {"the table follows a batch of changes made elsewhere",
         [&](DeviceListOperations &f) {
             f.manage({online("192.0.2.7", 1, 1)});
             // Holds the signal back until the lambda returns and batch is destroyed, so one
             // removal and two additions give a single emit. Adding .6 before .5 shows that the
             // rows are ordered by address, not by arrival.
             DeviceRegistry::Batch batch(*f.control->registry());
             f.control->registry()->remove("192.0.2.7");
             f.control->registry()->add(online("192.0.2.6", 1, 1));
             f.control->registry()->add(online("192.0.2.5", 1, 1));
         },
         1,
         [](DeviceListOperations &f) {
             ASSERT_EQ(f.managedTable()->rowCount(), 2);
             EXPECT_EQ(f.managedTable()->item(0, 0)->text(), "192.0.2.5");
             EXPECT_EQ(f.managedTable()->item(1, 0)->text(), "192.0.2.6");
         }},
        {"an edit gives the registry an edited copy: the record a playing session holds stays as it was",
         [&](DeviceListOperations &f) {
             // The same address twice: the later record replaces the earlier, leaving one device
             // with ONVIF port 2.
             f.manage({online("192.0.2.5", 1, 1), online("192.0.2.5", 2, 2)});
             held = f.control->managedDevices().value("192.0.2.5");
             f.control->ModifyDeviceRawFrame("192.0.2.5", 1);
         },
         1,
         [&](DeviceListOperations &f) {
             ASSERT_EQ(f.control->managedDevices().size(), 1);
             const PtrDeviceData now = f.control->managedDevices().value("192.0.2.5");
             // held still points at the record from before the change. Editing in place would
             // alter it under whoever keeps the pointer, so its flag must still be false.
             EXPECT_NE(now.data(), held.data());
             EXPECT_TRUE(now->dataLinksOverTcp);
             EXPECT_FALSE(held->dataLinksOverTcp);
             EXPECT_EQ(now->onvifPort, 2) << "a later duplicate wins";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already called SetUp once and will call TearDown again after the last row, so
        // the fixture must accept each being called twice in a row.
        SetUp();
        c.act(*this);
        // Delivers queued calls before the signals are counted and the tables read.
        QCoreApplication::processEvents();
        EXPECT_EQ(emits->count(), c.emits);
        c.check(*this);
        TearDown();
    }
}
