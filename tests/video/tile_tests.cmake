# The video tile, its recorder and the session-frame rendering, offscreen.
moravel_add_test(NAME test_video_tile SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_video_tile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TileTestSupport.h
    LIBS client_video test_support test_qt_offscreen_leaks QT_MAIN LABELS sanitize tsan)
moravel_add_test(NAME test_radiometric_rendering SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_radiometric_rendering.cpp
    LIBS client_video test_support test_qt_offscreen_leaks QT_MAIN LABELS sanitize)
# The camera's JPEG frames through the same renderer, without a tile.
moravel_add_fuzzer(NAME fuzz_radiometric_jpeg_frame
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_radiometric_jpeg_frame.cpp
    LIBS client_video
    OPTIONS -max_len=65536)
moravel_add_test(NAME test_decoder_event_settings
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_decoder_event_settings.cpp
    LIBS client_video protocol_test_support camsim_runner test_support test_channel_core_main LABELS sanitize tsan TIMEOUT 180)
moravel_add_test(NAME test_tile_recorder SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_tile_recorder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TileTestSupport.h
    LIBS client_video test_support test_qt_offscreen_leaks QT_MAIN LABELS sanitize tsan TIMEOUT 300)

# Screenshots of the tile and the setup dialog for a look by eye:
# xvfb-run build/tests/video/tile_screenshot [folder]
add_executable(tile_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/tile_screenshot.cpp)
target_link_libraries(tile_screenshot PRIVATE client_video client_session test_support Qt5::Test)
target_compile_definitions(tile_screenshot PRIVATE MORAVEL_BINARY_DIR="${CMAKE_BINARY_DIR}")

# The decoder object wired to a real tile, the raw renderer and the event settings.
moravel_add_test(NAME test_decoder_wiring
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_decoder_wiring.cpp ${CMAKE_CURRENT_SOURCE_DIR}/DecoderFakes.h
    LIBS client_video h264_test_streams protocol_test_support camsim_runner test_support Qt5::Test test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize tsan
    TIMEOUT 300)
moravel_add_test(NAME test_picture_shown_log SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_picture_shown_log.cpp
    LIBS client_video test_support LABELS sanitize)
