#pragma once

#include <QString>

// The table of user-visible texts. Every use names its text by number, with the
// wording beside it in a comment: UiTextTable::text(349) // "Video".
// The table is English only; DuzLanguage is the one part that assigns texts.
namespace UiTextTable {

constexpr int Count = 990;

// Text `number` (1 to Count); an empty text for any other number.
const QString &text(int number);

// Replaces text `number`; used by DuzLanguage only, while no worker thread reads the table.
void assign(int number, const QString &text);

} // namespace UiTextTable
