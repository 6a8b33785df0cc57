#pragma once

#include <QString>

// Where the other system's picture server answers, and which picture addresses the client
// fetches. The paths in its tables name the server's disk ("d:/wqk/..." in the alarm table,
// "d:\wqk\..." in the picture table); only their mapping onto "http://<host>:<port>/" is
// fetched, so a row of the database can never send the client to another host or scheme.
class PictureServerAddress
{
public:
    PictureServerAddress() = default;
    PictureServerAddress(const QString &host, int port);

    const QString &host() const { return m_host; }
    int port() const { return m_port; }

    // `path` with its backslashes turned into slashes and its leading `prefix` (exact case)
    // replaced by the server's address; a path without the prefix keeps its place.
    QString Map(const QString &path, const QString &prefix) const;
    // True only for an "http://" address on this host and port with a path.
    bool IsFetchable(const QString &address) const;

private:
    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 9090;
};
