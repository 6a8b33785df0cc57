#pragma once

class Dialog;

// While it lives, measurement-data reception is stopped on every video window; it resumes
// when the guard ends, also when it ends by an exception.
class MtRecvPauseGuard
{
public:
    explicit MtRecvPauseGuard(Dialog *mainWindow);
    ~MtRecvPauseGuard();
    MtRecvPauseGuard(const MtRecvPauseGuard &) = delete;
    MtRecvPauseGuard &operator=(const MtRecvPauseGuard &) = delete;

private:
    Dialog *m_mainWindow;
};
