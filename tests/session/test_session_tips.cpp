// Tips from the camera's replies: the command channel only emits the text; the session hands
// it to the tip dialog on the GUI thread, after the channel's own thread has moved on.

#include "HaiSiTcpThead.h"
#include "PyranoThread.h"
#include "TipDialogRef.h"
#include "TipTarget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <mutex>
#include <ostream>
#include <thread>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray le32(int32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(uint32_t(v) >> (8 * i));
    return b;
}

// The registered tip dialog: the texts it was handed and the thread each came on.
class TipSink : public QObject, public TipTarget
{
public:
    TipSink() { setTipDialog(this); }
    ~TipSink() override { setTipDialog(nullptr); }
    QObject *TipObject() override { return this; }
    void EmitShowTip(const QString &text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tips << text;
        m_threads << QThread::currentThread();
    }
    QStringList tips() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return QStringList(m_tips);
    }
    QList<QThread *> threads() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_tips;
    QList<QThread *> m_threads;
};

// Runs the dispatch of one reply on a thread of its own, as the channel's thread would.
void dispatchOffThread(HaiSiTcpThead &channel, uint32_t code, const QByteArray &payload)
{
    std::thread t([&] { channel.dispatchReply(payload.constData(), payload.size(), code); });
    t.join();
}

void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(SessionTips, ReplyTipsReachTheTipDialogOnTheGuiThread)
{
    struct Case
    {
        uint32_t code;
        QByteArray payload;
        QString tip; // empty: none
    };
    const std::vector<Case> cases = {
        {0x100D, le32(0), "Saved successfully"},
        {0x100D, le32(2), "Save failed"},
        {0x1129, le32(1), "Save failed"},
        {0x1130, le32(0), "Saved successfully"},
        {0x1130, le32(-3), "Save failed"},
        // Acknowledgements without a tip, and one too short for its result word.
        {0x1005, le32(0), {}},
        {0x1015, le32(1), {}},
        {0x1130, QByteArray(3, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 len %2").arg(c.code, 0, 16).arg(c.payload.size()).toStdString());
        TipSink sink;
        PyranoThread session;
        HaiSiTcpThead &channel = *session.GetHaiSiTcpThead();
        QSignalSpy spy(&channel, &HaiSiTcpThead::tipRequested);

        dispatchOffThread(channel, c.code, c.payload);
        const QStringList want = c.tip.isEmpty() ? QStringList() : QStringList(c.tip);
        QStringList emitted;
        for (const QList<QVariant> &args : spy)
            emitted << args.value(0).toString();
        EXPECT_EQ(emitted, want);
        EXPECT_TRUE(sink.tips().isEmpty()) << "nothing is shown from the channel's thread";

        if (want.isEmpty()) {
            processEventsFor(50);
        } else {
            QElapsedTimer timer;
            timer.start();
            while (sink.tips().isEmpty() && timer.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(sink.tips(), want);
        for (QThread *t : sink.threads())
            EXPECT_EQ(t, QCoreApplication::instance()->thread());
    }
}
