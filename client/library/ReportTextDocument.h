#pragma once

#include <QSet>
#include <QTextDocument>
#include <QUrl>

// The document of every report text field. Report texts come from ".rep" files and dropped
// pictures; an <img> or style sheet named in such HTML must not make the field read files
// or anything else, so every resource the document asks for is an empty stand-in.
class ReportTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit ReportTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSet<QUrl> m_refused; // named once in the log each
};
