#pragma once

#include <QString>

class PyranoThread;

// Text dumps of what the session's camera reported, for service staff: report and value
// files under the application folder and a CSV line per call.
class SessionDiagnostics
{
public:
    explicit SessionDiagnostics(PyranoThread &session);
    SessionDiagnostics(const SessionDiagnostics &) = delete;
    SessionDiagnostics &operator=(const SessionDiagnostics &) = delete;

    void dumpCameraReport();
    void dumpMtValues();
    void exportMtCsv(const QString &prefix);

private:
    PyranoThread &m_session;
};
