/*
 * Remembers the last state per folder in a mutex-guarded map and passes on only changes. The
 * folder string is the key as given, so two spellings of one path count separately.
 */
#include "RecordingSpaceNotice.h"

#include "UiTextTable.h"

#include <QDebug>
#include <QDir>

RecordingSpaceNotice &RecordingSpaceNotice::instance()
{
    static RecordingSpaceNotice notice;
    return notice;
}

void RecordingSpaceNotice::report(const QString &folder, bool enough)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // An unknown folder counts as having room: the reports true, false, false, true signal
        // twice, at the first false and the last true.
        const auto it = m_enough.constFind(folder);
        // A first report that there is room is no change worth telling.
        if (it == m_enough.constEnd() ? enough : it.value() == enough) {
            m_enough.insert(folder, enough);
            return;
        }
        m_enough.insert(folder, enough);
    }
    // The lock is already released here, since a directly connected slot that calls lowFolders()
    // would otherwise deadlock on this non-recursive mutex.
    qWarning().noquote() << QStringLiteral("Reruvere-VID: ") + text(folder, enough);
    emit changed(folder, enough);
}

QStringList RecordingSpaceNotice::lowFolders() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList out;
    for (auto it = m_enough.constBegin(); it != m_enough.constEnd(); ++it)
        if (!it.value())
            out << it.key();
    return out;
}

QString RecordingSpaceNotice::text(const QString &folder, bool enough)
{
    const QString where = QDir::toNativeSeparators(folder);
    if (enough)
        return QStringLiteral("Recording space available again, recordings go on: %1").arg(where);
    // "Insufficient disk space"
    return QStringLiteral("%1, recordings wait for room: %2").arg(UiTextTable::text(746), where);
}
