// The device-management page offscreen: what the search method shows, filling rows sends
// nothing, the online rows' texts and the manual dialog's stream rebuild.
#include "DeviceManagementFixture.h"
#include "DialogAddDeviceByManual.h"
#include "LogCapture.h"

#include <QLineEdit>
#include <QPushButton>

class DeviceManagementPage : public DeviceManagementFixture
{
protected:
    QComboBox *protocols() const { return page->findChild<QComboBox *>("_cbProtocols"); }
};

TEST_F(DeviceManagementPage, SearchMethodShowsItsWidgets)
{
    // isVisible() is false for any child of a page that is not shown, so without this the checks
    // for visible widgets would fail and those for hidden ones would prove nothing.
    page->show();
    ASSERT_EQ(protocols()->count(), 4);
    EXPECT_EQ(protocols()->currentText(), "Mac-P");
    auto visible = [&](const char *name) { return page->findChild<QWidget *>(name)->isVisible(); };
    EXPECT_TRUE(visible("_btnModifyIpInfo"));
    EXPECT_FALSE(visible("_cbNIC_IpAddrs"));
    EXPECT_FALSE(visible("_btnEditManagedDevice"));
    EXPECT_FALSE(visible("_btnAddAllOnlineDevice2Manage"));
    // Onvif leaves columns 0, 1, 2, 3 and 5 of the 15. Each column is compared, so one hidden by
    // mistake fails as well as one left showing.
    const QList<int> hidden{4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    protocols()->setCurrentIndex(2); // "Onvif"
    for (int column = 0; column < 15; ++column)
        EXPECT_EQ(onlineTable()->isColumnHidden(column), hidden.contains(column)) << column;
    EXPECT_FALSE(visible("_btnModifyIpInfo"));
    protocols()->setCurrentIndex(3); // "Tcp-Scan"
    EXPECT_TRUE(visible("_cbNIC_IpAddrs"));
    EXPECT_EQ(page->findChild<QComboBox *>("_cbNIC_IpAddrs")->currentIndex(), 1);
    // The columns hidden under Onvif must come back when the method changes.
    for (int column = 0; column < 15; ++column)
        EXPECT_FALSE(onlineTable()->isColumnHidden(column));
    protocols()->setCurrentIndex(1); // "Mult-P"
    // The method also picks the adapter entry: 1 for Tcp-Scan, 0 for Mult-P, so the choice left by
    // the step before must not stay.
    EXPECT_EQ(page->findChild<QComboBox *>("_cbNIC_IpAddrs")->currentIndex(), 0);
    EXPECT_TRUE(visible("_btnModifyDeviceName"));
}

TEST_F(DeviceManagementPage, FillingRowsCallsNothing)
{
    PtrDeviceData a = online("192.0.2.5", 8080, 554);
    a->setStreamMode(2);
    a->channels << PtrDeviceChannel::create() << PtrDeviceChannel::create();
    // Channel 1 is not the box's first entry, so filling the row has to move the selection; if
    // that reached the change handler, it would count as an operator's choice.
    a->setSelectedChannel(1);
    manage({a, online("192.0.2.6", 8080, 554)});
    control->refreshManagedTable();
    // The second fill goes over a row that already has its boxes, where handlers connected by the
    // first could fire.
    control->refreshManagedTable();
    EXPECT_EQ(emits->count(), 0);
    auto *type = qobject_cast<QComboBox *>(managedTable()->cellWidget(0, 4));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_EQ(type->itemData(0, Qt::UserRole).toString(), "192.0.2.5");
    // setCurrentIndex() signals a change just as a click would, so this shows that the box is live
    // after filling: one emit, and the choice reaches the managed record.
    type->setCurrentIndex(0);
    EXPECT_EQ(emits->count(), 1);
    EXPECT_EQ(control->managedDevices().value("192.0.2.5")->selectedChannel(), 0);
}

TEST_F(DeviceManagementPage, OnlineRowTexts)
{
    struct Case
    {
        const char *what;
        int status1, status2, dhcp, http, command;
        QString version, mac;
        const char *users, *dhcpText, *httpText, *commandText, *versionText, *macText;
    };
    // Zero does not mean the same everywhere: DHCP 0 is shown as "0" and -1 as "Unknown", HTTP 0
    // is "Unknown", and a command port of -1 is shown as "0". A first status of 0 makes the users
    // text "Unknown" even with 5 as the second.
    const Case cases[] = {
        {"all known", 1, 0, 0, 80, 4321, "V1", "02-00", "1-0", "0", "80", "4321", "V1", "02-00"},
        {"nothing known", 0, 5, -1, 0, -1, QString(), QString(), "Unknown", "Unknown", "Unknown", "0", "Unknown",
         "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        page->setOnlineRowCount(1);
        page->setOnlineRow(0, "192.0.2.5", false, "HW", c.status1, c.status2, c.version, c.mac, "Cam", c.dhcp, true,
                           c.command, 554, 8080, "D", "SN", c.http);
        QTableWidget *t = onlineTable();
        EXPECT_EQ(t->item(0, 1)->text(), "No");
        EXPECT_EQ(t->item(0, 4)->text(), c.users);
        EXPECT_EQ(t->item(0, 5)->text(), c.commandText);
        EXPECT_EQ(t->item(0, 8)->text(), c.httpText);
        EXPECT_EQ(t->item(0, 9)->text(), c.versionText);
        EXPECT_EQ(t->item(0, 11)->text(), c.macText);
        EXPECT_EQ(t->item(0, 12)->text(), c.dhcpText);
        EXPECT_EQ(t->item(0, 3)->data(Qt::ToolTipRole).toBool(), true);
    }
}

TEST_F(DeviceManagementPage, UnnamedAndRowsInAddressOrder)
{
    setOnline({online("192.0.2.9", 1, 1), online("192.0.2.10", 1, 1)});
    QSignalSpy found(control, &WDM_Control::signal_FindQjDevice);
    control->refreshOnlineTable();
    EXPECT_EQ(found.count(), 2);
    // The order is that of the addresses as text: '1' sorts before '9', so .10 comes above .9.
    EXPECT_EQ(onlineTable()->item(0, 0)->text(), "192.0.2.10");
    EXPECT_EQ(onlineTable()->item(1, 0)->text(), "192.0.2.9");
}

TEST(DialogAddDeviceByManual, StreamRebuild)
{
    struct Case
    {
        const char *what;
        int config;
        const char *ip, *port;
        const char *main, *sub;
    };
    const Case cases[] = {
        {"thermal", 0, "10.0.0.5", "554", "rtsp://10.0.0.5:554/mainstream", "rtsp://10.0.0.5:554/substream"},
        {"visible", 1, "10.0.0.5", "554", "rtsp://10.0.0.5:554/type=0&id=1", "rtsp://10.0.0.5:554/type=1&id=1"},
        {"leading zeros", 0, "192.168.001.063", "8554", "rtsp://192.168.1.63:8554/mainstream",
         "rtsp://192.168.1.63:8554/substream"},
        {"three numbers keep the old text", 0, "10.0.0", "554", "rtsp://192.168.1.63:554/mainstream",
         "rtsp://192.168.1.63:554/substream"},
        {"letters as port keep the old text", 0, "10.0.0.5", "ab", "rtsp://10.0.0.5:554/mainstream",
         "rtsp://10.0.0.5:554/substream"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DialogAddDeviceByManual d;
        EXPECT_EQ(d.GetPassWord(), "qvtz4807");
        EXPECT_EQ(d.findChild<QLineEdit *>("_lineEditPassWord")->echoMode(), QLineEdit::Password);
        d.findChild<QComboBox *>("_cbCameraConfig")->setCurrentIndex(c.config);
        d.findChild<QLineEdit *>("_lineEditIpAddr")->setText(c.ip);
        d.findChild<QLineEdit *>("_lineEditRtspPort")->setText(c.port);
        EXPECT_EQ(d.GetMainStream(), c.main);
        EXPECT_EQ(d.GetSubStream(), c.sub);
        EXPECT_EQ(d.findChild<QComboBox *>("_comboBoxRawFrame")->count(), 2);
        EXPECT_EQ(d.findChild<QComboBox *>("_comboBoxhardware")->count(), 2);
    }
    DialogAddDeviceByManual d;
    d.findChild<QLineEdit *>("_lineEditOnvifPort")->setText("81");
    EXPECT_EQ(d.GetOnvifMediaAddr(), "http://192.168.1.63:81/onvif/Media");
    d.findChild<QLineEdit *>("_lineEditRtspPort")->setText("x");
    // Unlike the stream text, which keeps the last usable port, the getter goes by what the field
    // holds now, and "x" gives 0.
    EXPECT_EQ(d.GetRtspPort(), 0);
}
