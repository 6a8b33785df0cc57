// Qt 5.15's JSON parser leaks the values of a repeated key that it drops when they are
// objects or arrays ({"a":{},"a":1}). The program's parsers go through JsonDocumentReader,
// which keeps such values from reaching Qt, so nothing of Qt Core is suppressed here: a leak
// a fuzz target finds under a JSON parse is one to mend, not to hide.
extern "C" const char *__lsan_default_suppressions()
{
    return "";
}
