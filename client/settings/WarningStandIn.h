#pragma once

#include <QString>

// A plain modal warning with one text and an OK button, object name "DlgWarning". It
// stands in for the shared frameless warning dialog until that one is wired in here; the
// callers only show a text and do not use the answer.
class WarningStandIn
{
public:
    // Shows the text modally; returns the dialog's exec result.
    static int show(const QString &mainText);
};
