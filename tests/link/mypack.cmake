zev_add_test(test_mypack_frames SOURCES tst_mypack_frames.cpp GoldenFrames.h tst_mypack_guard.h
             LIBS zev_link zev_testsupport LABEL unit)
zev_add_test(test_mypack_reading SOURCES tst_mypack_reading.cpp GoldenFrames.h tst_mypack_guard.h
             LIBS zev_link zev_testsupport LABEL unit)
zev_add_test(test_mypack_terminal SOURCES tst_mypack_terminal.cpp GoldenFrames.h tst_mypack_guard.h
             LIBS zev_link zev_testsupport LABEL unit)
