#pragma once

#include "DebugExeParams.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A fresh application folder and every setting at its built-in value.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<TempAppDir>();
        resetProgramSettings();
        DebugExeParams::reset();
    }
    void TearDown() override
    {
        resetProgramSettings();
        DebugExeParams::reset();
        m_app.reset();
    }
    QString appDir() const { return m_app->path(); }
    QString appFile(const QString &relative) const { return m_app->file(relative); }

    std::unique_ptr<TempAppDir> m_app;
};

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

struct ProcessResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a checker program with an argument list; a program that cannot start gives -1.
inline ProcessResult runProcess(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    ProcessResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
