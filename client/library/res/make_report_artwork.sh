#!/usr/bin/env bash
# Draws the report page's pictures with ImageMagick. The PNG files are kept in the
# repository; run this again after a change.
set -euo pipefail
cd "$(dirname "$0")"
second="二级导航条"; rep="报告"
mkdir -p "$second" "$rep"
# Tab icon: a sheet, grey and selected blue.
for s in normal down; do
    c='#9aa3b5'; [ "$s" = down ] && c='#2c6fd6'
    convert -size 16x16 xc:none -fill "$c" -draw "polygon 3,1 10,1 13,4 13,15 3,15" \
        -fill '#ffffff' -draw "rectangle 5,7 11,8 rectangle 5,10 11,11" -strip "PNG32:$second/icon_report_$s.png"
done
# Tool bar: export, save, print.
convert -size 16x16 xc:none -fill '#f0f0f0' -draw "polygon 3,1 10,1 13,4 13,15 3,15" \
    -fill '#d9534f' -draw "rectangle 4,9 12,13" -strip "PNG32:$rep/Icon_Export.png"
convert -size 16x16 xc:none -fill '#4a90d9' -draw "rectangle 1,1 14,14" -fill '#f0f0f0' \
    -draw "rectangle 4,2 11,6 rectangle 3,9 12,13" -strip "PNG32:$rep/Icon_Save.png"
convert -size 16x16 xc:none -fill '#d0d0d0' -draw "rectangle 1,6 14,12" -fill '#ffffff' \
    -draw "rectangle 4,1 11,6 rectangle 4,10 11,15" -strip "PNG32:$rep/Icon_print.png"
# Panel arrows.
convert -size 12x12 xc:none -fill '#d0d0d0' -draw "polygon 2,3 10,3 6,9" -strip "PNG32:$rep/按钮ShowHide_箭头向下.png"
convert -size 12x12 xc:none -fill '#d0d0d0' -draw "polygon 3,2 9,6 3,10" -strip "PNG32:$rep/按钮ShowHide_箭头向右.png"
# Icon-only buttons: insert remark, text, arrow, image; clear; pages; zoom; folder.
b() { convert -size 24x24 xc:'#3a3f4a' -fill none -stroke '#8a93a5' -draw "rectangle 0,0 23,23" "$@"; }
b -fill '#ffffff' -stroke none -draw "rectangle 5,6 18,7 rectangle 5,11 18,12 rectangle 5,16 13,17" -strip "PNG32:$rep/InsertTextComment.png"
b -fill '#ffffff' -stroke none -pointsize 16 -draw "text 7,18 'T'" -strip "PNG32:$rep/InsertText.png"
b -stroke '#ff5050' -strokewidth 2 -draw "line 5,18 17,6" -fill '#ff5050' -stroke none -draw "polygon 18,5 11,7 16,12" -strip "PNG32:$rep/InsertArrow.png"
b -fill '#5cb85c' -stroke none -draw "polygon 4,18 10,10 14,15 16,12 20,18" -fill '#f0c040' -draw "circle 16,7 16,5" -strip "PNG32:$rep/InsertImage.png"
b -stroke '#ffffff' -strokewidth 2 -draw "line 7,7 17,17 line 17,7 7,17" -strip "PNG32:$rep/Clear.png"
b -fill '#ffffff' -stroke none -draw "rectangle 11,5 12,18 rectangle 5,11 18,12" -strip "PNG32:$rep/AddPage.png"
b -fill '#ffffff' -stroke none -draw "rectangle 5,11 18,12" -strip "PNG32:$rep/DeletePage.png"
b -fill '#ffffff' -stroke none -draw "polygon 15,5 7,12 15,19" -strip "PNG32:$rep/PreviousPage.png"
b -fill '#ffffff' -stroke none -draw "polygon 8,5 16,12 8,19" -strip "PNG32:$rep/NextPage.png"
b -fill none -stroke '#ffffff' -strokewidth 2 -draw "circle 10,10 10,5 line 14,14 19,19 line 7,10 13,10" -strip "PNG32:$rep/ZoomOut.png"
b -fill none -stroke '#ffffff' -strokewidth 2 -draw "circle 10,10 10,5 line 14,14 19,19 line 7,10 13,10 line 10,7 10,13" -strip "PNG32:$rep/ZoomIn.png"
b -fill '#e8c060' -stroke none -draw "polygon 4,7 10,7 12,9 20,9 20,18 4,18" -strip "PNG32:$rep/SelectDir.png"
# The built-in report logo.
convert -size 210x90 xc:'#1d4f91' -fill '#ffffff' -font DejaVu-Sans-Bold -pointsize 34 -gravity center \
    -annotate +0-8 'Moravel' -pointsize 13 -annotate +0+26 'THERMAL IMAGING' -strip "PNG32:RuvAdoz.png"
