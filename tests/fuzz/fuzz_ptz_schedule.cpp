// Feeds arbitrary bytes to the timed tour's schedule loader as a camera's answer: it must
// never crash; what it took must write as a compact text of seven days of six sections that
// loads back to the same times, actions and numbers.
#include "PtzScheduleJson.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PtzScheduleJson::LoadedWeek week;
    const bool ok = PtzScheduleJson::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)), week);
    if (week.size() != PtzScheduleJson::kDays)
        abort();
    QVector<QVector<PtzScheduleJson::Section>> days;
    for (const auto &day : week) {
        if (day.size() != PtzScheduleJson::kSections)
            abort();
        QVector<PtzScheduleJson::Section> out;
        for (const PtzScheduleJson::Loaded &s : day) {
            if (!ok && s.present)
                abort();
            if (s.numberIndex < -1)
                abort();
            PtzScheduleJson::Section w;
            if (s.present) {
                if (s.time.isValid())
                    w.time = s.time.toString(QStringLiteral("HH:mm:ss"));
                w.typeIndex = s.typeIndex;
                w.numberIndex = s.numberIndex;
            }
            out.append(w);
        }
        days.append(out);
    }
    const QByteArray written = PtzScheduleJson::compose(days);
    if (written.contains(' ') || written.contains('\n') || !written.startsWith("{\"TimeSection\":[["))
        abort();
    PtzScheduleJson::LoadedWeek again;
    if (!PtzScheduleJson::parse(written, again))
        abort();
    for (int g = 0; g < PtzScheduleJson::kDays; ++g)
        for (int i = 0; i < PtzScheduleJson::kSections; ++i) {
            const auto &a = again[g][i];
            const auto &w = days[g][i];
            if (!a.present || a.time.toString(QStringLiteral("HH:mm:ss")) != w.time || a.typeIndex != w.typeIndex
                || a.numberIndex != w.numberIndex)
                abort();
        }
    return 0;
}
