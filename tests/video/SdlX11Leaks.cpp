// SDL's X11 video start-up opens a D-Bus connection (screen saver and input methods) whose
// buffers libdbus keeps for the process's life; LeakSanitizer is told so. Nothing else.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
