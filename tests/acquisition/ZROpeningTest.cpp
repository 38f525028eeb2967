// Opening and adding movies as the user does it: files, folders and library folders
// (clips made by ffmpeg), the Open and Add panel and the Open URL panel driven like
// a user, links of the product's schemes, thumbnails of the image-hosting site and
// video-site pages against a local HTTP server, and the browser-integration page
// handed to the desktop's web browser.

#include "acquisition/opening/ZRImageHostingThumbnails.h"
#include "acquisition/opening/ZRMutableArrayExtensions.h"
#include "acquisition/opening/ZRURLHandlerCommand.h"
#include "app/ZRAppTestFixture.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRResources.h"
#include "platform/gui/ZROpenPanel.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestHTTPServer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The array is the container's own, not a copy: the drop test below adds a movie to rawChildren()
// and then finds it in the group. Adding to the result therefore changes the library.
ZRArray childrenOf(const ZRDictionary& container) { return ZRLibraryContainer(container).rawChildren(); }

// Gives the short label that the tests compare. A container becomes its Name in brackets, and a
// movie the file name of its URL without the last suffix, so "Trip/Beach 10.mov" gives "Beach 10".
// Anything else gives "?", which makes a wrong item visible in a failed comparison instead of
// dropping it.
QString nameOf(const ZRValue& item)
{
    if (ZRLibraryContainer::isContainerValue(item))
        return QStringLiteral("[") + item.toDictionary().stringForKey(QStringLiteral("Name")) + QStringLiteral("]");
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    return movie ? QFileInfo(movie->URL().path()).completeBaseName() : QStringLiteral("?");
}

// The names of the items, a container as "[Name]" followed by its children.
QStringList namesOf(const ZRArray& items)
{
    QStringList names;
    for (const ZRValue& item : items) {
        names.append(nameOf(item));
        // The children are flattened into the same list, so the end of a container is not marked.
        // "[Group]", "[Smart]", "B" reads as an empty Group followed by a Smart that holds B.
        if (ZRLibraryContainer::isContainerValue(item))
            names.append(namesOf(childrenOf(item.toDictionary())));
    }
    return names;
}

QString currentName(ZRMainController& controller) { return nameOf(controller.currentMovieRepresentation()); }

// Gives each test a folder of its own and a library of two storages: "Library", which holds the
// Movies group, and an empty "Temporary". The controller is only referred to, not owned, so
// whatever a test sets in it outlasts the fixture and has to be undone in TearDown().
class ZROpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first, since a reset after the settings below would wipe them out.
        ZRTestEnvironment::resetUserDefaults();
        // Keeps opened clips from starting to play. The test of autoplay turns this off again for
        // itself.
        appDefaults().setBool(true, QStringLiteral("Do Not Play On Open"));
        // The player offers no media-key service on the bus the tests share.
        appDefaults().setBool(true, QStringLiteral("Ignore Media Keys"));
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Notes the message and answers 0 at once, so that no alert waits for a click. The other
        // texts of the alert are dropped.
        controller.setLibraryAlertRunner([this](const QString& message, const QString&, const QStringList&) {
            alerts.append(message);
            return 0;
        });
        controller.chooseNoMovie();
        temporary = makeStorage(QStringLiteral("Temporary"), ZRArray::create());
        movies = makeGroup(QStringLiteral("Movies"), ZRArray::create());
        // Marks the group as the Movies section of the library. The Add panel test relies on it:
        // it expects downloadsContainer() to be this very dictionary.
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller.setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }), temporary });
        // Follows setLibrary() so that the controller takes up the new contents before a test
        // looks at them. The tests do the same after adding to a group's children directly.
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        // Stops the crawler and waits for it before the queue is emptied, so that it is not at
        // work on a clip while the movies are removed and the folder goes away with the fixture.
        controller.stopCrawlingAndWaitUntilDone(true);
        // Walks a copy, because removeCrawler() takes movies out of the queue during the loop.
        for (const ZRValue& movie : controller.crawlerQueue().copy())
            controller.removeCrawler(movie);
        controller.chooseNoMovie();
        // The runner captures this fixture, and the controller lives on after it. Left in place,
        // the next alert would write into a destroyed object. The panel runner is cleared for the
        // same reason.
        controller.setLibraryAlertRunner({});
        controller.setOpenFilePanelRunner({});
    }

    // Makes a clip below the test's folder and returns its full path. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value, so the path
    // comes back even when writing the clip failed.
    QString clip(const QString& relativePath, int seconds = 1)
    {
        const QString path = folder->filePath(relativePath);
        EXPECT_TRUE(writeClip(path, seconds)) << relativePath.toStdString();
        return path;
    }

    ZRMainController& controller = controllerWithMainWindow();
    std::unique_ptr<QTemporaryDir> folder;
    ZRDictionary temporary;
    ZRDictionary movies;
    QStringList alerts;
};
} // namespace

