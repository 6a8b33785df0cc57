# The decoded picture holder the event editor and the remote configuration preview read.
moravel_add_test(NAME test_source_frame_holder
    SOURCES test_source_frame_holder.cpp
    LIBS client_video
    LABELS sanitize tsan
    TIMEOUT 120)
