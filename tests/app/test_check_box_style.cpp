// The program's check-box look: on a dark page as on a light one, an unchecked box stands
// out from the page and a checked one shows its filled box, enabled or not.

#include "AppResources.h"
#include "CommonResources.h"
#include "ImageStyleHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// The picture of the box alone, as the check box draws it.
QImage indicatorOf(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect rect = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->grab().toImage().copy(rect);
}

} // namespace

TEST(CheckBoxStyle, BoxesStandOutOnDarkAndLightPages)
{
    initCommonResources();
    initAppResources();
    loadAppStyleSheet(QStringLiteral(":/qss/checkBoxes"));
    const struct
    {
        const char *sheet;
        QRgb page;
    } pages[] = {
        {"QWidget{background-color: rgb(60, 60, 60); color: white;}", qRgb(60, 60, 60)},
        {"QWidget{background-color: rgb(49, 49, 49); color: rgb(255, 255, 255);}", qRgb(49, 49, 49)},
        {"QWidget{background-color: #F5F5F5; color: #333333;}", qRgb(0xF5, 0xF5, 0xF5)},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.sheet);
        QWidget page;
        page.setStyleSheet(QString::fromLatin1(p.sheet));
        auto *layout = new QVBoxLayout(&page);
        auto *unchecked = new QCheckBox(QStringLiteral("Pelco-D"));
        auto *checked = new QCheckBox(QStringLiteral("ITP"));
        checked->setChecked(true);
        auto *disabled = new QCheckBox(QStringLiteral("Off"));
        disabled->setEnabled(false);
        for (QCheckBox *b : {unchecked, checked, disabled})
            layout->addWidget(b);
        page.show();

        for (QCheckBox *b : {unchecked, disabled}) {
            const QImage box = indicatorOf(b);
            ASSERT_FALSE(box.isNull());
            int contrast = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    contrast = std::max(contrast, std::abs(luminance(box.pixel(x, y)) - luminance(p.page)));
            EXPECT_GE(contrast, 60) << b->text().toStdString();
        }
        // Checked: the box is filled with the tick's colour.
        const QImage box = indicatorOf(checked);
        int blue = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb c = box.pixel(x, y);
                blue += qBlue(c) > qRed(c) + 80 ? 1 : 0;
            }
        EXPECT_GE(blue, box.width() * box.height() / 4);
    }
    qApp->setStyleSheet(QString());
}
