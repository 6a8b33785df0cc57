#pragma once

#include <QObject>
#include <QString>

// Language operations on the UI text table. The client speaks English only: each
// loader leaves the table as it is; the text-identifier view numbers every text.
class DuzLanguage : public QObject
{
    Q_OBJECT
public:
    explicit DuzLanguage(QObject *parent = nullptr);

    static void loadChinese();
    static void loadRussian();
    static void loadSpanish();
    static void loadKorean();
    static void loadGerman();

    // Replaces every text by its number plus one ("2" for text 1, "991" for text 990).
    static void showTextIds();

    // True when `fileName` names an existing entry of the folder "Lan" in the application folder.
    static bool languageFileExists(const QString &fileName);
};
