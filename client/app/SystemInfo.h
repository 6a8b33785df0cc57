#pragma once

#include <QString>

#include <cstdint>

// Small system-information samplers of the title-bar gauges, read from /proc and /sys.
// They keep their previous samples in process-wide state: one caller (the GUI thread) each.

// The root under which "/proc", "/sys" and "/etc" are read; "" is the real system. Tests
// point it at fixture trees. Resets the samplers' previous samples.
void setSystemInfoRoot(const QString &root);
QString systemInfoRoot();

// Processor load in percent since the previous call; 0 when no time has passed.
double cpuLoad();
// Stores the current system times as the previous processor sample, then sleeps 1,000 ms.
void primeCpuSample();
// later - earlier, in 100-ns units.
int64_t fileTimeDiff(int64_t earlier, int64_t later);
// Percentage of physical memory in use (0 to 100); -1 when it cannot be read.
int memoryLoad();
// Receive load of the first active wired or wireless interface in percent of its link
// speed: 0 when no value is ready (first sample, no such interface, unknown speed); -1 when
// the interface list cannot be read.
double networkLoad();
// A readable name of the operating system (at least 46 bytes of buffer).
void osName(char *buffer, int size = 46);
// "Now is %Y-%m-%d %H:%M:%S" (at least 27 bytes of buffer); returns 0.
int nowText(char *buffer);
