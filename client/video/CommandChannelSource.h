#pragma once

class HaiSiTcpThead;

// Gives the window's camera command channel: the measurement session implements it
// (PyranoThread::GetHaiSiTcpThead). Null while the session has none.
class CommandChannelSource
{
public:
    virtual ~CommandChannelSource() = default;
    virtual HaiSiTcpThead *GetHaiSiTcpThead() = 0;
};
