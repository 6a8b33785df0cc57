#!/usr/bin/env bash
# Draws the pictures of the report's folder chooser and the library's thumbnail cells with
# ImageMagick. The PNG files are kept in the repository; run this again after a change.
set -euo pipefail
cd "$(dirname "$0")"
lib="库文件"; dirs="报告/选择文件夹"
mkdir -p "$lib" "$dirs"
# Chooser title strip: a dark bar with a lighter top edge.
convert -size 210x20 gradient:'#4a4f5a'-'#2b2e35' -strip "PNG32:$dirs/顶部导航栏.png"
# Video mark laid over a video's first frame: a play triangle in a round badge.
convert -size 36x36 xc:none -fill '#000000a0' -draw "circle 18,18 18,2" \
    -fill '#ffffff' -draw "polygon 13,10 27,18 13,26" -strip "PNG32:$lib/VideoLogo.png"
# Word document logo: a sheet with a blue band and a "W".
convert -size 70x90 xc:none -fill '#f0f0f0' -draw "polygon 4,2 50,2 66,18 66,88 4,88" \
    -fill '#2b5797' -draw "rectangle 4,34 66,60" -fill '#ffffff' -pointsize 24 -draw "text 22,56 'W'" \
    -strip "PNG32:$lib/Logo_Word2.png"
# Group header strip.
convert -size 2000x22 gradient:'#3c3c3c'-'#2a2a2a' -strip "PNG32:$lib/group 底图.png"
