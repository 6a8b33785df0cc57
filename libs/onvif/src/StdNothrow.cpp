// Debian's static gSOAP runtime (libgsoap++.a) is compiled as position-independent
// executable code, not PIC: its one direct reference to std::nothrow cannot be bound to
// libstdc++.so from inside a shared library. This hidden local definition satisfies it; the
// runtime only passes its address to operator new(size_t, const std::nothrow_t&), which
// never reads it. (The shared libgsoap++.so cannot be used: it calls back into the generated
// serializers through global symbols this library must not export.)
extern "C" {
extern const char duz_onvif_std_nothrow[1] __asm__("_ZSt7nothrow") __attribute__((visibility("hidden")));
const char duz_onvif_std_nothrow[1] = {0};
}
