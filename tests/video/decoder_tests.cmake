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
set(offscreen_leaks ${CMAKE_SOURCE_DIR}/tests/radiometry/QtOffscreenLeaks.cpp)
moravel_add_test(NAME test_rtp_decoder
    SOURCES test_rtp_decoder.cpp DecoderFakes.h ${offscreen_leaks}
    LIBS client_video h264_test_streams test_support Qt5::Test
    QT_MAIN
    LABELS sanitize
    TIMEOUT 300)
moravel_add_test(NAME test_rtp_decoder_hooks
    SOURCES test_rtp_decoder_hooks.cpp DecoderFakes.h ${offscreen_leaks}
    LIBS client_video h264_test_streams test_support
    QT_MAIN
    LABELS sanitize tsan
    TIMEOUT 240)
moravel_add_test(NAME test_rtp_decoder_gstreamer
    SOURCES test_rtp_decoder_gstreamer.cpp DecoderFakes.h ${offscreen_leaks}
    LIBS client_video rtsp_test_support rtp_test_util
    QT_MAIN
    LABELS sanitize tsan
    TIMEOUT 240)

# The tile picture's banded I420 conversion against one whole-picture conversion.
moravel_add_test(NAME test_i420_band_converter
    SOURCES test_i420_band_converter.cpp
    LIBS client_video
    LABELS sanitize)
