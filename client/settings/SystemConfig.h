#pragma once

#include <QObject>
#include <QString>

// Owner of the preset-marker file "presetMarkers.xml" in the folder "Xml" of the
// application folder: loads it into the store at start-up and writes the store back at
// the normal end of the program.
class SystemConfig : public QObject
{
    Q_OBJECT
public:
    explicit SystemConfig(QObject *parent = nullptr);

    // The one program-wide instance.
    static SystemConfig &instance();

    // Replaces the store with the file's content when the file is readable, well formed
    // and has a "PresetMarkers" element; otherwise the store stays as it is.
    static void loadPresetMarkers();

    // Writes the whole store to the file (atomically: a failed save keeps the old file).
    static void savePresetMarkers();

    // The folder of the file and the file itself.
    static QString xmlDir();
    static QString presetMarkersPath();
};
