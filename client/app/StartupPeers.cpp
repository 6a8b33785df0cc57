#include "StartupPeers.h"

#include "AlarmDialogs.h"
#include "CameraSettingsDialogs.h"
#include "ChannelMtDialogs.h"
#include "CustomerPanels.h"
#include "DialogEvent.h"
#include "RemoteConfigurationDialog.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetRemoteConfiguration.h"

#include <memory>

void StartupPeers::install()
{
    // The camera settings dialogs the sessions open.
    CameraSettingsDialogs::install();
    // The remote configuration dialog the video windows open; its "Event settings" page is
    // the intelligent event dialog, embedded.
    RemoteConfigurationDialog::install([](QWidget *stack, CameraSession *session, RtpDecodeh264 *decoder) {
        DialogEvent *page = DialogEvent::MakeEventSettingsPage(stack, session, decoder);
        return WidgetRemoteConfiguration::EventPage{page, page};
    });
    installAlarmDialogs();
    // Every window's decoder opens the intelligent event dialog for the window's session.
    WOP_Control_videoPlayerContainer::SetEventDialogMaker([](CameraSession *session) {
        auto dialog = std::make_unique<DialogEvent>();
        dialog->SetPyranoThread(session);
        return std::unique_ptr<EventDialogView>(std::move(dialog));
    });
    installChannelMtDialogs();
    // The customer camera panels of the live view (shown by their "Pages" switches).
    CustomerPanels::install();
}
