#pragma once
// Installs the remote configuration dialog as the one the video windows open.
namespace RemoteConfigurationDialog {
void install();
}
