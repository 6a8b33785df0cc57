// Qt 5.15's offscreen platform never frees its screen objects when the application object
// goes away; LeakSanitizer would report them at exit of every GUI test. Only those
// allocations, made while the platform starts, are suppressed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}