// --- Files, folders and libraries ---

TEST_F(ZROpeningTest, AFileLandsInTheTemporaryStorageIsQueuedForTheCrawlerAndBecomesCurrent)
{
    const QString path = clip(QStringLiteral("Holiday.mov"));
    ZRArray made;
    // URLs go in the first argument and file paths in the second. The movies made are reported
    // through the last one, which may be nullptr when a test does not need them.
    EXPECT_TRUE(controller.openMoviesWithURLs({}, { path }, ZRArray(), &made));
    const ZRArray children = childrenOf(controller.temporaryStorage());
    ASSERT_EQ(namesOf(children), QStringList { "Holiday" });
    const auto movie = children.firstObject().objectAs<ZRMovieRepresentationPrototype>();
    EXPECT_EQ(movie->path(), path);
    // Comparing the IDs shows that the reported movie is the one in the storage and not a second
    // one for the same file.
    EXPECT_EQ(uniqueIDsOf(made), uniqueIDsOf(children));
    EXPECT_EQ(currentName(controller), "Holiday");
    EXPECT_EQ(uniqueIDsOf(controller.crawlerQueue()), uniqueIDsOf(children));
    // The new movie is the selection.
    EXPECT_EQ(uniqueIDsOf(controller.selectedLibraryItems()), uniqueIDsOf(children));
}

TEST_F(ZROpeningTest, AFolderBecomesAContainerOfItsMoviesAndSubfoldersInNameOrder)
{
    // "Beach 10" is made first and also comes first in plain character order, because "1" sorts
    // before "9". The expected order, 9 before 10, holds only if the digits are compared as
    // numbers.
    clip(QStringLiteral("Trip/Beach 10.mov"));
    clip(QStringLiteral("Trip/Beach 9.mov"));
    clip(QStringLiteral("Trip/Day 2/Museum.mov"));
    // Neither the subtitle file, nor the dot file, nor the empty folder may leave a trace: the
    // expected list has no entry for them, not even an "[Empty]".
    writeFile(folder->filePath(QStringLiteral("Trip/Beach 9.srt")), "1\n");
    writeFile(folder->filePath(QStringLiteral("Trip/.DS_Store")), "x");
    QDir().mkpath(folder->filePath(QStringLiteral("Trip/Empty")));
    ZRArray made;
    EXPECT_TRUE(controller.openMoviesWithURLs({}, { folder->filePath(QStringLiteral("Trip")) }, ZRArray(), &made));
    const ZRArray children = childrenOf(controller.temporaryStorage());
    EXPECT_EQ(namesOf(children), (QStringList { "[Trip]", "Beach 9", "Beach 10", "[Day 2]", "Museum" }));
    const ZRDictionary trip = children.firstObject().toDictionary();
    EXPECT_EQ(trip.stringForKey(QStringLiteral("Type")), "Container");
    // The reported list holds just the movies, including the one from the subfolder, without the
    // containers that stand around them in the storage.
    EXPECT_EQ(namesOf(made), (QStringList { "Beach 9", "Beach 10", "Museum" }));
    EXPECT_EQ(controller.crawlerQueue().count(), 3);
    EXPECT_EQ(currentName(controller), "Beach 9");
    // The others wait for the crawler, marked (the current one was opened).
    EXPECT_TRUE(made.objectAtIndex(1).objectAs<ZRMovieRepresentationPrototype>()->isBeingCrawled());
    EXPECT_TRUE(made.objectAtIndex(2).objectAs<ZRMovieRepresentationPrototype>()->isBeingCrawled());
}

