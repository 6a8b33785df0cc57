# The window's stream statistics, shared by the receiving, decoding and session threads.
moravel_add_test(NAME test_stream_stats
    SOURCES test_stream_stats.cpp
    LIBS client_video
    LABELS sanitize tsan)
moravel_add_test(NAME test_frame_rate_meter
    SOURCES test_frame_rate_meter.cpp
    LIBS client_video
    LABELS sanitize tsan)
