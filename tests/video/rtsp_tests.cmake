# Tests of the RTSP client and the FFmpeg stream input.

moravel_add_test(NAME test_rtsp_md5
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtsp_md5.cpp
    LIBS client_video LABELS sanitize)
moravel_add_test(NAME test_rtsp_grammar
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtsp_grammar.cpp
    LIBS client_video LABELS sanitize)

moravel_add_fuzzer(NAME fuzz_rtsp_response
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_rtsp_response.cpp
    LIBS client_video)
moravel_add_test(NAME test_rtsp_scripted
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtsp_scripted.cpp ${CMAKE_CURRENT_LIST_DIR}/RtspThreadHarness.h
    LIBS rtsp_test_support QT_MAIN LABELS tsan TIMEOUT 180)
moravel_add_test(NAME test_rtsp_gstreamer TIER sim
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtsp_gstreamer.cpp ${CMAKE_CURRENT_LIST_DIR}/RtspThreadHarness.h
    LIBS rtsp_test_support QT_MAIN LABELS tsan TIMEOUT 240)

# The stand-alone FFmpeg reader against GStreamer's RTSP server.
moravel_add_test(NAME test_ffmpeg_reader
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ffmpeg_reader.cpp
    LIBS rtsp_test_support h264_test_streams Qt5::Test QT_MAIN LABELS tsan TIMEOUT 240)