TEST_F(ZROpeningTest, AFolderOfFilteredOutFilesAddsNothingAndShowsTheWindowWhenHandedOver)
{
    // The pattern is for a file name in any folder. The file junk.mov made below is a real clip,
    // so this setting is what has to keep it out.
    appDefaults().setObject(ZRArray { QStringLiteral("*/junk.mov") }, QStringLiteral("Blacklist"));
    // Each file has a different ground for being left out: two subtitle extensions, a leading dot
    // and the pattern of the setting.
    writeFile(folder->filePath(QStringLiteral("Extras/Film.srt")), "1\n");
    writeFile(folder->filePath(QStringLiteral("Extras/Film.sub")), "1\n");
    writeFile(folder->filePath(QStringLiteral("Extras/.hidden.mov")), "x");
    clip(QStringLiteral("Extras/junk.mov"));
    // Hidden first, so that the visible window at the end can be put down to the open.
    controller.mainWindow()->hide();
    controller.openMovieFilesAfterDelay({ folder->filePath(QStringLiteral("Extras")) });
    // The flag is up from the moment the files are handed over until the delayed open has run.
    // Waiting for it to fall is how the tests know that the open is finished.
    EXPECT_TRUE(controller.openWindowAfterDelay());
    EXPECT_TRUE(waitUntil([&] { return !controller.openWindowAfterDelay(); }));
    EXPECT_TRUE(childrenOf(controller.temporaryStorage()).isEmpty());
    EXPECT_TRUE(controller.crawlerQueue().isEmpty());
    EXPECT_TRUE(controller.mainWindow()->isVisible());
}

TEST_F(ZROpeningTest, AMovieOpenedAgainMovesInsteadOfDoubling)
{
    const QString a = clip(QStringLiteral("A.mov"));
    const QString b = clip(QStringLiteral("B.mov"));
    const QString c = clip(QStringLiteral("C.mov"));
    // Three files opened together keep the order in which they were given, which is the starting
    // point for the moves below.
    controller.openMovieFiles({ a, b, c });
    ASSERT_EQ(namesOf(childrenOf(controller.temporaryStorage())), (QStringList { "A", "B", "C" }));
    // Opened again: moved to the end.
    controller.openMovieFiles({ a });
    EXPECT_EQ(namesOf(childrenOf(controller.temporaryStorage())), (QStringList { "B", "C", "A" }));

    // Added at a place: the copy before the insertion point moves it up by one, a
    // copy in a group of the storage goes too, one in a smart group stays.
    ZRDictionary group = makeGroup(QStringLiteral("Group"), ZRArray { ZRMovieRepresentationOriginal::movieRepresentationWithPath(c) });
    ZRDictionary smart = makeGroup(QStringLiteral("Smart"), ZRArray { ZRMovieRepresentationOriginal::movieRepresentationWithPath(b) });
    smart.setBool(true, QStringLiteral("Smart"));
    ZRArray siblings = childrenOf(controller.temporaryStorage());
    siblings.addObject(group);
    siblings.addObject(smart);
    // B C A [Group: C] [Smart: B], B and C added before [Group]: the two copies before
    // the insertion point move it from 3 to 1.
    ZRArray collected;
    // Counted from 0, the row is B, C, A, [Group], [Smart]. Without the two old copies it is A,
    // [Group], [Smart], and inserting at 1 gives A, B, C, [Group], [Smart]. An index left at 3
    // would put the pair behind [Smart].
    EXPECT_TRUE(controller.addLibraryItems(ZRArray(), { QUrl::fromLocalFile(b), QUrl::fromLocalFile(c) }, ZRArray(),
        siblings, 3, &collected));
    EXPECT_EQ(namesOf(collected), (QStringList { "B", "C" }));
    // [Group] has lost its C and is empty. The last "B" is the child of [Smart], which was left
    // alone.
    EXPECT_EQ(namesOf(siblings), (QStringList { "A", "B", "C", "[Group]", "[Smart]", "B" }));
}

TEST_F(ZROpeningTest, ALibrarySettingsFolderOrIndexSwitchesTheLibraryAndEndsTheOpen)
{
    // A real clip, which would turn up in the storage if the open went on past the library path.
    const QString after = clip(QStringLiteral("After.mov"));
    // A library can be named by its settings folder or by the index file inside it. Both have to
    // lead to the folder that contains them.
    for (const char* settingsFolder : { "Movra.library", "Movra.library/Movra.libraryindex" }) {
        SCOPED_TRACE(settingsFolder);
        // Each pass gets a library in a new place, so the second pass cannot succeed merely
        // because the first one already switched to it.
        const auto parent = ZRTestEnvironment::makeTemporaryFolder();
        const ZRLibraryFolderFixture library(parent->path());
        // Points the setting to a different folder beforehand. The later match with library.folder
        // can then come only from the open.
        appDefaults().setObject(folder->path(), QStringLiteral("Library Path"));
        controller.mainWindow()->hide();
        controller.openMovieFilesAfterDelay({ library.folder + QLatin1Char('/') + QLatin1String(settingsFolder), after });
        EXPECT_TRUE(waitUntil([&] { return !controller.openWindowAfterDelay(); }));
        EXPECT_EQ(controller.libraryPath(), library.folder);
        // The later path was not looked at; the main window shows the new library.
        EXPECT_EQ(uniqueIDsOf(childrenOf(controller.temporaryStorage())), QStringList { "movie-Clip" });
        EXPECT_TRUE(controller.mainWindow()->isVisible());
    }
}

