/*
 * Builds the player's surroundings in setUpPlayer, which a derived test calls itself, and takes
 * them down again in TearDown. The controller and window are borrowed by plain pointer, while the
 * fixture owns the temporary folder. chooseClip picks from the clips that setUpPlayer gathered, so
 * it has to come later. The ASSERT macros in these helpers leave just the helper, not the test
 * that called it.
 */
#pragma once

// A main window in single-window mode with the player view in its container and a
// library of real clips, for the tests that drive the player.

#include "app/ZRAppTestFixture.h"

#include "app/ZRMainWindow.h"

#include <gtest/gtest.h>

class ZRPlayerFixture : public ::testing::Test {
protected:
    // Clips of the names (4 s made by writeClip unless written before) in one group.
    void setUpPlayer(const QStringList& names, double seconds = 4)
    {
        ZRTestEnvironment::resetUserDefaults();
        appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
        controller = &controllerWithMainWindow();
        controller->connectPlayerViews();
        if (!folder)
            folder = ZRTestEnvironment::makeTemporaryFolder();
        ZRArray movies = ZRArray::create();
        for (const QString& name : names) {
            const QString path = folder->path() + QLatin1Char('/') + name + QStringLiteral(".mov");
            // A file already there is kept, so a test can put its own clip in place first. The
            // written length is cut to whole seconds: 2.5 would write 2 s while the representation
            // below still gets 2.5.
            if (!QFileInfo::exists(path)) {
                ASSERT_TRUE(writeClip(path, int(seconds)));
            }
            // Clips add up over repeated calls, while the library set below holds just the latest
            // names; an index into clips counts from the first call.
            clips.append(makeMovie(folder->path(), name, seconds));
            movies.addObject(ZRValue(clips.last()));
        }
        group = makeGroup(QStringLiteral("Clips"), movies);
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { group }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        window = controller->mainWindow();
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        controller->groupContainerView()->hide();
        controller->playerView()->setParent(window->playerContainer());
        controller->playerView()->setGeometry(window->playerContainer()->rect());
        controller->playerView()->show();
    }
    void TearDown() override
    {
        // Without a call to setUpPlayer there is no controller and nothing to undo.
        if (!controller)
            return;
        if (controller->isPresenting())
            controller->togglePresentation(nullptr);
        controller->chooseNoMovie();
        // The player view goes back beside the control view, out of the window's container, so
        // that later users of the controller find it there.
        controller->playerView()->setParent(controller->playbackControlView()->parentWidget());
        controller->groupContainerView()->show();
        // The library is emptied while the clip files still exist; the temporary folder goes
        // later, with the fixture's members.
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void chooseClip(int index, bool play)
    {
        ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(clips.at(index)), false, play, false));
        // Choosing a movie returns before its video is known, so the event loop runs until it is,
        // for at most 5 s.
        ASSERT_TRUE(waitUntil([&] { return controller->currentMovieHasVideo(); }, 5000));
        if (play) {
            ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
        }
    }

    ZRMainController* controller = nullptr;
    ZRMainWindow* window = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> clips;
    ZRDictionary group;
};
