zev_add_test(test_qcom_framer SOURCES tst_framer.cpp LIBS zev_link zev_testsupport LABEL unit)