TEST_F(ZROpeningTest, ALibraryPathWithoutItsSurroundingsIsLoggedAndOfferedAsAFile)
{
    // Named like a library, but standing alone in its folder.
    const QString index = folder->filePath(QStringLiteral("Other/Old.movralibrary"));
    writeFile(index, "x");
    // A plain file bearing the name that is a folder in a real library, as in the test above.
    const QString settingsFile = folder->filePath(QStringLiteral("Loose/Movra.library"));
    writeFile(settingsFile, "x");
    const QString movie = clip(QStringLiteral("Loose/Film.mov"));
    const QString libraryPath = controller.libraryPath();
    // Capturing starts after the files are made, so that the comparison below sees just what the
    // open logs.
    ZRLogCapture log;
    EXPECT_TRUE(controller.openMoviesWithURLs({}, { index, settingsFile, movie }, ZRArray(), nullptr));
    // Compares the full texts, which are not worded alike, and their order, which is that of the
    // paths given.
    EXPECT_EQ(log.lines,
        (QStringList { QStringLiteral("<%1> appears to be a Movra library, but doesn't have proper surroundings").arg(index),
            QStringLiteral("<%1> appears to be an Movra library, but doesn't have proper surroundings").arg(settingsFile) }));
    EXPECT_EQ(controller.libraryPath(), libraryPath);
    // Both were offered to adding, where their extensions keep them out.
    EXPECT_EQ(namesOf(childrenOf(controller.temporaryStorage())), QStringList { "Film" });
}

TEST_F(ZROpeningTest, TheFirstMoviePlaysUnlessItIsStillDownloading)
{
    // Undoes the fixture's setting, which would otherwise keep the movie from playing.
    appDefaults().setBool(false, QStringLiteral("Do Not Play On Open"));
    EXPECT_TRUE(controller.openMoviesWithURLs({}, { clip(QStringLiteral("Play.mov")) }, ZRArray(), nullptr));
    EXPECT_TRUE(controller.currentMovieShouldAutoplay());
    // A first movie that must be downloaded is not chosen.
    controller.chooseNoMovie();
    // With this setting a remote movie is fetched to a file first, so there is nothing to play yet
    // when the open returns.
    appDefaults().setBool(true, QStringLiteral("Always Download Remote Movies"));
    // No route is set up for the movie, since the test looks only at the state right after the
    // download was begun.
    ZRTestHTTPServer server;
    ZRArray made;
    // The result is false although a movie was made: it went into the library, but none could be
    // opened.
    EXPECT_FALSE(controller.openMoviesWithURLs({ server.url("/remote.mov") }, {}, ZRArray(), &made));
    ASSERT_EQ(made.count(), 1);
    const auto downloading = made.firstObject().objectAs<ZRMovieRepresentationOriginal>();
    EXPECT_TRUE(downloading->isDownloading());
    EXPECT_TRUE(controller.currentMovieRepresentation().isNil());
    // Looks for the very object, not an equal one, and in the downloads container instead of the
    // Temporary storage that local files go to.
    EXPECT_TRUE(childrenOf(controller.downloadsContainer()).indexOfObjectIdenticalTo(made.firstObject()) >= 0);
    // Ends the download before the server, a local of this test, is destroyed.
    downloading->cancelDownloadAndCleanUp(false, false, false);
}

// --- URLs ---

