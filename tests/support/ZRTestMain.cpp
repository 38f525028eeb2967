// The main of every test program: a fresh home first, then the application object
// on the offscreen platform (with the application controller for the tests of
// the application kit), then the tests.

#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#ifdef MOVRA_TEST_WIDGETS
#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"
#include "acquisition/web/ZRWebMovieResolver.h"
#include "app/ZRApplication.h"
#include "app/ZRMainController.h"
#include "kit/help/ZRHelpLink.h"
#include "kit/web/ZRBrowserWindowController.h"

// The application's own object, so that its event routing is the one tested.
using ZRTestApplication = ZRApplication;
#else
#include <QGuiApplication>
using ZRTestApplication = QGuiApplication;
#endif

int main(int argc, char* argv[])
{
    ZRTestEnvironment::setUp();
#ifdef MOVRA_TEST_WIDGETS
    // As the application does, before the application object.
    ZRHelpLink::registerURLScheme();
#endif
    ZRTestApplication application(argc, argv);
#ifdef MOVRA_TEST_WIDGETS
    // The real application controller, as the application makes it.
    ZRMainController::makeDefaultController();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
#ifdef MOVRA_TEST_WIDGETS
    // Web pages go before the application object, as when the application quits.
    ZRSelfDesctructingWebMovieLoader::destructAll();
    ZRBrowserWindowController::releaseAllWindows();
    ZRWebMovieResolver::waitForRunningResolutions(6000);
#endif
    return status;
}
