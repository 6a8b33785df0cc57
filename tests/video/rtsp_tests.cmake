# Tests of the RTSP client and the FFmpeg stream input.
add_library(rtsp_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RtspScriptedServer.cpp ${CMAKE_CURRENT_LIST_DIR}/RtspScriptedServer.h
    ${CMAKE_CURRENT_LIST_DIR}/RtspPeerProcess.cpp ${CMAKE_CURRENT_LIST_DIR}/RtspPeerProcess.h
    ${CMAKE_CURRENT_LIST_DIR}/RtspRecordingSink.h)
target_include_directories(rtsp_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rtsp_test_support PUBLIC client_video test_support Qt5::Core Qt5::Network)
target_compile_definitions(rtsp_test_support PRIVATE
    MORAVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MORAVEL_PYTHON="${MORAVEL_PYTHON}")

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
moravel_add_test(NAME test_rtsp_gstreamer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_rtsp_gstreamer.cpp ${CMAKE_CURRENT_LIST_DIR}/RtspThreadHarness.h
    LIBS rtsp_test_support QT_MAIN LABELS tsan TIMEOUT 240)

# The stand-alone FFmpeg reader against GStreamer's RTSP server.
moravel_add_test(NAME test_ffmpeg_reader
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ffmpeg_reader.cpp
    LIBS rtsp_test_support h264_test_streams Qt5::Test QT_MAIN LABELS tsan TIMEOUT 240)