TEST(ZRURLHandlerCommand, ProductLinksStandForWebAddresses)
{
    // Only the scheme is exchanged, whatever its letter case: the plain product schemes give http
    // and those with a final "s" give https. Other schemes pass unchanged, and so does the word
    // "movra" further along in an address.
    const struct {
        const char* given;
        const char* opened;
    } cases[] = {
        { "MOVRA://h/a.mp4", "http://h/a.mp4" },
        { "movras://h/a", "https://h/a" },
        { "Tessaly://h/b.mov", "http://h/b.mov" },
        { "youtubes://h/c", "https://h/c" },
        { "rtsp://h/a", "rtsp://h/a" },
        { "http://h/movra", "http://h/movra" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRURLHandlerCommand::webURLStringForURLString(QString::fromLatin1(c.given)), c.opened) << c.given;
}

TEST_F(ZROpeningTest, AHandedLinkOpensItsWebAddressOnTheNextPass)
{
    ZRTestHTTPServer server;
    QFile source(clip(QStringLiteral("Served.mov")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The bytes are captured by value, so the answer does not depend on the file or on locals of
    // the test.
    server.route("/served.mov", [bytes](const ZRTestHTTPRequest& request) { return ZRTestHTTPResponse::file(request, bytes); });
    const QString link = QStringLiteral("MOVRA://127.0.0.1:%1/served.mov").arg(server.port());
    // Performing the command gives no reply and only schedules the open. That is why the storage
    // is still empty two lines below and fills once events are processed.
    EXPECT_TRUE(ZRURLHandlerCommand(link).performDefaultImplementation().isNil());
    // This link does not form a URL once its scheme is exchanged. The count of 1 further down
    // shows that it adds nothing.
    EXPECT_TRUE(ZRURLHandlerCommand(QStringLiteral("movra:// no url")).performDefaultImplementation().isNil());
    EXPECT_TRUE(childrenOf(controller.temporaryStorage()).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !childrenOf(controller.temporaryStorage()).isEmpty(); }));
    // Leaves time for a second, unwanted movie to arrive before they are counted.
    QTest::qWait(50);
    const ZRArray children = childrenOf(controller.temporaryStorage());
    ASSERT_EQ(children.count(), 1);
    EXPECT_EQ(children.firstObject().objectAs<ZRMovieRepresentationPrototype>()->URL(), server.url("/served.mov"));
    // The name is in lower case because it comes from the served address, not from the file
    // "Served.mov" that supplied the bytes.
    EXPECT_EQ(currentName(controller), "served");
}

TEST_F(ZROpeningTest, ThumbnailLinksOfTheImageHostBecomeTheirFullSizePictures)
{
    ZRTestHTTPServer server;
    // The port belongs to the setting here, because the local server stands in for the site under
    // an address with a port.
    const QString domain = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QUrl thumbnail = server.url("/loc7/th_full.jpg");
    // The first page tests two things at once: the attribute is in capitals and its value has
    // spaces around it, and still the picture is found, relative to the root of the server. In the
    // other three no usable path can be read, and the thumbnail's own link is kept rather than
    // lost.
    const struct {
        const char* title;
        QByteArray page;
        QUrl opened;
    } cases[] = {
        { "page names the picture", "<p><img id=\"main\" alt=\"x\" SRC=\" loc7/full.jpg \"></p>", server.url("/loc7/full.jpg") },
        { "no image element", "<p><img SRC=\"loc7/full.jpg\"></p>", thumbnail },
        { "no closing quote", "<img id=\"main\" SRC=\"loc7/full.jpg", thumbnail },
        { "empty path", "<img id=\"main\" SRC=\"  \">", thumbnail },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Replaces the page of the previous case at the same address.
        server.page("/img.php", c.page);
        appDefaults().setObject(domain, ZRImageHostingThumbnails::DomainKey);
        QList<QUrl> urls;
        EXPECT_TRUE(addMovieURLs(urls, { thumbnail }));
        EXPECT_EQ(urls, QList<QUrl> { c.opened });
    }
    const qsizetype asked = server.requestsFor("/img.php").size();
    // One request for each of the four cases, also for those that fell back to the thumbnail.
    EXPECT_EQ(asked, 4);
    // The page is asked for the picture by its file name without the "th_": th_full.jpg becomes
    // full.jpg, and the folder is not passed on.
    EXPECT_EQ(server.requestsFor("/img.php").first().target, "/img.php?image=full.jpg");
    // Without a domain (the default) and for other links nothing is asked.
    appDefaults().removeObjectForKey(ZRImageHostingThumbnails::DomainKey);
    // One list serves both calls, and addMovieURLs() appends to it. The first call gives the first
    // two entries and the second call the third.
    QList<QUrl> urls;
    addMovieURLs(urls, { thumbnail, server.url("/other/th_a.jpg") });
    appDefaults().setObject(domain, ZRImageHostingThumbnails::DomainKey);
    // The domain is set again and matches, but the folder is not like that of the thumbnail above.
    // A "th_" at the start of the name is not enough to have the page asked for.
    addMovieURLs(urls, { server.url("/other/th_a.jpg") });
    EXPECT_EQ(urls, (QList<QUrl> { thumbnail, server.url("/other/th_a.jpg"), server.url("/other/th_a.jpg") }));
    EXPECT_EQ(server.requestsFor("/img.php").size(), asked);
}

TEST_F(ZROpeningTest, VideoSitePagesAreRefusedWithOneAlertWhileWebMovieLoadingIsOff)
{
    // Describes one site by a text that occurs in its addresses. The third link below lacks it and
    // passes as an ordinary movie.
    appDefaults().setObject(ZRDictionary { { "1", ZRDictionary { { "Marker", "videos.example" } } } },
        QStringLiteral("Video Sites"));
    QList<QUrl> urls;
    // The result is true because one of the three links remained. The refused ones are dropped
    // without holding up the rest.
    EXPECT_TRUE(addMovieURLs(urls,
        { QUrl(QStringLiteral("http://videos.example/watch?v=1")), QUrl(QStringLiteral("http://videos.example/watch?v=2")),
            QUrl(QStringLiteral("http://files.example/a.mp4")) }));
    EXPECT_EQ(urls, QList<QUrl> { QUrl(QStringLiteral("http://files.example/a.mp4")) });
    // The alert comes on the next pass, once.
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !alerts.isEmpty(); }));
    // Two links were refused, so a second alert would have to show up in this time.
    QTest::qWait(50);
    EXPECT_EQ(alerts, QStringList { "Web video download request ignored" });
    // With nothing but a refused link there is nothing to add, and the result is false.
    EXPECT_FALSE(addMovieURLs(urls, { QUrl(QStringLiteral("http://videos.example/watch?v=3")) }));
}

