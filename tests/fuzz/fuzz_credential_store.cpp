// Feeds arbitrary bytes to the credential store as its file: every name the file holds is
// looked up through the real protector (base64 and AES-GCM of the protected form), then a
// secret is stored and removed. A file it refuses stays as it was; a secret it stored reads
// back as it was given.
#include "CredentialStore.h"
#include "JsonDocumentReader.h"
#include "SecretProtector.h"
#include "SettingsFuzzFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SettingsFuzzFixture f;
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    static SecretProtector protector(f.keyPath());
    const QString path = f.path(QStringLiteral("Moravel/credentials.json"));
    f.write(QStringLiteral("Moravel/credentials.json"), data, size);
    CredentialStore store(
        path, [](const QString &plain) { return protector.protect(plain); },
        [](const QString &text, QString *plain) { return protector.unprotect(text, plain); });

    // The names the file holds, as far as it parses (through the reader the store uses, so a
    // repeated key costs no memory here either).
    const QJsonObject names =
        JsonDocumentReader::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))).object();
    int looked = 0;
    for (auto it = names.begin(); it != names.end() && looked < 8; ++it, ++looked) {
        QString secret;
        store.lookup(it.key(), &secret);
    }
    QString missing;
    if (store.lookup(QStringLiteral("\x01no such name"), &missing))
        std::abort();

    const QByteArray before = readAll(path);
    const QString name = QStringLiteral("fuzz/account");
    if (store.store(name, QStringLiteral("s3cret \u00e9"))) {
        QString back;
        if (!store.lookup(name, &back) || back != QStringLiteral("s3cret \u00e9"))
            std::abort();
        if (!store.remove(name) || store.lookup(name, &back))
            std::abort();
    } else if (readAll(path) != before) {
        std::abort(); // a refused file is left as it was
    }
    return 0;
}
