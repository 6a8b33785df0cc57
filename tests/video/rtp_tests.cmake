# Tests of video streaming: RTP reception, the depacketiser and ring, the play thread and
# RTP audio. Peers (GStreamer, ffmpeg) are started by the tests themselves.
add_library(rtp_test_util STATIC RtpTestUtil.cpp RtpTestUtil.h)
target_link_libraries(rtp_test_util PUBLIC test_support Qt5::Core Qt5::Network)

moravel_add_test(NAME test_rtp_depacketiser
    SOURCES test_rtp_depacketiser.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize)
moravel_add_test(NAME test_rtp_ring
    SOURCES test_rtp_ring.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize)
moravel_add_test(NAME test_rtp_ring_spsc
    SOURCES test_rtp_ring_spsc.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize tsan)
moravel_add_test(NAME test_rtp_thread
    SOURCES test_rtp_thread.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize tsan)
moravel_add_test(NAME test_rtp_gstreamer TIER sim
    SOURCES test_rtp_gstreamer.cpp
    LIBS client_video rtp_test_util
    QT_MAIN
    TIMEOUT 180)
moravel_add_test(NAME test_rtp_play_thread
    SOURCES test_rtp_play_thread.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize tsan)
# Every camera thread of a window and its data links, asleep without data.
# Unit although it links the RTSP peers' library: it uses only the in-process scripted server.
moravel_add_test(NAME test_idle_threads TIER unit
    SOURCES test_idle_threads.cpp
    LIBS client_video rtp_test_util rtsp_test_support test_support test_qt_offscreen_leaks
    QT_MAIN
    LABELS sanitize tsan)
moravel_add_test(NAME test_audio_alaw
    SOURCES test_audio_alaw.cpp
    LIBS client_video rtp_test_util
    LABELS sanitize)
# The audio tests play through Qt Multimedia on ALSA's null output, never on real sound
# hardware: the ALSA configuration is replaced by a fixture and PulseAudio is pointed at a
# socket that does not exist, so Qt's PulseAudio back end finds no server.
set(audio_fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures/alsa)
moravel_add_test(NAME test_audio_threads TIER sim
    SOURCES test_audio_threads.cpp
    LIBS client_video rtp_test_util
    ENV ALSA_CONFIG_PATH=${audio_fixtures}/null-output.conf PULSE_SERVER=unix:/nonexistent/moravel-pulse
    LABELS sanitize
    TIMEOUT 120)
moravel_add_test(NAME test_audio_no_device
    SOURCES test_audio_no_device.cpp
    LIBS client_video rtp_test_util
    ENV ALSA_CONFIG_PATH=${audio_fixtures}/no-output.conf PULSE_SERVER=unix:/nonexistent/moravel-pulse
    LABELS sanitize
    TIMEOUT 60)

# The depacketiser's sources are compiled into the fuzz target itself, so a fuzzing build
# instruments them for coverage.
set(video_src ${CMAKE_SOURCE_DIR}/client/video)
set(rtsp_src ${CMAKE_SOURCE_DIR}/client/shared/rtsp)
moravel_add_fuzzer(NAME fuzz_rtp_depacketiser
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_rtp_depacketiser.cpp
            ${rtsp_src}/RtpRingBuffer.cpp ${rtsp_src}/RtpRingBuffer.h
            ${rtsp_src}/RtpHeader.cpp ${rtsp_src}/RtpHeader.h
            ${rtsp_src}/ThreadWakeup.cpp ${rtsp_src}/ThreadWakeup.h
            ${video_src}/RtpAudioPackets.cpp ${video_src}/RtpAudioPackets.h
    LIBS Qt5::Core)
foreach(t fuzz_rtp_depacketiser_replay fuzz_rtp_depacketiser)
    if(TARGET ${t})
        target_include_directories(${t} PRIVATE ${video_src} ${rtsp_src})
    endif()
endforeach()
