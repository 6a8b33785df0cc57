// Diagnostics of the library: one-line texts on the process's debug output (stderr here).
#pragma once

namespace onvif {

// printf-style; the text is written as given (lines carry their own "\n").
void debugOut(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace onvif
