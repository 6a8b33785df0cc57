#pragma once

#include <QString>

// Where the temperature log lives: gui.json group "TemperatureLog". "QSQLITE" (the default)
// keeps it in one file of the application folder; "QMYSQL" on a MariaDB/MySQL server that
// several clients can log to. The password is kept protected in the file ("enc1:...").
struct TemperatureLogSettings
{
    QString driver = QStringLiteral("QSQLITE");
    QString file;                                // SQLite: empty = <app>/temperaturelog.db
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString socket;
    // MySQL read and write time-out. 1 s where the GUI waits; the writer's controller on its
    // worker thread allows longer, for counts and deletes on month-long camera tables.
    int ioTimeoutSeconds = 1;                              // MySQL: a Unix socket in place of host and port
    QString user = QStringLiteral("root");
    QString password = QStringLiteral("vemb");
    QString databaseName = QStringLiteral("temperaturelog");

    bool isSqlite() const { return driver != QLatin1String("QMYSQL"); }
    QString sqliteFile() const;

    // The group as read from gui.json; a password found in clear is taken and written back
    // protected; one that cannot be unprotected (another user's key) falls back to the
    // default and is named in a log line, never logged itself.
    static TemperatureLogSettings load();
    // Stores the settings in the group the next gui.json save writes (password protected).
    void store() const;
};
