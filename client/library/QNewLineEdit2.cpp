/*
 * A text box of a report page that can take its text from a picture's note. TextBottom splits the
 * box: mouse events above it go to the text editor, and those below it go to m_grab, which handles
 * dragging the box.
 */
#include "QNewLineEdit2.h"

#include "JpgPlusImg.h"
#include "ReportTextDocument.h"

#include <QMouseEvent>
#include <QTextDocument>

#include <cmath>

QNewLineEdit2::QNewLineEdit2(QWidget *parent) : QTextEdit(parent)
{
    setDocument(new ReportTextDocument(this));
    // The box takes the size its frame gives it, however small.
    setMinimumSize(1, 1);
    m_font = font();
    // A font set in points has a pixelSize of -1; setting pixels gives GetFontSize a real value.
    m_font.setPixelSize(20);
    setFont(m_font);
}

int QNewLineEdit2::GetFontSize() const { return m_font.pixelSize(); }

void QNewLineEdit2::SetFontSize(int pixelSize)
{
    if (pixelSize == m_font.pixelSize() || pixelSize <= 0)
        return;
    m_font.setPixelSize(pixelSize);
    setFont(m_font);
}

void QNewLineEdit2::LoadFileNote(const QString &path)
{
    JpgPlusImg picture;
    if (picture.Load(path, false, nullptr))
        setText(picture.GetNote());
}

bool QNewLineEdit2::DropPictureFile(const QString &path)
{
    JpgPlusImg picture;
    if (path.isEmpty() || !picture.Load(path, false, nullptr))
        return false;
    setText(picture.GetNote());
    return true;
}

int QNewLineEdit2::TextBottom() const
{
    if (!document())
        return height();
    // A document 24.6 high gives 34: a press at y 33 edits the text, and one at 34 grabs the box.
    return static_cast<int>(document()->size().height() + 10.0);
}

void QNewLineEdit2::mousePressEvent(QMouseEvent *event)
{
    if (static_cast<int>(std::lround(event->localPos().y())) < TextBottom()) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    m_grab.press(*this, event);
}

void QNewLineEdit2::mouseMoveEvent(QMouseEvent *event)
{
    if (static_cast<int>(std::lround(event->localPos().y())) < TextBottom()) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    if (m_grab.drag(*this, event))
        emit widgetMove();
}
