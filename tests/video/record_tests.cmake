# Tests of the recorders: the MP4 recorder's assembler and the recorders' files judged by
# ffprobe and ffmpeg.
moravel_add_test(NAME test_mp4_assembler
    SOURCES test_mp4_assembler.cpp
    LIBS client_video_record
    LABELS sanitize)
moravel_add_test(NAME test_mp4_recorder TIER sim
    SOURCES test_mp4_recorder.cpp
    LIBS client_video_record client_video rtp_test_util media_probe
    LABELS sanitize tsan
    TIMEOUT 180)

set(record_src ${CMAKE_SOURCE_DIR}/client/video/record)
moravel_add_fuzzer(NAME fuzz_h264_frame_assembler
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_h264_frame_assembler.cpp
            ${record_src}/H264FrameAssembler.cpp ${record_src}/H264FrameAssembler.h
            ${record_src}/H264SliceHeader.cpp ${record_src}/H264SliceHeader.h
    LIBS Qt5::Core)
moravel_add_fuzzer(NAME fuzz_h264_access_unit_builder
    SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_h264_access_unit_builder.cpp
            ${record_src}/H264AccessUnitBuilder.cpp ${record_src}/H264AccessUnitBuilder.h
            ${record_src}/H264SliceHeader.cpp ${record_src}/H264SliceHeader.h)
foreach(t fuzz_h264_frame_assembler_replay fuzz_h264_frame_assembler fuzz_h264_access_unit_builder_replay
          fuzz_h264_access_unit_builder)
    if(TARGET ${t})
        target_include_directories(${t} PRIVATE ${record_src})
    endif()
endforeach()

# The overlay draws text, which needs a Qt application; Qt's offscreen platform leaves its
# screen objects behind at exit, so this one runs under ThreadSanitizer only.
moravel_add_test(NAME test_avi_recorder
    SOURCES test_avi_recorder.cpp
    LIBS client_video_record rtp_test_util media_probe
    QT_MAIN
    LABELS tsan
    TIMEOUT 300)
moravel_add_test(NAME test_recording_space_guard
    SOURCES test_recording_space_guard.cpp
    LIBS client_video_record rtp_test_util media_probe
    LABELS sanitize tsan)

moravel_add_test(NAME test_mp4_rolling_writer
    SOURCES test_mp4_rolling_writer.cpp
    LIBS client_video_record rtp_test_util media_probe
    LABELS sanitize tsan
    TIMEOUT 180)

moravel_add_test(NAME test_scheduled_remux
    SOURCES test_scheduled_remux.cpp
    LIBS client_video_record rtsp_test_support rtp_test_util media_probe test_support Qt5::Test
    QT_MAIN
    LABELS tsan
    TIMEOUT 180)

moravel_add_test(NAME test_record_queues
    SOURCES test_record_queues.cpp
    LIBS client_video_record
    LABELS sanitize tsan)

# The decoder recording through the real AVI recorder.
moravel_add_test(NAME test_decoder_recording
    SOURCES test_decoder_recording.cpp DecoderFakes.h
    LIBS client_video h264_test_streams rtp_test_util media_probe Qt5::Test
    QT_MAIN
    LABELS tsan
    TIMEOUT 300)

moravel_add_test(NAME test_avi_file_repair
    SOURCES test_avi_file_repair.cpp
    LIBS client_video_record media_probe
    LABELS sanitize tsan)

# Every recorder on a tmpfs that fills during the recording (root: a mount namespace of the
# test's own; skipped otherwise). Qt's offscreen screen objects outlive it: ThreadSanitizer only.
moravel_add_test(NAME test_full_disk_recording
    SOURCES test_full_disk_recording.cpp
    LIBS client_video client_video_record rtsp_test_support rtp_test_util media_probe test_support
    QT_MAIN
    LABELS tsan
    TIMEOUT 600)