// --- The panels ---

TEST_F(ZROpeningTest, TheOpenURLPanelOpensTheTrimmedLinesThatFormURLs)
{
    ZRTestHTTPServer server;
    // Has to run before the panel and its parts are asked for, since the first call loads them.
    controller.openURL(nullptr);
    QDialog* panel = controller.openURLPanel();
    ASSERT_TRUE(panel && controller.openURLTextView() && controller.openURLOKButton());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(controller.openURLTextView()->toPlainText().isEmpty());
    // Mixes what a user may paste: spaces and a tab around the addresses, an empty line and a line
    // that is no URL. The address of b.mov stands before that of a.mov.
    const QString lines = QStringLiteral("   %1  \n\n  not a url \n\t%2\n").arg(server.url("/b.mov").toString(), server.url("/a.mov").toString());
    controller.openURLTextView()->setPlainText(lines);
    ZRSaveScreenshot(QStringLiteral("open-url-panel"));
    controller.openURLOKButton()->click();
    EXPECT_FALSE(panel->isVisible());
    // The movies come in the order of their URLs, not of the lines typed: b.mov was on the first
    // line and still follows a.mov.
    EXPECT_EQ(namesOf(childrenOf(controller.temporaryStorage())), (QStringList { "a", "b" }));
    // Loaded once and kept; shown again empty; Cancel opens nothing.
    controller.openURL(nullptr);
    EXPECT_EQ(controller.openURLPanel(), panel);
    EXPECT_TRUE(controller.openURLTextView()->toPlainText().isEmpty());
    controller.openURLTextView()->setPlainText(server.url("/c.mov").toString());
    controller.openURLCancel(nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(childrenOf(controller.temporaryStorage()).count(), 2);
}

namespace {
// Chooses the named items of the folder in the Open and Add panel as a user does,
// once the panel runs: goes to the folder, selects the rows, clicks the button.
struct ZROpenPanelUser {
    // Title and button text are copied while the panel is up, so that the test can compare them
    // after openFile() has returned.
    QString title;
    QString prompt;
    // Stays false if the panel never ran, which tells a test that its choice was not made.
    bool done = false;

    // Has to be called before openFile(), which does not return until the panel is closed. The
    // timer fires inside the panel's own event loop. Folder and names are captured by value
    // because the caller's temporaries are gone by then; the struct itself has to live until the
    // choice is made.
    void choose(const QString& folder, const QStringList& names)
    {
        QTimer::singleShot(0, [this, folder, names] { chooseInRunningPanel(folder, names); });
    }

private:
    void chooseInRunningPanel(const QString& folder, const QStringList& names)
    {
        // The panel may not be up yet when the timer fires, so the attempt is repeated every 20 ms
        // until a ZROpenPanel is the active modal window.
        auto* panel = qobject_cast<ZROpenPanel*>(QApplication::activeModalWidget());
        if (!panel) {
            QTimer::singleShot(20, [this, folder, names] { chooseInRunningPanel(folder, names); });
            return;
        }
        title = panel->windowTitle();
        panel->setDirectory(folder);
        QAbstractItemView* view = panel->itemViews().first();
        // Searches the rows anew on each call, since rows can shift while the folder is still
        // being read and an index kept from earlier could then point to another file. A name that
        // is not there gives an invalid index.
        const auto rowNamed = [view](const QString& name) {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (index.data().toString() == name)
                    return index;
            }
            return QModelIndex();
        };
        // The rows of the new folder need not be there right after setDirectory(). Selecting
        // before each name has its row would choose too little.
        EXPECT_TRUE(waitUntil([&] {
            return std::all_of(names.begin(), names.end(), [&](const QString& name) { return rowNamed(name).isValid(); });
        }));
        // Select without Clear adds to the selection, so the rows chosen before stay chosen.
        for (const QString& name : names)
            view->selectionModel()->select(rowNamed(name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ZRSaveScreenshot(QStringLiteral("open-panel"));
        // Read before the click, which closes the panel.
        prompt = panel->acceptButton()->text();
        panel->acceptButton()->click();
        done = true;
    }
};
} // namespace

TEST_F(ZROpeningTest, TheOpenPanelOpensFilesAndFoldersChosenTogether)
{
    clip(QStringLiteral("Pick/Zebra.mov"));
    clip(QStringLiteral("Pick/Album/Song.mov"));
    // Not chosen below, so it must not appear among the opened movies.
    clip(QStringLiteral("Pick/Left.mov"));
    QAction open;
    ZROpenPanelUser user;
    user.choose(folder->filePath(QStringLiteral("Pick")), { QStringLiteral("Zebra.mov"), QStringLiteral("Album") });
    // Returns once the panel is closed, so the checks can follow without waiting.
    controller.openFile(&open);
    EXPECT_TRUE(user.done);
    EXPECT_EQ(user.title, "Open");
    EXPECT_EQ(user.prompt, "Open");
    // The panel opens URLs: a folder's movies join one by one, in the order of their URLs.
    EXPECT_EQ(namesOf(childrenOf(controller.temporaryStorage())), (QStringList { "Song", "Zebra" }));
    EXPECT_EQ(currentName(controller), "Song");
}

TEST_F(ZROpeningTest, TheAddPanelAddsToTheDownloadsContainerAndSelectsIt)
{
    clip(QStringLiteral("Add/One.mov"));
    clip(QStringLiteral("Add/Two.mov"));
    QAction add;
    // The tag of the menu item makes the difference: the same openFile() opens for an item without
    // a tag and adds for tag 1.
    add.setProperty("tag", 1);
    ZROpenPanelUser user;
    // Chosen in the reverse of the order expected in the group, which again is that of the URLs.
    user.choose(folder->filePath(QStringLiteral("Add")), { QStringLiteral("Two.mov"), QStringLiteral("One.mov") });
    controller.openFile(&add);
    EXPECT_EQ(user.title, "Add");
    EXPECT_EQ(user.prompt, "Add");
    const ZRDictionary downloads = controller.downloadsContainer();
    EXPECT_TRUE(downloads.isIdenticalTo(movies));
    EXPECT_EQ(namesOf(childrenOf(downloads)), (QStringList { "One", "Two" }));
    EXPECT_TRUE(childrenOf(controller.temporaryStorage()).isEmpty());
    // The container is selected here and not the new movies, unlike after an open, where the movie
    // itself becomes the selection.
    EXPECT_EQ(uniqueIDsOf(controller.selectedLibraryItems()), uniqueIDsOf(ZRArray { downloads }));
    EXPECT_EQ(controller.crawlerQueue().count(), 2);
    // Nothing usable: a beep and no change.
    controller.setOpenFilePanelRunner(
        [this](ZROpenPanel&) { return QList<QUrl> { QUrl::fromLocalFile(folder->filePath(QStringLiteral("x.srt"))) }; });
    // The runner set above returns a subtitle file in place of a panel, so no simulated user is
    // needed this time.
    controller.openFile(&add);
    EXPECT_EQ(childrenOf(downloads).count(), 2);
}

TEST_F(ZROpeningTest, FilesDroppedOnTheShownGroupJoinItsEnd)
{
    const QString earlier = clip(QStringLiteral("Earlier.mov"));
    controller.openMovieFiles({ earlier });
    // Put straight into the children, past the controller, which is why the update has to follow.
    ZRLibraryContainer(movies).rawChildren().addObject(ZRMovieRepresentationOriginal::movieRepresentationWithPath(
        clip(QStringLiteral("Kept.mov"))));
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    // The drop goes to the group that the view shows, so the group has to be shown first.
    controller.setGroupItemsParent(movies);
    clip(QStringLiteral("Drop/Set/Inner.mov"));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder->filePath(QStringLiteral("Drop/Set"))), QUrl::fromLocalFile(earlier) });
    // The event only points to the data, which therefore has to outlive both calls below.
    const QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Validation comes first, as in a real drag, and answers with the action that the drop would
    // carry out.
    EXPECT_EQ(controller.validateGroupViewDrop(drop), int(Qt::CopyAction));
    EXPECT_TRUE(controller.acceptGroupViewDrop(drop));
    // In the order of their paths; the opened copy moved from the Temporary storage
    // into the group, and both new movies wait for the crawler.
    EXPECT_EQ(namesOf(childrenOf(movies)), (QStringList { "Kept", "[Set]", "Inner", "Earlier" }));
    EXPECT_TRUE(childrenOf(controller.temporaryStorage()).isEmpty());
    const QStringList queued = namesOf(controller.crawlerQueue());
    // Only the end of the queue is compared, because Earlier was already opened once and other
    // entries may stand before these two.
    EXPECT_EQ(queued.mid(queued.size() - 2), (QStringList { "Inner", "Earlier" }));
}

