/*
 * Builds the style sheet strings for the dialogs; each function returns a fixed text, apart from
 * label(), which puts in the point size. The pictures are looked up in the program's resources by
 * exact path, so a renamed resource has to be renamed here too.
 */
#include "SettingsDialogStyle.h"

namespace SettingsDialogStyle {

QString titleStrip()
{
    // Without a selector the sheet also reaches the strip's child widgets.
    return QStringLiteral("border-image:url(:/Image/res/系统配置/顶部导航栏.png);background:rgb(40,40,40);");
}

// border-image:none drops the strip's picture, which a label inside the strip would otherwise take
// over.
QString title() { return QStringLiteral("color:rgb(255,255,255);font:11pt \"Microsoft YaHei\";border-image:none;"); }

QString closeButton()
{
    // A pressed button is hovered as well; among rules of equal weight the last one wins, so
    // pressed has to come after hover.
    return QStringLiteral("QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);}"
                          "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
                          "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}");
}

QString textButton()
{
    return QStringLiteral("QPushButton{color:rgb(255,255,255);font-family:\"Microsoft YaHei\";"
                          "border-image:url(:/Image/res/系统配置/Button_normal.png);}"
                          "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
                          "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
                          "QPushButton:disabled{color:rgb(150,150,150);"
                          "border-image:url(:/Image/res/系统配置/Button_disbled.png);}");
}

// The preset images may be missing from a build; the plain background keeps the button visible.
QString sendButton()
{
    return QStringLiteral("QPushButton{background:rgb(96,96,96);border:1px solid rgb(130,130,130);border-radius:3px;"
                          "border-image:url(:/Image/res/云台控制/PlayPreset_Button-normal26x26.png);}"
                          "QPushButton:hover{background:rgb(120,120,120);"
                          "border-image:url(:/Image/res/云台控制/PlayPreset_Button-over26x26.png);}"
                          "QPushButton:pressed{background:rgb(70,70,70);"
                          "border-image:url(:/Image/res/云台控制/PlayPreset_Button-down26x26.png);}"
                          "QPushButton:disabled{background:rgb(60,60,60);border-color:rgb(80,80,80);"
                          "border-image:url(:/Image/res/云台控制/PlayPreset_Button-disable26x26.png);}");
}

QString label(int points)
{
    // label(12) yields font:12pt.
    return QStringLiteral("color:rgb(255,255,255);font:%1pt \"Microsoft YaHei\";").arg(points);
}

} // namespace SettingsDialogStyle
