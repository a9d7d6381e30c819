#pragma once

// Every test draws text as the instrument does, one point per pixel, so that
// its screenshots and size checks show what the instrument shows. The program
// sets QT_FONT_DPI before its application object (CAppStart::PrepareToolkit);
// a test's main does the same here. QtTest's own main would also fix fonts at
// 96 dots per inch (Qt::AA_Use96Dpi), so its widget and GUI mains are
// replaced by the same steps without that. zev_add_test includes this header
// in front of every test source.
#include <QtTest>

inline void ZevPointPerPixel()
{
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", QByteArray("72"));
}

#if defined(QT_WIDGETS_LIB)
#undef QTEST_MAIN_IMPL
#define QTEST_MAIN_IMPL(TestObject)                                                                          \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                  \
    ZevPointPerPixel();                                                                                      \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                       \
    QApplication app(argc, argv);                                                                            \
    QTEST_DISABLE_KEYPAD_NAVIGATION                                                                          \
    TestObject tc;                                                                                           \
    QTEST_SET_MAIN_SOURCE_PATH                                                                               \
    return QTest::qExec(&tc, argc, argv);
#elif defined(QT_GUI_LIB)
#undef QTEST_MAIN_IMPL
#define QTEST_MAIN_IMPL(TestObject)                                                                          \
    TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                  \
    ZevPointPerPixel();                                                                                      \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                       \
    QGuiApplication app(argc, argv);                                                                         \
    TestObject tc;                                                                                           \
    QTEST_SET_MAIN_SOURCE_PATH                                                                               \
    return QTest::qExec(&tc, argc, argv);
#endif
