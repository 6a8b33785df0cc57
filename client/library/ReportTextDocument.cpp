#include "ReportTextDocument.h"

#include <QDebug>
#include <QImage>
#include <QUrl>

ReportTextDocument::ReportTextDocument(QObject *parent) : QTextDocument(parent) {}

QVariant ReportTextDocument::loadResource(int type, const QUrl &name)
{
    if (!m_refused.contains(name)) {
        m_refused.insert(name);
        qDebug().noquote() << "Report text resource not loaded:" << name.toString();
    }
    // A null answer would let QTextDocument read the file itself, so the answer is never null.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QStringLiteral("");
}
