#pragma once
// The other system's alarm database as the intelligent-monitoring tests need it: Debian's
// MariaDB on a loopback port (and its socket for the `mariadb` CLI), a database "wqk" with
// the camera, alarm and picture tables filled with a small fixture, and an account with a
// password for the client.
#include "MariaDbServer.h"

#include <QDate>
#include <QString>

namespace AlarmDbFixture {

inline QString user() { return QStringLiteral("wim"); }
inline QString password() { return QStringLiteral("wim-pw'1"); }
inline QString database() { return QStringLiteral("wqk"); }

// Five levels per camera in columns 10 to 14, the deployment flag in column 16; the alarm
// table's eight alarms of `day` have the statuses NULL, NULL, 0, 0, 1, 1, 1, 2.
inline QString schemaAndData(const QDate &day)
{
    const QString d = day.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral(
               "DROP DATABASE IF EXISTS wqk; CREATE DATABASE wqk CHARACTER SET utf8mb4; USE wqk;"
               "CREATE TABLE camerainfo (seq INT, CameraNo INT, name VARCHAR(64), t3 VARCHAR(64), t4 VARCHAR(64),"
               " t5 VARCHAR(64), c6 VARCHAR(64), c7 VARCHAR(64), c8 VARCHAR(64), c9 VARCHAR(64), l1 VARCHAR(64),"
               " l2 VARCHAR(64), l3 VARCHAR(64), l4 VARCHAR(64), l5 VARCHAR(64), c15 VARCHAR(64), IsDeployed INT);"
               "INSERT INTO camerainfo VALUES"
               " (1, 11, 'cam1', 'x3', 'x4', 'x5', '', '', '', '', 'A', 'B', 'C', 'D', 'cam1', '', 0),"
               " (2, 12, 'cam2', '', '', '', '', '', '', '', 'A', 'B', 'X', 'Y', 'cam2', '', 1),"
               " (3, 13, 'cam3', '', '', '', '', '', '', '', ' E ', 'F', 'G', 'H', 'cam3 ', '', 0),"
               " (4, 14, 'cam4', '', '', '', '', '', '', '', 'A', 'Q', 'R', 'S', 'cam4', '', 1);"
               "CREATE TABLE alarm (id INT PRIMARY KEY, CameraNo INT, AlarmTime VARCHAR(19), description VARCHAR(64),"
               " path VARCHAR(128), boxes VARCHAR(128), status INT NULL);"
               "INSERT INTO alarm VALUES"
               " (1, 11, '%1 08:00:00', 'smoke', 'd:/wqk/2020/a.jpg', '1,10,10,20,20', NULL),"
               " (2, 11, '%1 09:00:00', 'fire', 'd:\\\\wqk\\\\a.jpg', '0', NULL),"
               " (3, 12, '%1 10:00:00', 'person', 'D:/wqk/b.jpg', '0', 0),"
               " (4, 13, '%1 11:00:00', 'smoke', 'd:/wqk/c.jpg', '0', 0),"
               " (5, 12, '%1 12:00:00', 'fire', 'd:/wqk/d.jpg', '0', 1),"
               " (6, 13, '%1 13:00:00', 'fire', 'd:/wqk/e.jpg', '0', 1),"
               " (7, 14, '%1 14:00:00', 'fire', 'd:/wqk/f.jpg', '0', 1),"
               " (8, 14, '%1 23:59:59', 'bird', 'd:/wqk/g.jpg', '0', 2);"
               "CREATE TABLE pictureinfo (id INT PRIMARY KEY, CameraNo INT, note VARCHAR(64), path VARCHAR(128));"
               "INSERT INTO pictureinfo VALUES (1, 11, 'p', 'd:\\\\wqk\\\\cam1\\\\p.jpg');")
        .arg(d);
}

inline QString account()
{
    return QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'127.0.0.1' IDENTIFIED BY '%2';"
                          "GRANT ALL ON wqk.* TO '%1'@'127.0.0.1';")
        .arg(user(), QString(password()).replace(QLatin1String("'"), QLatin1String("''")));
}

} // namespace AlarmDbFixture
