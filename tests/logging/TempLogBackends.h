#pragma once
// The two backends the temperature-log tests run on: an SQLite file (checked with the
// sqlite3 CLI) and Debian's MariaDB server started for the test binary (checked with the
// mariadb CLI).
#include "MariaDbServer.h"
#include "TemperatureLogSettings.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

struct TempLogBackend
{
    QString label; // "sqlite" or "mariadb"
    TemperatureLogSettings settings;
    // The CLI's batch output of the statements, on the backend's database.
    QString sql(const QString &statements, bool *ok = nullptr) const;
};

// The MariaDB server of this test binary, started on first use; null (with the reason) when
// it cannot start.
MariaDbServer *sharedMariaDb(QString *error);
void stopSharedMariaDb();

// A fresh database on the backend: a new file, or a new database name on the server.
TempLogBackend makeBackend(const QString &label, QTemporaryDir &dir);
