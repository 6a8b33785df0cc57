# Tests of the picture path: the vendor decoder interface and the window's decoder object.
# Streams are made by ffmpeg into the build folder on first use and compared with
# ffmpeg's own framemd5.
add_library(h264_test_streams STATIC H264TestStreams.cpp H264TestStreams.h)
target_include_directories(h264_test_streams PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(h264_test_streams PUBLIC Qt5::Core)

moravel_add_test(NAME test_hi264dec
    SOURCES test_hi264dec.cpp
    LIBS moravel_hidec h264_test_streams
    LABELS sanitize
    TIMEOUT 300)

moravel_add_fuzzer(NAME fuzz_hi264dec
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_hi264dec.cpp
    LIBS moravel_hidec)

# Qt's offscreen platform leaves its screen objects at exit; LeakSanitizer is told so.
moravel_add_test(NAME test_rtp_decoder
    SOURCES test_rtp_decoder.cpp DecoderFakes.h
    LIBS client_video h264_test_streams test_support Qt5::Test test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize
    TIMEOUT 300)
moravel_add_test(NAME test_rtp_decoder_hooks
    SOURCES test_rtp_decoder_hooks.cpp DecoderFakes.h
    LIBS client_video h264_test_streams test_support test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize tsan
    TIMEOUT 240)
moravel_add_test(NAME test_rtp_decoder_gstreamer TIER sim
    SOURCES test_rtp_decoder_gstreamer.cpp DecoderFakes.h
    LIBS client_video rtsp_test_support rtp_test_util test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize tsan
    TIMEOUT 240)

# The tile picture's banded I420 conversion against one whole-picture conversion.
moravel_add_test(NAME test_i420_band_converter
    SOURCES test_i420_band_converter.cpp
    LIBS client_video
    LABELS sanitize)

# The decoder's SDL2 output drawing into a widget's window on a virtual X server.
moravel_xvfb_run(xvfb_1024x768 1024x768)
add_executable(test_sdl_output ${CMAKE_CURRENT_LIST_DIR}/test_sdl_output.cpp ${CMAKE_CURRENT_LIST_DIR}/SdlX11Leaks.cpp)
# OpenCV's own codecs write and read the pictures the tests compare.
find_package(OpenCV 4 REQUIRED COMPONENTS imgcodecs)
target_link_libraries(test_sdl_output PRIVATE client_video h264_test_streams Qt5::Test test_qt_main GTest::gtest opencv_imgcodecs)
target_include_directories(test_sdl_output PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(test_sdl_output PRIVATE MORAVEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME test_sdl_output
    COMMAND ${xvfb_1024x768} $<TARGET_FILE:test_sdl_output>)
moravel_test_tier(unit test_sdl_output)
set_tests_properties(test_sdl_output PROPERTIES LABELS "sanitize" TIMEOUT 300
    SKIP_RETURN_CODE ${MORAVEL_SKIP_RETURN_CODE}
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;SDL_VIDEODRIVER=x11"
    ENVIRONMENT_MODIFICATION "${MORAVEL_TEST_ENV_MODIFICATION}")
add_dependencies(sanitize_all test_sdl_output)

# The decoder's picture copies, default parameter sets and the small display helpers.
moravel_add_test(NAME test_video_helpers
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_video_helpers.cpp
    LIBS client_video h264_test_streams test_support Qt5::Test opencv_imgcodecs test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize
    TIMEOUT 180)

# The SDL audio mixing callback on SDL's disk audio driver.
moravel_add_test(NAME test_sdl_audio
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sdl_audio.cpp
    LIBS client_video test_support
    LABELS sanitize
    TIMEOUT 180)
