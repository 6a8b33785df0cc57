#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the application folder (MORAVEL_APP_DIR) at a fresh temporary folder for the
// lifetime of the object, so no test ever touches a real application folder.
class TempAppDir
{
public:
    TempAppDir();
    ~TempAppDir();
    TempAppDir(const TempAppDir &) = delete;
    TempAppDir &operator=(const TempAppDir &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
