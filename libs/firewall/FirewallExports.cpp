// The exported interface of DUZ_SDK_Firewall. DUZ_FirewallAddApp follows the steps of the
// Windows firewall's authorisation (initialise, is the firewall on, is the program already
// authorised, add it) against the in-memory rule set, writing the same lines.
#include "DUZ_SDK_Firewall.h"

#include "FirewallLog.h"
#include "FirewallRuleSet.h"
#include "Utf16Text.h"

#include <string>

static_assert(sizeof(DuzFirewallRule) == 1288, "DuzFirewallRule layout");

namespace {
// The system's out-of-memory code, which the firewall reports for a text it cannot take.
const unsigned long kOutOfMemory = 0x8007000EUL;

// WindowsFirewallAppIsEnabled: 1 authorised, 0 not authorised, -1 failed.
int appIsEnabled(const uint16_t *path, const std::string &pathText)
{
    if (!path || pathText.empty()) {
        FirewallLog::console("SysAllocString failed: 0x%08lx\n", kOutOfMemory);
        return -1;
    }
    if (FirewallRuleSet::instance().appState(pathText) == 1) {
        FirewallLog::console("Authorized application %s is enabled in the firewall.\n", pathText.c_str());
        return 1;
    }
    FirewallLog::console("Authorized application %s is disabled in the firewall.\n", pathText.c_str());
    return 0;
}
}

extern "C" {

DUZ_FIREWALL_API int DUZ_FirewallAddApp(const uint16_t *path, const uint16_t *name)
{
    const std::string pathText = Utf16Text::toUtf8(path);
    const std::string nameText = Utf16Text::toUtf8(name);
    FirewallRuleSet &rules = FirewallRuleSet::instance();

    // WindowsFirewallIsOn
    if (!rules.isOn()) {
        FirewallLog::console("The firewall is off.\n");
        FirewallLog::debug("DUZ-SDK-Firewall: Firewall Is Off! \n");
        return DUZ_FIREWALL_OFF;
    }
    FirewallLog::console("The firewall is on.\n");

    const int state = appIsEnabled(path, pathText);
    if (state < 0) {
        FirewallLog::debug("DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAppIsEnabled \n");
        return DUZ_FIREWALL_FAILED;
    }
    if (state == 1) {
        FirewallLog::debug("DUZ-SDK-Firewall: Exe is already authorized!\n");
        return DUZ_FIREWALL_AUTHORIZED;
    }

    // WindowsFirewallAddApp: asks again, then adds under the name.
    if (appIsEnabled(path, pathText) == 1)
        return DUZ_FIREWALL_AUTHORIZED;
    if (!name || nameText.empty()) {
        FirewallLog::console("SysAllocString failed: 0x%08lx\n", kOutOfMemory);
        FirewallLog::debug("DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAddApp failed\n");
        return DUZ_FIREWALL_FAILED;
    }
    rules.addOrReplace({nameText, pathText, true, DUZ_FIREWALL_PROFILE_PRIVATE});
    FirewallLog::console("Authorized application %s is now enabled in the firewall.\n", pathText.c_str());
    FirewallLog::debug("DUZ-SDK-Firewall: Exe is successfully authorized.\n");
    return DUZ_FIREWALL_AUTHORIZED;
}

DUZ_FIREWALL_API int DUZ_FirewallWidenRule(const uint16_t *name)
{
    const std::string nameText = Utf16Text::toUtf8(name);
    const int changed = nameText.empty() ? 0 : FirewallRuleSet::instance().widen(nameText, DUZ_FIREWALL_PROFILE_ANY);
    if (changed > 0)
        FirewallLog::debug("DUZ-SDK-Firewall: set rule name=\"%s\" new profile=any: Updated %d rule(s).\n",
                           nameText.c_str(), changed);
    else
        FirewallLog::debug("DUZ-SDK-Firewall: set rule name=\"%s\" new profile=any: "
                           "No rules match the specified criteria.\n",
                           nameText.c_str());
    return changed > 0 ? 1 : 0;
}

DUZ_FIREWALL_API int DUZ_FirewallDeleteRule(const uint16_t *name)
{
    const std::string nameText = Utf16Text::toUtf8(name);
    const int deleted = nameText.empty() ? 0 : FirewallRuleSet::instance().remove(nameText);
    if (deleted > 0)
        FirewallLog::debug("DUZ-SDK-Firewall: delete rule name=\"%s\": Deleted %d rule(s).\n", nameText.c_str(),
                           deleted);
    else
        FirewallLog::debug("DUZ-SDK-Firewall: delete rule name=\"%s\": No rules match the specified criteria.\n",
                           nameText.c_str());
    return deleted > 0 ? 1 : 0;
}

DUZ_FIREWALL_API int DUZ_FirewallRuleCount(void)
{
    return int(FirewallRuleSet::instance().rules().size());
}

DUZ_FIREWALL_API int DUZ_FirewallGetRule(int32_t index, DuzFirewallRule *out)
{
    const auto rules = FirewallRuleSet::instance().rules();
    if (!out || index < 0 || size_t(index) >= rules.size())
        return 0;
    const FirewallRuleSet::Rule &r = rules[size_t(index)];
    Utf16Text::copyTo(r.name, out->name, sizeof out->name);
    Utf16Text::copyTo(r.path, out->path, sizeof out->path);
    out->enabled = r.enabled ? 1 : 0;
    out->profiles = r.profiles;
    return 1;
}

DUZ_FIREWALL_API int DUZ_FirewallSetOn(int32_t on)
{
    FirewallRuleSet::instance().setOn(on != 0);
    FirewallLog::debug("DUZ-SDK-Firewall: Firewall switched %s\n", on ? "on" : "off");
    return 1;
}

DUZ_FIREWALL_API int DUZ_FirewallSetAppEnabled(const uint16_t *path, int32_t enabled)
{
    const std::string pathText = Utf16Text::toUtf8(path);
    const bool found = FirewallRuleSet::instance().setEnabled(pathText, enabled != 0);
    FirewallLog::debug("DUZ-SDK-Firewall: Application %s %s%s\n", pathText.c_str(), enabled ? "enabled" : "disabled",
                       found ? "" : ": not listed");
    return found ? 1 : 0;
}

DUZ_FIREWALL_API int DUZ_FirewallSetLineSink(DuzFirewallLineSink sink)
{
    FirewallLog::setSink(sink);
    return 1;
}

} // extern "C"
