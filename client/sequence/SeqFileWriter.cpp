#include "SeqFileWriter.h"

#include <QDebug>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
bool posixRename(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

SeqFileWriter::Renamer &renamer()
{
    static SeqFileWriter::Renamer r = posixRename;
    return r;
}
} // namespace

void SeqFileWriter::setRenamer(Renamer r) { renamer() = r ? std::move(r) : Renamer(posixRename); }

SeqFileWriter::SeqFileWriter(const QString &target) : m_target(target), m_temp(target + QStringLiteral(".tmp")) {}

SeqFileWriter::~SeqFileWriter()
{
    if (!m_finished || !m_ok) {
        m_temp.close();
        QFile::remove(m_temp.fileName());
    }
}

bool SeqFileWriter::open(const SeqFileHeader &header)
{
    m_header = header;
    m_frames = 0;
    m_ok = m_temp.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && m_temp.write(reinterpret_cast<const char *>(m_header.bytes), SeqFileHeader::Size)
                  == qint64(SeqFileHeader::Size);
    if (!m_ok)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Cannot write SEQ File: %1 (%2)")
                                    .arg(m_temp.fileName(), m_temp.errorString());
    return m_ok;
}

bool SeqFileWriter::append(const uint8_t *block, int64_t length)
{
    if (!m_ok || !block || length <= 0)
        return false;
    if (m_temp.write(reinterpret_cast<const char *>(block), length) != length) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Cannot write SEQ File: %1 (%2)")
                                    .arg(m_temp.fileName(), m_temp.errorString());
        m_ok = false;
        return false;
    }
    ++m_frames;
    return true;
}

bool SeqFileWriter::finish()
{
    if (m_finished)
        return m_ok;
    m_finished = true;
    if (m_ok) {
        m_header.setFrameCount(m_frames);
        m_ok = m_temp.seek(0)
               && m_temp.write(reinterpret_cast<const char *>(m_header.bytes), SeqFileHeader::Size)
                      == qint64(SeqFileHeader::Size)
               && m_temp.flush() && ::fsync(m_temp.handle()) == 0;
    }
    m_temp.close();
    return m_ok;
}

bool SeqFileWriter::commit(QString *error)
{
    if (!m_finished || !m_ok) {
        if (error)
            *error = QStringLiteral("temporary file incomplete");
        return false;
    }
    return renamer()(m_temp.fileName(), m_target, error);
}
