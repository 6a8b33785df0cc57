/*
 * Overwrites the shared UI text table with numbers on request and checks for files in the language
 * folder; the five loaders have empty bodies, so calling one changes no text.
 */
#include "DuzLanguage.h"

#include "AppPaths.h"
#include "UiTextTable.h"

#include <QFileInfo>

DuzLanguage::DuzLanguage(QObject *parent)
    : QObject(parent)
{
}

void DuzLanguage::loadChinese() {}
void DuzLanguage::loadRussian() {}
void DuzLanguage::loadSpanish() {}
void DuzLanguage::loadKorean() {}
void DuzLanguage::loadGerman() {}

void DuzLanguage::showTextIds()
{
    for (int n = 1; n <= UiTextTable::Count; ++n)
        UiTextTable::assign(n, QString::number(n + 1));
}

bool DuzLanguage::languageFileExists(const QString &fileName)
{
    return QFileInfo::exists(AppPaths::appDir() + QStringLiteral("/Lan/") + fileName);
}
