#pragma once

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

class QIODevice;

// Reads the bytes of a ".rep" report file (one Qt 5.9 data stream: the tag "REP", the format
// version, the page size, the page count and, page by page, the notes tables, text boxes,
// arrows and picture boxes with their radiometric blocks) into plain records, building
// nothing: the report scene places them (ReportRepFile::Load). Only the items a report
// places are kept: those whose coordinates lie on no page are read past.
class ReportRepReader
{
public:
    // Pages a report may have; a file claiming more gives this many at most.
    static constexpr int MaxPages = 99;
    // Items of one kind on one page that a file may give.
    static constexpr int MaxItemsPerSection = 1000;

    // A notes table (its text: the labels and values) or a text box (its HTML).
    struct Box
    {
        QRectF rect;
        QString text;
    };
    struct Arrow
    {
        QLineF line;
        // 0 to 255 each; red when the file is of the first version.
        int red = 255;
        int green = 0;
        int blue = 0;
        int alpha = 255;
    };
    struct Picture
    {
        QRectF rect;
        // The radiometric block, empty when the box has none or it did not read whole.
        QByteArray block;
        // Place in the page's picture section of the file, from 1 (for messages).
        int number = 0;
    };
    struct Page
    {
        QVector<Box> tables;
        QVector<Box> texts;
        QVector<Arrow> arrows;
        QVector<Picture> pictures;
    };

    enum class Result {
        NotReport, // the first string is not the tag
        HeaderCut, // the tag, but the file ends inside the header
        Pages,     // the header and what read whole of the pages
    };

    // Reads from the device's position to its end; every length is compared with the bytes
    // left before anything is allocated.
    Result Read(QIODevice &in);

    // The file's page size (0 to 2), or -1 when it holds another value or none.
    int PageSize() const { return m_pageSize; }
    // False when the file ended early or was damaged: the pages hold what read whole.
    bool IsWhole() const { return m_whole; }
    // The pages begun in the file, in order; at most MaxPages.
    const QVector<Page> &Pages() const { return m_pages; }
    QVector<Page> &Pages() { return m_pages; }

private:
    int m_pageSize = -1;
    bool m_whole = true;
    QVector<Page> m_pages;
};
