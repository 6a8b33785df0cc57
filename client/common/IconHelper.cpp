#include "IconHelper.h"

#include "CommonResources.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

IconHelper::IconHelper(QObject *parent) : QObject(parent ? parent : QCoreApplication::instance())
{
    initCommonResources();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Image/fontawesome-webfont.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug("Reruvere-VID: icon font could not be loaded");
        return;
    }
    m_iconFont = QFont(families.first());
    m_loaded = true;
}

void IconHelper::setIcon(QLabel *label, QChar character, int pointSize)
{
    if (!label)
        return;
    m_iconFont.setPointSize(pointSize);
    label->setFont(m_iconFont);
    label->setText(character);
}

void IconHelper::setIcon(QAbstractButton *button, QChar character, int pointSize)
{
    if (!button)
        return;
    m_iconFont.setPointSize(pointSize);
    button->setFont(m_iconFont);
    button->setText(character);
}

void IconHelper::setZoomInButton(QAbstractButton *button, int pointSize)
{
    if (!button)
        return;
    setIcon(button, QChar(0xF00E), pointSize); // zoom_in
    button->setStyleSheet(QStringLiteral("color: rgb(0, 160, 230);"));
}

void IconHelper::iconPixmap(QPixmap &out, QChar character, int pointSize)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    m_iconFont.setPointSize(pointSize);
    painter.setFont(m_iconFont);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(character));
    painter.end();
    out = pixmap;
}
