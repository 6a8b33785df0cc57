#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVector>

// The camera's weekly timed tour as its JSON text: {"TimeSection":[7 days x 6 sections of
// {"id":n,"time":"HH:mm:ss","type":t}]}, Sunday first. Reading is lenient (whatever fits
// is taken, the rest left alone); writing is the exact compact text the camera expects.
class PtzScheduleJson
{
public:
    static constexpr int kDays = 7;
    static constexpr int kSections = 6;

    // One section as the editors hold it: the start time's text, the action chooser's
    // index and the number chooser's index (-1: no item shown).
    struct Section
    {
        QString time = QStringLiteral("00:00:00");
        int typeIndex = 0;
        int numberIndex = 0;
    };

    // One section as read from a camera's text. `present` is false where the text has no
    // object for it (the editors keep what they show); an invalid `time` leaves the
    // start time as it was.
    struct Loaded
    {
        bool present = false;
        QTime time;
        int typeIndex = 0;
        int numberIndex = -1;
    };
    using LoadedWeek = QVector<QVector<Loaded>>; // kDays x kSections

    // False, with `week` all absent, for text that is no JSON object with a "TimeSection"
    // array; else true with the first seven days and six sections taken.
    static bool parse(const QByteArray &text, LoadedWeek &week);

    // The compact text of `days` (members in alphabetical order, "id" = number index + 1).
    static QByteArray compose(const QVector<QVector<Section>> &days);
};
