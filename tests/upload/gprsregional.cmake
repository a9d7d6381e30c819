zev_add_test(test_gprsregional SOURCES tst_gprsregional.cpp GprsFixture.h GprsGolden.h LIBS zev_upload LABEL unit)
