#pragma once

#include <QByteArray>

#include <cstdint>

// The face-box settings: four edge offsets, in source-frame pixels, that the video tile adds
// to the boxes of temperature points, and two "Draw by Client" switches that are only shown
// and stored. Program-wide values, read and written on the GUI thread only; "setup.json" in
// the application folder holds them.
namespace FaceBoxSettings {

extern int32_t top;
extern int32_t bottom;
extern int32_t left;
extern int32_t right;
extern bool irDrawByClient;
extern bool dayDrawByClient;

// Back to the values the program starts with (0, 0, 0, 0, true, false).
void resetToDefaults();

// Applies the text of a "setup.json": bytes after a NUL are ignored; text that is not a JSON
// object changes nothing; each key present with a value of its kind is applied, any other
// key or kind is ignored. Offsets are not range-checked. False when nothing could be parsed.
bool applyJson(const QByteArray &bytes);

// The six values as compact JSON with the keys sorted.
QByteArray toJson();

} // namespace FaceBoxSettings

// Reads "setup.json" of the application folder into FaceBoxSettings; a missing or bad file
// leaves the values as they are.
void loadSetupJson();
// Writes FaceBoxSettings to "setup.json" atomically; a failure leaves the old file and is
// only logged.
void saveSetupJson();
