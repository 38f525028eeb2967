// The launch without the interface file "MainWindow": the application quits before
// it loads the library, and the shutdown must not save over the library it never
// loaded. Its own program: a launch happens once per process.

#include "app/ZRAppTestFixture.h"

#include "app/ZRApplication.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "support/ZRLogCapture.h"

#include <gtest/gtest.h>

TEST(ZRMainWindowMissing, TheApplicationQuitsAndLeavesTheLibraryAsItWas)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRMainController& controller = *ZRMainController::defaultController();
    const ZRLibraryFolderFixture library(ZRTestEnvironment::homePath() + QStringLiteral("/Videos"));
    const QByteArray before = readFile(library.indexPath());
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("MainWindow")));

    QList<QObject*> terminations;
    ZRApplication::setTerminationObserver([&](QObject* sender) { terminations.append(sender); });
    ZRLogCapture log;
    ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller));
    controller.applicationWillFinishLaunching();
    controller.applicationDidFinishLaunching();
    ZRApplication::setTerminationObserver({});

    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot load <MainWindow.nib>"))) << log.lines.join(QLatin1Char('\n')).toStdString();
    // Quit without asking, before any later step.
    EXPECT_EQ(terminations.size(), 1);
    EXPECT_FALSE(controller.libraryWasLoaded());
    EXPECT_EQ(controller.mainWindow(), nullptr);
    EXPECT_FALSE(controller.mayContinueCrawling());

    // The shutdown runs all the same and refuses to save.
    EXPECT_TRUE(controller.applicationShouldTerminate(nullptr));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot save library: no library was loaded")));
    EXPECT_EQ(readFile(library.indexPath()), before);
    EXPECT_FALSE(QFileInfo::exists(library.folder + QStringLiteral("/Movra.library/Movra.backup.libraryindex")));
}
