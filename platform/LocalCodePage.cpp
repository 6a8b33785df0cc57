#include "LocalCodePage.h"

#include <QTextCodec>

QTextCodec *LocalCodePage::codec()
{
    // Built into Qt; the lookup result is cached by Qt and never freed.
    static QTextCodec *const gb18030 = QTextCodec::codecForName("GB18030");
    return gb18030;
}

QByteArray LocalCodePage::fromUnicode(const QString &text)
{
    QTextCodec *c = codec();
    return c ? c->fromUnicode(text) : text.toUtf8();
}

QString LocalCodePage::toUnicode(const QByteArray &bytes)
{
    QTextCodec *c = codec();
    return c ? c->toUnicode(bytes) : QString::fromUtf8(bytes);
}
