// A QThread that ends by itself has signalled its end through Qt's own (uninstrumented)
// mutex before QThread::wait() looks; wait() then returns at once, and ThreadSanitizer sees
// no order between the thread's last wake-up of Qt's wait condition and the condition's
// destruction with the QThread. Only that report, inside Qt, is suppressed.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n";
}
