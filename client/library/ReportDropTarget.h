#pragma once

#include <QString>

// A report item that takes a picture dragged onto it from the report's picture strip:
// a picture box loads the picture, a text box takes its note, a notes table its pairs.
class ReportDropTarget
{
public:
    virtual ~ReportDropTarget() = default;
    // True when the item took something of the picture file at `path`.
    virtual bool DropPictureFile(const QString &path) = 0;
};
