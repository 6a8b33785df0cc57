#include "RtspSessionDescription.h"

#include <QList>

namespace {

// "m=<media> <port> RTP/AVP <fmt> ...": the first format, or -1.
int firstAvpFormat(const QByteArray &mediaLine)
{
    const QList<QByteArray> words = mediaLine.simplified().split(' ');
    if (words.size() < 4 || words.at(2) != "RTP/AVP")
        return -1;
    bool ok = false;
    const int fmt = words.at(3).toInt(&ok);
    return ok ? fmt : -1;
}

} // namespace

bool RtspSessionDescription::parse(const QByteArray &sdp)
{
    m_videoControl.clear();
    m_audioControl.clear();
    m_hasAudio = false;

    bool videoFound = false;
    bool audioFound = false;
    int section = -1; // payload type of the media section being read
    for (QByteArray line : sdp.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("m=")) {
            section = firstAvpFormat(line.mid(2));
            // Only the first section of each payload type counts.
            if ((section == 96 && videoFound) || (section == 97 && audioFound))
                section = -1;
            if (section == 96)
                videoFound = true;
            if (section == 97)
                audioFound = true;
            continue;
        }
        if (!line.startsWith("a=control:") || (section != 96 && section != 97))
            continue;
        // The value runs up to the first white space.
        QByteArray value = line.mid(10).trimmed();
        int ws = value.indexOf(' ');
        const int tab = value.indexOf('\t');
        if (tab >= 0 && (ws < 0 || tab < ws))
            ws = tab;
        if (ws >= 0)
            value.truncate(ws);
        if (value.isEmpty())
            continue;
        if (section == 96 && m_videoControl.isEmpty())
            m_videoControl = QString::fromUtf8(value);
        else if (section == 97 && m_audioControl.isEmpty())
            m_audioControl = QString::fromUtf8(value);
    }
    m_hasAudio = !m_audioControl.isEmpty();
    return !m_videoControl.isEmpty();
}
