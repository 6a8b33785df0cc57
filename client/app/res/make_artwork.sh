#!/usr/bin/env bash
# Draws the shell's pictures (title bar, window buttons, gauges, tabs, control-panel tiles)
# with ImageMagick. The PNG files are kept in the repository; run this again after a change.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold
top="顶级导航条"; second="二级导航条"; panel="控制面板"
mkdir -p "$top" "$second" "$panel"

# Title bar background.
convert -size 1069x29 gradient:'#3a4150'-'#22262e' -strip "PNG32:顶部导航栏背景.png"

# Window buttons: 28 x 24, normal / over / down.
button() { # name glyph-draw-args
    local name="$1" draw="$2" suffix="${3-28x24}"
    local states=(normal over down) fills=('#3a4150' '#5a6478' '#1b1e24')
    for i in 0 1 2; do
        local file="$top/${name}_Button-${states[$i]}${suffix}.png"
        [ -n "$suffix" ] || file="$top/${name}_Button-${states[$i]}.png"
        convert -size 28x24 xc:none -fill "${fills[$i]}" -draw "roundrectangle 0,0 27,23 4,4" \
            -stroke white -strokewidth 2 -fill none -draw "$draw" -strip "PNG32:$file"
    done
}
button Lock "roundrectangle 9,11 19,19 1,1 arc 10,4 18,14 180,360"
button Min "line 8,16 20,16"
button Restore "rectangle 8,9 17,17 line 11,6 20,6 line 20,6 20,14"
button Close "line 9,7 19,17 line 19,7 9,17"
button Max "rectangle 8,6 20,17" ""

# Gauges: 25 x 26, a letter over a level bar whose colour and height follow the band.
bands=(P0_P50 P50_P60 P60_P70 P70_P80 P80_P90 P90_P100)
colours=('#3cc85a' '#9bd23c' '#e6d232' '#f0a028' '#f06428' '#e62828')
gauge() { # prefix letter
    for i in 0 1 2 3 4 5; do
        local h=$(( 4 + i * 3 ))
        convert -size 25x26 xc:none -fill '#1b1e24' -draw "roundrectangle 0,0 24,25 3,3" \
            -fill "${colours[$i]}" -draw "rectangle 3,$(( 23 - h )) 21,23" \
            -fill white -font "$font" -pointsize 11 -gravity north -annotate +0+1 "$2" \
            -strip "PNG32:$top/$1 ${bands[$i]}.png"
    done
}
gauge CPU C
gauge RAM R
gauge 网络 N

# Tabs of the main window.
convert -size 189x32 gradient:'#4a5264'-'#2c313b' -strip "PNG32:$second/TabBtn_normal2.png"
convert -size 189x32 gradient:'#ffffff'-'#cfd6e4' -strip "PNG32:$second/TabBtn_down2.png"
for s in normal over down; do
    case $s in normal) c='#9aa3b5' ;; over) c='#ffffff' ;; down) c='#e65050' ;; esac
    convert -size 12x12 xc:none -stroke "$c" -strokewidth 2 -draw "line 2,2 9,9 line 9,2 2,9" -strip "PNG32:$second/X_$s.png"
done
for s in normal over down disablel; do
    case $s in normal) c='#3a4150' ;; over) c='#5a6478' ;; down) c='#1b1e24' ;; disablel) c='#2a2d33' ;; esac
    convert -size 20x32 xc:"$c" -strip "PNG32:$second/ToolButton_${s}_exp.png"
done
for d in Right Left; do
    for s in normal disable; do
        c='#ffffff'; [ $s = disable ] && c='#6a7080'
        pts="7,8 13,16 7,24"; [ $d = Left ] && pts="13,8 7,16 13,24"
        convert -size 20x32 xc:none -fill "$c" -draw "polygon $pts" -strip "PNG32:$second/${d}Arrow_$s.png"
    done
done
convert -size 16x16 xc:none -fill '#9aa3b5' -draw "rectangle 1,1 6,6 rectangle 9,1 14,6 rectangle 1,9 6,14 rectangle 9,9 14,14" \
    -strip "PNG32:$second/icon_control panel.png"
convert -size 16x16 xc:none -fill '#2c6fd6' -draw "rectangle 1,1 6,6 rectangle 9,1 14,6 rectangle 1,9 6,14 rectangle 9,9 14,14" \
    -strip "PNG32:$second/icon_control panel_down.png"
convert -size 64x34 gradient:'#2c313b'-'#262a32' -strip "PNG32:$second/Button第二行标签栏中间（可变形）.png"
convert -size 64x36 gradient:'#353b47'-'#2c313b' -strip "PNG32:$second/第二行标签栏底图顶端中间.png"

# Control-panel tiles and group titles.
tile() { # file top bottom border
    convert -size 274x70 gradient:"$2"-"$3" -fill none -stroke "$4" -strokewidth 2 \
        -draw "roundrectangle 1,1 272,68 6,6" -strip "PNG32:$panel/$1"
}
tile "底图_Button_ normal.png" '#46505f' '#323844' '#5a6478'
tile "底图_Button_over.png" '#f2f5fa' '#d2dae8' '#ffffff'
tile "底图_Button_ down.png" '#262a32' '#1b1e24' '#5a6478'
tile "底图_Button _disable.png" '#33363c' '#2a2d33' '#3a3d44'
convert -size 200x28 gradient:'#4a5264'-'#353b47' -strip "PNG32:$panel/标题栏 中间.png"
icon() { # file colour letter
    convert -size 46x46 xc:none -fill "$2" -draw "roundrectangle 1,1 44,44 9,9" \
        -fill white -font "$font" -pointsize 24 -gravity center -annotate +0+0 "$3" -strip "PNG32:$panel/$1"
}
icon "设备管理ICON.png" '#2c6fd6' D
icon "库文件ICON.png" '#7a4fd0' L
icon "在线预览ICON.png" '#e0562b' P
icon "全景拼接ICON.png" '#2aa198' S
icon "报告ICON.png" '#d4a017' R
icon "数据库ICON.png" '#5b8c3a' B
icon "系统配置ICON.png" '#6b7a8f' C
icon "用户管理ICON.png" '#c0397a' U
icon "电子地图ICON.png" '#3a9bd4' M
icon "事件管理ICON.png" '#d43a3a' E
icon "日志搜索ICON.png" '#8a6d3b' G
icon "存储计划ICON.png" '#4a6d8a' T
