// Qt 5.15's JSON parser leaks the first value of a duplicated key when that value is an
// object or array ({"a":{},"a":1}); the leak is inside Qt, once per such key and parse.
// Fuzz targets that feed outside JSON to QJsonDocument link this so LeakSanitizer does not
// report Qt's own leak as ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}