// --- The browser integration page ---

TEST_F(ZROpeningTest, TheBrowserPageOpensWithTheDesktopsWebBrowser)
{
    // A web browser of the desktop that notes what it was given.
    const QString given = folder->filePath(QStringLiteral("given.txt"));
    // The script writes its arguments one to a line into the file, which lets the test read back
    // exactly what the browser was started with.
    const QString browser = writeScript(folder->filePath(QStringLiteral("bin")), QStringLiteral("browser"),
        "printf '%s\\n' \"$@\" > '" + QFile::encodeName(given) + "'");
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    writeFile(applications + QStringLiteral("/test-browser.desktop"),
        "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + QFile::encodeName(browser) + " %u\n");
    const QString mimeApps = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
    // The first entry names a desktop file that the test does not create, so the search has to go
    // on to the second one.
    writeFile(mimeApps, "[Default Applications]\nx-scheme-handler/http=missing.desktop;test-browser.desktop;\n");
    controller.integrateWithBrowser(nullptr);
    // The shell creates the file before printf writes to it. Waiting for its existence alone could
    // read it while it is still empty.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(given) && !readFile(given).isEmpty(); }));
    const QString page = ZRPathForResource(QStringLiteral("Browser"), QStringLiteral("html"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(QString::fromUtf8(readFile(given)).trimmed(), QUrl::fromLocalFile(page).toString());
    // The page explains the links and carries the bookmark that makes them.
    const QString text = QString::fromUtf8(readFile(page));
    EXPECT_TRUE(text.contains(QStringLiteral("movra://"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("javascript:"))) << text.toStdString();
    // This file lies outside the test's folder and would go on naming the test browser as the
    // default for later tests.
    QFile::remove(mimeApps);
}

TEST(ZRDesktopEntryFile, DeclaresTheProductsLinkSchemes)
{
    const QString path = ZRPathForResource(QStringLiteral("com.orbitfold.Movra"), QStringLiteral("desktop"));
    ASSERT_FALSE(path.isEmpty());
    const auto entry = ZRDesktopEntry::entryWithContentsOfFile(path);
    ASSERT_TRUE(entry);
    // The link has to arrive as a single argument, with its product scheme unchanged. Turning it
    // into a web address is left to the URL handler.
    EXPECT_EQ(entry->commandForURLs({ QUrl(QStringLiteral("movra://h/a.mp4")) }),
        (QStringList { "movra", "movra://h/a.mp4" }));
    QStringList types;
    for (const QString& line : QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'))) {
        // The list is cut out by hand: 9 is the length of "MimeType=", and skipping empty parts
        // drops the one after a closing semicolon.
        if (line.startsWith(QLatin1String("MimeType=")))
            types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    for (const char* scheme : { "movra", "tessaly", "youtube" })
        EXPECT_TRUE(types.contains(QStringLiteral("x-scheme-handler/") + QLatin1String(scheme))) << scheme;
}
