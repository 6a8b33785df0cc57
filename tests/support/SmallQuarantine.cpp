// AddressSanitizer keeps freed blocks in a quarantine of 256 MiB before reuse, and they count
// in the resident size. Tests that compare resident sizes link this so the figure stays close
// to what the program holds; use-after-free is still caught within the smaller window.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=8";
}
