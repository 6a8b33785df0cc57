// The program's radio-button look: a checked button shows a filled dot that an unchecked one
// lacks, on dark pages with white text (the camera address dialog) as on light ones.

#include "AppResources.h"
#include "CommonResources.h"
#include "DialogIpAddrSettings.h"
#include "ImageStyleHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// The picture of the round box alone, as the radio button draws it.
QImage indicatorOf(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect rect = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    return button->grab().toImage().copy(rect);
}

// Pixels that differ clearly between two pictures of one size.
int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            n += d > 60 ? 1 : 0;
        }
    return n;
}

// Pixels of the dot's blue.
int bluePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qBlue(c) > qRed(c) + 80 ? 1 : 0;
        }
    return n;
}

class RadioButtonStyle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initCommonResources();
        initAppResources();
        loadAppStyleSheet(QStringLiteral(":/qss/checkBoxes"));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

} // namespace

TEST_F(RadioButtonStyle, CheckedShowsADotOnDarkAndLightPages)
{
    const struct
    {
        const char *sheet;
        QRgb page;
    } pages[] = {
        // The address dialog: white text on the dark page.
        {"QWidget{background-color: rgb(60, 60, 60);} QRadioButton{color: white;}", qRgb(60, 60, 60)},
        {"QWidget{background-color: rgb(49, 49, 49); color: rgb(255, 255, 255);}", qRgb(49, 49, 49)},
        {"QWidget{background-color: #F5F5F5; color: #333333;}", qRgb(0xF5, 0xF5, 0xF5)},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.sheet);
        QWidget page;
        page.setStyleSheet(QString::fromLatin1(p.sheet));
        auto *layout = new QVBoxLayout(&page);
        auto *checked = new QRadioButton(QStringLiteral("Auto get IP address"));
        auto *unchecked = new QRadioButton(QStringLiteral("Use the following IP address"));
        checked->setChecked(true);
        auto *disabledChecked = new QRadioButton(QStringLiteral("On"));
        auto *disabledUnchecked = new QRadioButton(QStringLiteral("Off"));
        auto *disabledGroup = new QWidget;
        auto *disabledLayout = new QVBoxLayout(disabledGroup); // its own group of exclusive buttons
        disabledLayout->addWidget(disabledChecked);
        disabledLayout->addWidget(disabledUnchecked);
        disabledChecked->setChecked(true);
        disabledGroup->setEnabled(false);
        layout->addWidget(checked);
        layout->addWidget(unchecked);
        layout->addWidget(disabledGroup);
        page.show();

        const QImage on = indicatorOf(checked), off = indicatorOf(unchecked);
        ASSERT_FALSE(on.isNull());
        ASSERT_EQ(on.size(), off.size());
        // An unchecked box stands out from the page.
        int contrast = 0;
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x)
                contrast = std::max(contrast, std::abs(luminance(off.pixel(x, y)) - luminance(p.page)));
        EXPECT_GE(contrast, 60);
        // Checked: a blue dot of a fair part of the box that the unchecked box lacks.
        const int area = on.width() * on.height();
        EXPECT_GE(differingPixels(on, off), area / 8);
        EXPECT_GE(bluePixels(on), area / 8);
        EXPECT_EQ(bluePixels(off), 0);
        // Disabled, the checked one still differs from the unchecked one.
        EXPECT_GE(differingPixels(indicatorOf(disabledChecked), indicatorOf(disabledUnchecked)), area / 8);
    }
}

// The camera address dialog itself: its two choices look different, and swap looks when the
// other one is chosen.
TEST_F(RadioButtonStyle, AddressDialogShowsWhichChoiceIsMade)
{
    DialogIpAddrSettings dialog;
    dialog.show();
    auto *autoIp = dialog.findChild<QRadioButton *>(QStringLiteral("_radioButtonAutoGetIp"));
    auto *fixedIp = dialog.findChild<QRadioButton *>(QStringLiteral("_radioButtonUseFollowingIP"));
    ASSERT_NE(autoIp, nullptr);
    ASSERT_NE(fixedIp, nullptr);
    for (int dhcp : {1, 0}) {
        SCOPED_TRACE(dhcp);
        dialog.SetDhcp(dhcp);
        QRadioButton *chosen = dhcp ? autoIp : fixedIp, *other = dhcp ? fixedIp : autoIp;
        ASSERT_TRUE(chosen->isChecked());
        ASSERT_FALSE(other->isChecked());
        const QImage on = indicatorOf(chosen), off = indicatorOf(other);
        const int area = on.width() * on.height();
        EXPECT_GE(differingPixels(on, off), area / 8);
        EXPECT_GE(bluePixels(on), area / 8);
        EXPECT_EQ(bluePixels(off), 0);
    }
}
