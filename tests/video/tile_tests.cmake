# The video tile, its recorder and the session-frame rendering, offscreen.
moravel_add_test(NAME test_video_tile SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_video_tile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TileTestSupport.h
    LIBS client_video test_support QT_MAIN LABELS sanitize tsan)
moravel_add_test(NAME test_radiometric_rendering SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_radiometric_rendering.cpp
    LIBS client_video test_support QT_MAIN LABELS sanitize)
