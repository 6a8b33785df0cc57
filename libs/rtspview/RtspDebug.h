#pragma once
// The library's diagnostics (OutputDebugStringA on the camera vendor's platform): texts go to
// standard error unchanged, one write per text so lines of several players do not mix.
void rtspDebug(const char *format, ...) __attribute__((format(printf, 1, 2)));
