#pragma once

#include <QString>

// The kind of the intelligent-monitoring database.
enum DataBaseKind {
    DataBaseKindOdbc = 0,  // SQL Server through the ODBC driver "QODBC"
    DataBaseKindMySql = 1, // MySQL through the driver "QMYSQL"
};

// Handling status of an alarm in the other system's alarm table (NULL reads as 0).
enum AlarmStatus {
    AlarmStatusPending = 0,
    AlarmStatusReal = 1,
    AlarmStatusNotHandled = 2,
};

// What the connection to the alarm database uses. The port stays 1433 by default, as the
// other system's installations expect it, although the default kind is MySQL.
struct DataBaseSettings
{
    int kind = DataBaseKindMySql;
    QString host = QStringLiteral("127.0.0.1");
    int port = 1433;
    QString user = QStringLiteral("root");
    QString password = QStringLiteral("vemb");
    QString databaseName = QStringLiteral("QTDSN");
    // The port of the picture server on `host` that serves the tables' pictures.
    int pictureServerPort = 9090;
};
