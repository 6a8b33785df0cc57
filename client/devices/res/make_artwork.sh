#!/usr/bin/env bash
# Draws the device-management page's pictures with ImageMagick. The PNG files are kept in the
# repository; run this again after a change.
set -euo pipefail
cd "$(dirname "$0")"
second="二级导航条"; page="设备管理页面"
mkdir -p "$second" "$page"

# Tab icon: a camera, grey and selected blue.
for s in "" _down; do
    c='#9aa3b5'; [ "$s" = _down ] && c='#2c6fd6'
    convert -size 16x16 xc:none -fill "$c" -draw "roundrectangle 1,4 11,12 2,2 polygon 11,7 15,5 15,11 11,9" \
        -strip "PNG32:$second/icon_device management$s.png"
done
# Online-part arrow, down (shown) and up (hidden).
convert -size 20x20 xc:none -fill '#d0d0d0' -draw "polygon 5,7 15,7 10,13" -strip "PNG32:$page/在线的设备_箭头 向下.png"
convert -size 20x20 xc:none -fill '#d0d0d0' -draw "polygon 5,13 15,13 10,7" -strip "PNG32:$page/在线的设备_箭头 向上.png"
# Tool-bar icons.
convert -size 16x16 xc:none -fill '#5cb85c' -draw "rectangle 7,2 9,14 rectangle 2,7 14,9" -strip "PNG32:$page/add.png"
convert -size 16x16 xc:none -stroke '#e05050' -strokewidth 2 -draw "line 3,3 13,13 line 13,3 3,13" -strip "PNG32:$page/delete.png"
convert -size 16x16 xc:none -fill '#f0ad4e' -draw "polygon 2,14 2,11 11,2 14,5 5,14" -strip "PNG32:$page/modify.png"
convert -size 16x16 xc:none -fill '#9aa3b5' -draw "circle 8,8 8,3" -fill none -stroke '#2c313b' -strokewidth 2 -draw "circle 8,8 8,6" \
    -strip "PNG32:$page/remote.png"
convert -size 18x18 xc:none -fill none -stroke '#ffffff' -strokewidth 2 -draw "arc 3,3 15,15 40,340" \
    -fill '#ffffff' -stroke none -draw "polygon 12,2 16,6 11,8" -strip "PNG32:$page/refresh.png"
# Strips, tool bars, button states and separators.
convert -size 64x28 gradient:'#3c4250'-'#30353f' -strip "PNG32:$page/strip.png"
convert -size 64x35 gradient:'#2f333b'-'#282b31' -strip "PNG32:$page/toolbar.png"
convert -size 64x28 xc:'#4a5060' -strip "PNG32:$page/button_over.png"
convert -size 64x28 xc:'#22252b' -strip "PNG32:$page/button_down.png"
convert -size 2x20 xc:'#6c6c6c' -strip "PNG32:$page/separator.png"
convert -size 66x26 xc:'#484849' -fill none -stroke '#646464' -draw "roundrectangle 0,0 65,25 4,4" -strip "PNG32:$page/combo.png"
convert -size 24x26 xc:none -fill '#d0d0d0' -draw "polygon 7,10 17,10 12,16" -strip "PNG32:$page/combo_arrow.png"
convert -size 16x16 xc:'#303030' -fill none -stroke '#a0a0a0' -draw "rectangle 0,0 15,15" -strip "PNG32:$page/check_off.png"
convert -size 16x16 xc:'#303030' -fill none -stroke '#a0a0a0' -draw "rectangle 0,0 15,15" -stroke '#5cb85c' -strokewidth 2 \
    -draw "polyline 3,8 7,12 13,4" -strip "PNG32:$page/check_on.png"
