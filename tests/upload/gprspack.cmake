zev_add_test(test_gprspack SOURCES tst_gprspack.cpp GprsFixture.h GprsGolden.h LIBS zev_upload LABEL unit)
