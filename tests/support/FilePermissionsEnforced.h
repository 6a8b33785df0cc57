#pragma once

#include <cstdint>

// While alive, the calling thread obeys file permissions even when it runs as root: the
// capabilities that override them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave its
// effective set and come back on destruction. Tests of refused writes then run as root too.
class FilePermissionsEnforced
{
public:
    FilePermissionsEnforced();
    ~FilePermissionsEnforced();
    FilePermissionsEnforced(const FilePermissionsEnforced &) = delete;
    FilePermissionsEnforced &operator=(const FilePermissionsEnforced &) = delete;

    // False when the capabilities could not be read or lowered.
    bool active() const { return m_active; }

private:
    bool m_active = false;
    uint32_t m_savedEffective[2] = {0, 0};
};
