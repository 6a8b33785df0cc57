#!/usr/bin/env bash
# Draws the file library's pictures with ImageMagick. The PNG files are kept in the
# repository; run this again after a change.
set -euo pipefail
cd "$(dirname "$0")"
second="二级导航条"; lib="库文件"; cfg="系统配置"
mkdir -p "$second" "$lib" "$cfg"

# Tab icon: a folder, grey and selected blue.
for s in "" _down; do
    c='#9aa3b5'; [ "$s" = _down ] && c='#2c6fd6'
    convert -size 16x16 xc:none -fill "$c" -draw "polygon 1,3 6,3 8,5 15,5 15,13 1,13" \
        -strip "PNG32:$second/icon_libray files$s.png"
done
# Title-strip buttons.
convert -size 16x16 xc:none -fill '#e8c060' -draw "polygon 1,3 6,3 8,5 15,5 15,13 1,13" \
    -fill '#5cb85c' -draw "rectangle 9,7 11,13 rectangle 7,9 13,11" -strip "PNG32:$lib/left_add_dir.png"
convert -size 16x16 xc:none -fill none -stroke '#ffffff' -strokewidth 2 -draw "arc 2,2 14,14 40,340" \
    -fill '#ffffff' -stroke none -draw "polygon 10,1 15,5 9,7" -strip "PNG32:$lib/Refresh_Icon.png"
convert -size 16x16 xc:none -fill '#f0f0f0' -draw "polygon 3,1 10,1 13,4 13,15 3,15" \
    -stroke '#2c6fd6' -strokewidth 1 -draw "line 5,7 11,7 line 5,10 11,10 line 5,13 9,13" -strip "PNG32:$lib/CreateReport.png"
convert -size 16x16 xc:none -fill none -stroke '#b0b0b0' -strokewidth 2 -draw "circle 7,7 7,3" \
    -draw "line 10,10 14,14" -strip "PNG32:$lib/search.png"
# Tree branch arrows.
convert -size 12x12 xc:none -fill '#d0d0d0' -draw "polygon 3,2 9,6 3,10" -strip "PNG32:$lib/树_箭头向右 - 副本.png"
convert -size 12x12 xc:none -fill '#d0d0d0' -draw "polygon 2,3 10,3 6,9" -strip "PNG32:$lib/树_箭头向下 - 副本.png"
# Strips: column titles, search strip and the bottom strip.
convert -size 64x32 gradient:'#3c4250'-'#30353f' -strip "PNG32:$lib/title.png"
convert -size 64x30 xc:'#3a3a3a' -fill none -stroke '#5a5a5a' -draw "roundrectangle 1,2 62,27 6,6" -strip "PNG32:$lib/search_strip.png"
convert -size 64x26 gradient:'#30353f'-'#282b31' -strip "PNG32:$lib/bottom.png"
# Create-subfolder dialog: bottom bar and text-button states.
convert -size 64x30 gradient:'#30353f'-'#26292f' -strip "PNG32:$cfg/底部导航栏.png"
convert -size 64x24 xc:'#4a5060' -strip "PNG32:$cfg/TextButton_over中段.png"
convert -size 64x24 xc:'#22252b' -strip "PNG32:$cfg/TextButton_down中部.png"
