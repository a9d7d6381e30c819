zev_add_test(test_widget_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgetmap.cpp LIBS zev_app_ui LABEL gui)
