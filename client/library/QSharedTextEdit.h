#pragma once

#include <QString>
#include <QTextEdit>

// The header (share index 0) and footer (share index 1) field of a report page: every
// page's header shows the text last typed into any header, and likewise the footers. The
// shared texts live for the program run only.
class QSharedTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit QSharedTextEdit(QWidget *parent = nullptr);

    void SetShareIndex(int index);
    int ShareIndex() const { return m_shareIndex; }

    // The shared text of index 0 or 1 (an empty text for any other index).
    static QString SharedText(int index);
    static void ResetSharedTexts();

public slots:
    void slot_textChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_shareIndex = 0;
};
