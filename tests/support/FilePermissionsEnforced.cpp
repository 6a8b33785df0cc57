/*
 * Lowers two capabilities of the calling thread and later restores its saved effective set, so the
 * object must be destroyed on the thread that made it.
 */
#include "FilePermissionsEnforced.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Capabilities belong to the thread; glibc does not wrap capget/capset.
bool readCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

void clear(__user_cap_data_struct (&data)[2], int cap)
{
    // The set spans two 32-bit words: capability 1 is bit 1 of data[0], capability 33 would be bit
    // 1 of data[1].
    data[cap / 32].effective &= ~(1u << (cap % 32));
}

} // namespace

FilePermissionsEnforced::FilePermissionsEnforced()
{
    __user_cap_data_struct data[2]{};
    if (!readCaps(data))
        return;
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    clear(data, CAP_DAC_OVERRIDE);
    clear(data, CAP_DAC_READ_SEARCH);
    // The permitted set is left alone, which lets the destructor raise the bits again.
    m_active = writeCaps(data);
}

FilePermissionsEnforced::~FilePermissionsEnforced()
{
    if (!m_active)
        return;
    __user_cap_data_struct data[2]{};
    if (!readCaps(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    writeCaps(data);
}
