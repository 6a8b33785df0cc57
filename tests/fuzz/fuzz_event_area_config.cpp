// Stored event configurations of any length and content: never read past the record, and
// every area gives at most six points.
#include "EventAreaConfig.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Refusals are logged; thousands of them a second only hide the fuzzer's own report.
    static const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    (void)previous;
    // Copy so the record ends exactly where the fuzzer's bytes end.
    const QByteArray record(reinterpret_cast<const char *>(data), int(size));
    EventAreaConfig config;
    if (EventAreaConfig::Read(record, config)) {
        for (const QVector<EventAreaRecord> *kind : {&config.motion, &config.invasion, &config.crossBorder})
            for (const EventAreaRecord &area : *kind)
                if (area.points.size() > EventAreaConfig::kMaxPoints)
                    std::abort();
    }
    return 0;
}
