// The main of every test program: a fresh home first, then the application object
// on the offscreen platform, then the tests.

#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#ifdef MOVRA_TEST_WIDGETS
#include <QApplication>
using ZRTestApplication = QApplication;
#else
#include <QGuiApplication>
using ZRTestApplication = QGuiApplication;
#endif

int main(int argc, char* argv[])
{
    ZRTestEnvironment::setUp();
    ZRTestApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
