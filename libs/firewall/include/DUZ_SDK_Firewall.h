#ifndef DUZ_SDK_FIREWALL_H
#define DUZ_SDK_FIREWALL_H

/* DUZ_SDK_Firewall: makes sure a program may receive network traffic through the firewall.
 *
 * There is no firewall for a program to open on Linux, so this library keeps the firewall's
 * rule set in memory for the life of the process: DUZ_FirewallAddApp adds the program to the
 * current profile, DUZ_FirewallWidenRule and DUZ_FirewallDeleteRule take the place of
 * "netsh advfirewall firewall set rule name=... new profile=any" and "... delete rule name=...".
 * Every operation reports itself in lines: debug lines beginning "DUZ-SDK-Firewall: " (to
 * standard error) and console lines (to standard output), both also handed to the sink set with
 * DUZ_FirewallSetLineSink. Texts are zero-terminated UTF-16, owned by the caller. */

#include <stdint.h>

#if defined(_WIN32)
#define DUZ_FIREWALL_API __declspec(dllexport)
#else
#define DUZ_FIREWALL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of DUZ_FirewallAddApp. */
#define DUZ_FIREWALL_OFF 0        /* the firewall is off: nothing to add, nothing added */
#define DUZ_FIREWALL_AUTHORIZED 1 /* the program is an enabled authorised application */
#define DUZ_FIREWALL_FAILED 2     /* refused: no path, or no or an empty name */

/* Profile bits of a rule. */
#define DUZ_FIREWALL_PROFILE_DOMAIN 1
#define DUZ_FIREWALL_PROFILE_PRIVATE 2 /* the current profile */
#define DUZ_FIREWALL_PROFILE_PUBLIC 4
#define DUZ_FIREWALL_PROFILE_ANY 7

/* Line kinds handed to the sink. */
#define DUZ_FIREWALL_LINE_DEBUG 0
#define DUZ_FIREWALL_LINE_CONSOLE 1

/* One rule as the layer records it; texts UTF-8, zero-terminated, cut at a character boundary. */
typedef struct DuzFirewallRule {
    char name[256];
    char path[1024];
    int32_t enabled;
    int32_t profiles;
} DuzFirewallRule;

typedef void (*DuzFirewallLineSink)(int32_t kind, const char *line);

/* Adds the program at path under name to the current profile unless it is already authorised
 * and enabled. Returns DUZ_FIREWALL_AUTHORIZED, DUZ_FIREWALL_OFF or DUZ_FIREWALL_FAILED. */
DUZ_FIREWALL_API int DUZ_FirewallAddApp(const uint16_t *path, const uint16_t *name);

/* Widens every rule with this name to all profiles. 1 when a rule matched, else 0. */
DUZ_FIREWALL_API int DUZ_FirewallWidenRule(const uint16_t *name);

/* Deletes every rule with this name. 1 when a rule matched, else 0. */
DUZ_FIREWALL_API int DUZ_FirewallDeleteRule(const uint16_t *name);

/* The recorded rules, in the order they were added. */
DUZ_FIREWALL_API int DUZ_FirewallRuleCount(void);
/* Copies rule index into out: 1, or 0 when there is no such rule or out is null. */
DUZ_FIREWALL_API int DUZ_FirewallGetRule(int32_t index, DuzFirewallRule *out);

/* The firewall's own state: on (1, the start) or off (0). Returns 1. */
DUZ_FIREWALL_API int DUZ_FirewallSetOn(int32_t on);
/* Enables or disables the rule of a program, as an administrator could. 1 when one matched. */
DUZ_FIREWALL_API int DUZ_FirewallSetAppEnabled(const uint16_t *path, int32_t enabled);

/* Routes every line to a sink as well (null removes it). Returns 1. */
DUZ_FIREWALL_API int DUZ_FirewallSetLineSink(DuzFirewallLineSink sink);

#ifdef __cplusplus
}
#endif

#endif
