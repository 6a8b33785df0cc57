#include "ComboBoxStyle.h"

QString comboBoxStyleSheet()
{
    return QStringLiteral(
        "QComboBox{font:11pt \"Microsoft YaHei\";height:25px;border-radius:4px;"
        "border:1px solid rgb(100, 100, 100);color:rgb(255,255,255);background:rgb(72, 72, 73);}"
        "QComboBox:disabled{color:rgb(170,170,170);}"
        "QComboBox::drop-down{width:20px;border:none;background:transparent;}"
        "QComboBox::drop-down:hover{background:rgba(255, 255, 255, 30);}"
        "QComboBox::down-arrow{image:url(:/Image/res/热像仪控制/drop-down_normal.png);}"
        "QComboBox::down-arrow:on{/* the arrow keeps its look while the list is open */}"
        "QComboBox QAbstractItemView{border:1px solid rgb(100, 100, 100);background:rgb(68, 69, 73);"
        "color:rgb(255,255,255);outline:none;}"
        "QComboBox QAbstractItemView::item{height:25px;color:rgb(255,255,255);}"
        "QComboBox QAbstractItemView::item:selected{height:25px;background:rgba(255, 255, 255, 40);"
        "color:rgb(230, 230, 230);}");
}
