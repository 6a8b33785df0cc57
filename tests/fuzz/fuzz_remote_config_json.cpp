// The remote configuration's JSON network reply: parsed, shown and saved back. Whatever
// the camera sends, parsing never crashes, and a save keeps every key the page does not
// set exactly as it came.
#include "JsonDocumentReader.h"
#include "RemoteConfigNetPages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs are not JSON, and each such reply leaves a log line.
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const RemoteConfigNetPages::NetConfigView view = RemoteConfigNetPages::parseNetConfig(text);
    if (!view.valid)
        return 0;
    // The page's fields as the reply filled them; the first byte picks an edited port.
    RemoteConfigNetPages::PortTexts texts{view.hasRtsp ? QString::number(view.rtsp) : QString(),
                                          view.hasDevice ? QString::number(view.device) : QString(),
                                          view.hasOnvif ? QString::number(view.onvif) : QString(),
                                          view.hasHttp ? QString::number(view.http) : QString(),
                                          view.mainStream, view.subStream};
    if (size > 0 && data[0] % 3 == 0)
        texts.http.clear();
    QByteArray out;
    if (RemoteConfigNetPages::saveNetConfig(view.object, texts, out) != RemoteConfigNetPages::SaveCheck::Ok)
        return 0;
    if (out.size() > RemoteConfigNetPages::kMaxJsonNetConfigText)
        std::abort();
    // Read back as the client reads: Qt's own parser loses the values of repeated keys.
    const QJsonObject saved = JsonDocumentReader::fromJson(out).object();
    const QStringList set = {"rtsp", "tcpserver", "onvif", "http", "mainstream", "substream"};
    // Compared as written: Qt keeps a number beyond a double's integers as the nearest double
    // but reads it back as an integer, which QJsonValue's comparison tells apart.
    const auto written = [](const QJsonValue &v) {
        return QJsonDocument(QJsonObject{{QStringLiteral("v"), v}}).toJson(QJsonDocument::Compact);
    };
    for (auto it = view.object.begin(); it != view.object.end(); ++it)
        if (!set.contains(it.key()) && written(saved.value(it.key())) != written(it.value()))
            std::abort();
    for (const QString &key : set)
        if (!saved.contains(key))
            std::abort();
    const qint64 http = qint64(saved.value("http").toDouble());
    if (http < 1 || http > 65535 || (texts.http.isEmpty() && http != 80))
        std::abort();
    return 0;
}
