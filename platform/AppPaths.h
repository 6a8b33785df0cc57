#pragma once

#include <QString>

// The application folder: where the program keeps its settings files, logs, the default
// file library and every other file that lives "beside the program". By default it is the
// folder of the executable; the environment variable MORAVEL_APP_DIR overrides it (tests
// point it at a fresh temporary folder, installed runs at a writable folder).
class AppPaths
{
public:
    // The application folder, without a trailing "/".
    static QString appDir();

    // A path inside the application folder, joined with "/" ("gui.json", "Xml/presetMarkers.xml").
    static QString filePath(const QString &relative);

    // The user's writable application-configuration folder. Under MORAVEL_APP_DIR it is the
    // folder "config" inside the application folder, so tests never touch the real one.
    static QString configDir();

    // Makes sure the application folder exists and files can be made in it. Returns an empty
    // text when it can be used, otherwise why not ("cannot be created", "cannot be written").
    static QString prepareAppDir();
};
