#pragma once

#include "ReportRepReader.h"

#include <QString>

class ReportGraphicsScene;

// The ".rep" report file: one Qt 5.9 data stream (big-endian, 64-bit doubles) holding the
// tag "REP", the format version, the page size, the page count and, page by page, the notes
// tables, text boxes, arrows and picture boxes with their radiometric blocks.
class ReportRepFile
{
public:
    // Pages a report may have; a file claiming more gives this many at most.
    static constexpr int MaxPages = ReportRepReader::MaxPages;
    // Items of one kind on one page that a file may give.
    static constexpr int MaxItemsPerSection = ReportRepReader::MaxItemsPerSection;

    // Writes to a temporary file beside the target and replaces the target only when the
    // whole report was written; false (and a log line) otherwise, the old file untouched.
    static bool Save(const ReportGraphicsScene &scene, const QString &path, int pageSize);
    // Replaces the scene's report with what of the file reads whole (ReportRepReader reads,
    // this places). False when the file cannot be opened or is not a report (the report is
    // then cleared). `pageSize` gets the file's page size (0 to 2), or -1 when it holds
    // another value or none.
    static bool Load(ReportGraphicsScene &scene, const QString &path, int *pageSize);
};
