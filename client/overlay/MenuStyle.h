#pragma once
#include <QString>

// The program's look of a pop-up menu: white entries on grey, the entry under the pointer
// black on light grey. A menu over the video sets it on itself, as it would otherwise
// inherit the transparent background of the window it belongs to.
inline QString programMenuStyle()
{
    return QStringLiteral("color:rgb(255,255,255);background-color: rgb(102, 102, 102);"
                          "selection-background-color: rgb(200, 200, 200);selection-color:rgb(0,0,0);");
}
