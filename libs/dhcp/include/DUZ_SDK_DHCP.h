#ifndef DUZ_SDK_DHCP_H
#define DUZ_SDK_DHCP_H

/* DUZ_SDK_DHCP: a small DHCP server that hands addresses to cameras that have none.
 *
 * One configuration record per process, owned by the library and lent by DUZ_GetDhcpConfig.
 * The settings file "dhcp_ini.json" and the lease history "dhcp_hisrory.json" live in the
 * folder of the library file; the environment variable DUZ_DHCP_DIR names another folder
 * (tests use a temporary one). Diagnostics are lines beginning "DUZ-DHCP: ", written to
 * standard error and to the sink set with DUZ_DhcpSetDebugSink.
 *
 * Every function returns a plain integer (1 success, 0 otherwise) and never throws. */

#include <stdint.h>

#if defined(_WIN32)
#define DUZ_DHCP_API __declspec(dllexport)
#else
#define DUZ_DHCP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The server's configuration. Addresses are four bytes, most significant first. */
typedef struct DhcpServerConfig {
    uint8_t limit_mac[6];   /* MAC prefix of the clients answered */
    int32_t limit_len;      /* leading bytes of limit_mac compared: 0 = all, 1..6; other = 0 */
    uint8_t ini_ip[4];      /* first address handed out */
    uint8_t subnet_mask[4]; /* subnet mask handed out */
    uint8_t router[4];      /* router handed out */
    int32_t index;          /* new leases created since the server last started */
} DhcpServerConfig;

/* Called on the server thread once for each acknowledgement sent in full, with the client's
 * 6-byte hardware address and the 4-byte address, mask and router of its lease. The bytes are
 * valid only during the call. */
typedef void (*DhcpAckCallback)(const uint8_t *mac, const uint8_t *ip, const uint8_t *subnet_mask,
                                const uint8_t *router);

/* Receives every diagnostic line (with its line end) on the thread that wrote it. */
typedef void (*DhcpDebugSink)(const char *line);

/* Starts the server thread and waits until it listens on UDP port 67. 1 when the server is
 * listening; 0 when a server thread is already known or the port cannot be bound (the thread
 * has then saved its files and ended). */
DUZ_DHCP_API int DUZ_DhcpOpen(void);

/* 1 while the server thread runs, else 0. */
DUZ_DHCP_API int DUZ_DhcpIsOpen(void);

/* Asks the server thread to stop, waits until it has saved its files and ended. Returns 0. */
DUZ_DHCP_API int DUZ_DhcpClose(void);

/* The configuration record, valid for the life of the process. */
DUZ_DHCP_API DhcpServerConfig *DUZ_GetDhcpConfig(void);

/* Copies min(count, 6) bytes into limit_mac; sets limit_len to count when it is 0..6. */
DUZ_DHCP_API int DUZ_DhcpSetLimitMac(const uint8_t *mac, int32_t count);
DUZ_DHCP_API int DUZ_DhcpSetStartingIp(const uint8_t *ip);
DUZ_DHCP_API int DUZ_DhcpSetSubNetMask(const uint8_t *mask);
DUZ_DHCP_API int DUZ_DhcpSetRouter(const uint8_t *router);
/* Registers the acknowledgement callback; null removes it. Returns 0. */
DUZ_DHCP_API int DUZ_DhcpSetCallback(DhcpAckCallback callback);

/* Routes the diagnostic lines to a sink as well (null removes it). Returns 0. */
DUZ_DHCP_API int DUZ_DhcpSetDebugSink(DhcpDebugSink sink);

#ifdef __cplusplus
}
#endif

#endif
