#include "QSharedTextEdit.h"

#include "ReportTextDocument.h"

namespace {
QString sharedTexts[2];
bool isShared(int index) { return index == 0 || index == 1; }
} // namespace

QSharedTextEdit::QSharedTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setDocument(new ReportTextDocument(this));
    // The footer is one line high, less than a text edit asks for.
    setMinimumSize(1, 1);
    connect(this, &QTextEdit::textChanged, this, &QSharedTextEdit::slot_textChanged);
}

void QSharedTextEdit::SetShareIndex(int index) { m_shareIndex = index; }

QString QSharedTextEdit::SharedText(int index) { return isShared(index) ? sharedTexts[index] : QString(); }

void QSharedTextEdit::ResetSharedTexts()
{
    sharedTexts[0].clear();
    sharedTexts[1].clear();
}

void QSharedTextEdit::slot_textChanged()
{
    if (!isShared(m_shareIndex))
        return;
    const QString text = toPlainText();
    if (text != sharedTexts[m_shareIndex])
        sharedTexts[m_shareIndex] = text;
}

void QSharedTextEdit::showEvent(QShowEvent *)
{
    // The base class's show handling is not needed: a text edit does nothing on show.
    if (isShared(m_shareIndex) && toPlainText() != sharedTexts[m_shareIndex])
        setText(sharedTexts[m_shareIndex]);
}
