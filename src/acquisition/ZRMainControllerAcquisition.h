#pragma once

#include "acquisition/crawler/ZRCrawlerQueue.h"
#include "acquisition/crawler/ZRCrawlerServer.h"
#include "platform/values/ZRValue.h"

#include <QDBusConnection>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFileDialog;
class QMenu;
class QObject;
class ZROpenPanel;
class ZRCrawlerRun;
class ZRMovieRepresentationPrototype;

// Media acquisition's part of the application controller: opening and adding
// movies, new files in the library folders, the other media libraries, the
// crawler client, merging and splitting sequences, and the download and
// conversion counters.
class ZRMainControllerAcquisition {
public:
    // URL string -> library movie: every movie of the Downloads storage under its URL
    // string and every library movie under its "Original URL". Made on first request;
    // every refresh drops it.
    ZRDictionary availableMovieRepresentationsByOriginalURLString();
    void invalidateAvailableMovieRepresentationsByOriginalURLString();

    // The crawler client (src/acquisition/crawler/, docs/crawler-connection.md). The
    // queue holds originals waiting for a movracrawler run; the current crawlers
    // hold the movies handed to the running tool.
    ZRArray crawlerQueue() const { return m_crawler.waiting(); }
    ZRArray currentCrawlers() const { return m_crawler.running(); }
    bool mayContinueCrawling() const { return m_mayContinueCrawling; }
    quint32 longTermNumberOfCrawlers() const { return m_crawler.longTermNumberOfCrawlers(); }
    // The named connection the crawler answers over: made and registered at
    // start-up, invalidated at shutdown. Null before.
    ZRCrawlerServer* crawlerServer() const { return m_crawlerServer; }
    // Registers the connection (on the session bus, or the bus given); false ("cannot
    // establish crawler server" is logged by the caller) when its name is taken or
    // there is no bus.
    bool establishCrawlerServer(const QDBusConnection& connection = QDBusConnection::sessionBus());
    void invalidateCrawlerServer();
    // The gate of the crawler: a new run starts only while it is open; opening it
    // continues at once.
    void setMayContinueCrawling(bool mayContinue);
    // The crawler's last call of a run; answers true at once.
    bool finishCrawlingSession() { return true; }
    // Stops the running movracrawler (by its handle; other processes of that name
    // are left alone), waiting for its end when asked, and puts its movies back at
    // the end of the queue.
    void stopCrawlingAndWaitUntilDone(bool waitUntilDone);
    // Shows the progress and starts the next run of at most 10 queued movies when
    // none is running, the gate is open and the connection is offered.
    void continueCrawling();
    // Queues a movie's original for crawling (marking it "Crawling"); a container
    // queues everything below it. Starts nothing: callers continue when done.
    void addCrawler(const ZRValue& item);
    // Takes a movie out of the queue and the running batch; its mark stays.
    void removeCrawler(const ZRValue& movie);
    // One reply of the crawler tool ("ZRCrawlerReply"): the movie's duration and
    // generated poster, or its unplayable mark.
    void crawlMovie(const ZRDictionary& reply);
    // The program started for each run; tests put a stand-in there.
    QString crawlerLaunchPath() const;
    void setCrawlerLaunchPath(const QString& path) { m_crawlerLaunchPath = path; }

    // === New files in the library folders (newfiles/ZRMainControllerNewFiles.cpp) ===
    //
    // Appends the files in and below the folder that may be movies of the library
    // but are not known to it (a sequence package counts as one file), skipping the
    // settings folder, aliases and paths containing "no auto-check". With "Check For
    // Non-Library Files Via Top-Level Modification Date" a folder whose date is
    // the one recorded by a check that found nothing new in it is skipped whole.
    void collectNonLibraryFiles(QStringList& list, const QString& folder, const QString& settingsFolder);
    // The new files of every library folder (those on external volumes only when
    // asked), sorted; empty when there are none.
    QStringList nonLibraryFilesFromAllVolumes(bool includeExternalVolumes);
    // Offers the files in the alert "Found New Files in Library Folder" (when asked)
    // and adds them into containers that mirror their folders, blacklists them, or
    // (when offered) stops the automatic check. False only for an empty list.
    bool includeNonLibraryFiles(const QStringList& paths, bool askForPermission, bool mayChangeAutoDetectSetting);
    // The menu item's paths (its represented object), asking when its tag is 0;
    // beeps when nothing was done.
    void includeNonLibraryFilesFromMenuItem(QObject* menuItem);
    // The automatic check; answers whether it ran and had files to offer.
    bool autoDetectAndIncludeNonLibraryFiles();

    // === The other media libraries (medialibraries/ZRMainControllerMediaLibraries.cpp) ===
    //
    // Whether a movie of another media library is left out: the library holds a
    // movie at the path already, or the path is blacklisted.
    bool ignoreILifeMediaAtPath(const QString& path);

    // === Opening and adding (opening/ZRMainControllerOpening.cpp) ===
    //
    // Opens movie files and folders (paths; URLs given with them are ignored), or
    // URLs, or online stubs (their URLs): the new movies go to the end of the
    // Temporary storage (downloading ones to the downloads container), a movie the
    // Temporary storage holds already is moved there instead of doubled, every new
    // movie is queued for the crawler, the library refreshes, and the first new
    // movie that is not downloading becomes current and plays (unless "Do Not Play
    // On Open"). A library settings folder or index among the paths makes that
    // library current instead and ends the open; one without its proper
    // surroundings is logged and offered as a file. Movies made from online stubs
    // take over their IDs, names, dates, posters and descriptions. The new movies
    // are handed out when asked for; answers whether one became current.
    bool openMoviesWithURLs(const QList<QUrl>& urls, const QStringList& paths, const ZRArray& onlineStubs,
        ZRArray* getMovieRepresentations);
    void openMovies(const QList<QUrl>& urls);
    void openMovieFiles(const QStringList& paths);
    // The forms for what the desktop hands over (files, the get-URL command): they
    // open on the next pass of the event loop, and an open that then chooses no
    // movie, or changes the library, shows a window (openWindowAfterDelay).
    void openMoviesAfterDelay(const QList<QUrl>& urls);
    void openMovieFilesAfterDelay(const QStringList& paths);
    bool openWindowAfterDelay() const { return m_openWindowAfterDelay; }
    // Adds library items (made from paths; containers stand for the movies below
    // them), or else a new movie for each URL, at the index of the default list
    // (negative: appended, a downloading movie to the download list when given).
    // A movie with one of the URLs found in the Temporary storage (smart groups
    // aside) is taken out of its list first. Every new movie is collected and
    // queued for the crawler; answers whether any was.
    bool addLibraryItems(const ZRArray& libraryItems, const QList<QUrl>& urls, const ZRArray& downloadSiblings,
        const ZRArray& defaultSiblings, qsizetype index, ZRArray* collectMovieRepresentations);

    // The Open and Add panel: the sender's tag 1 adds the chosen files and folders
    // to the downloads container, anything else opens them. Every file is shown.
    void openFile(QObject* sender);
    bool panel(QFileDialog* panel, const QString& filename) { return true; }
    // The Open URL panel (the interface file "URL"): one URL per line.
    void openURL(QObject* sender);
    void openURLOK(QObject* sender);
    void openURLCancel(QObject* sender);
    QDialog* openURLPanel() const { return m_openURLPanel; }
    QPlainTextEdit* openURLTextView() const { return m_openURLTextView; }
    QPushButton* openURLOKButton() const { return m_openURLOKButton; }
    // Opens the page "Browser.html" of the resources (how to send links from the web
    // browser to Movra) with the desktop's web browser.
    void integrateWithBrowser(QObject* sender);
    // Tests and the panel-less platform answer the Open and Add panel here (null:
    // cancelled); an empty function restores the panel.
    using ZROpenFilePanelRunner = std::function<std::optional<QList<QUrl>>(ZROpenPanel& panel)>;
    void setOpenFilePanelRunner(ZROpenFilePanelRunner runner) { m_openFilePanelRunner = std::move(runner); }

    // The numbers of downloads and conversions since their storage was last empty.
    qint32 longTermNumberOfDownloads() const { return m_longTermNumberOfDownloads; }
    qint32 longTermNumberOfConversions() const { return m_longTermNumberOfConversions; }
    void setLongTermNumberOfDownloads(qint32 count) { m_longTermNumberOfDownloads = count; }
    void setLongTermNumberOfConversions(qint32 count) { m_longTermNumberOfConversions = count; }
    // The download and conversion display (acquisition/conversion/ZRMainControllerTransferStatus.cpp):
    // the application icon's and launcher's badges from the movies of the Downloads
    // and Conversions storages (given, or the current ones); redrawing what shows a
    // movie's progress; putting a movie's file in place after a download or
    // conversion and refreshing; the long-term numbers lowered by a cancel from a
    // row and reset by a new order.
    void updateApplicationIconWithDownloads(const ZRArray& downloads, const ZRArray& conversions);
    void updateApplicationIcon();
    void updateMovieRepresentationDownloadStatus(const ZRValue& movie);
    void updateMovieRepresentationConversionStatus(const ZRValue& movie);
    void updateMovieRepresentation(const ZRValue& movie, bool fixDownloadLocation);
    void decrementLongTermNumberOfDownloads() { m_longTermNumberOfDownloads = std::max(0, m_longTermNumberOfDownloads - 1); }
    void decrementLongTermNumberOfConversions() { m_longTermNumberOfConversions = std::max(0, m_longTermNumberOfConversions - 1); }
    void invalidateLongTermNumberOfDownloads() { m_longTermNumberOfDownloads = 0; }
    void invalidateLongTermNumberOfConversions() { m_longTermNumberOfConversions = 0; }

    // Web downloads (acquisition/web/ZRMainControllerWebMovies.cpp): online results
    // downloaded as library movies (false when none was made; from a menu item: a
    // beep then).
    bool downloadMovieRepresentationOnlineStubs(const ZRArray& stubs);
    void downloadMovieRepresentationOnlineStubsFromMenuItem(QObject* menuItem);

    // === Merging and splitting sequences (sequences/ZRMainControllerSequences.cpp) ===
    //
    // The originals of the items, sorted, when they are at least two movies with
    // files, none of another media library and none a package; else nil.
    ZRArray mergeableMovieRepresentationsFromItems(const ZRArray& items);
    // The same in the items' order: what a menu item carries, since sorting a large
    // selection by name costs more than the menu; merging sorts them.
    ZRArray unsortedMergeableMovieRepresentationsFromItems(const ZRArray& items);
    ZRArray mergeableMovieRepresentations();
    // The one item's original when its file is a package; else null.
    ZRValue splittableMovieRepresentationFromItems(const ZRArray& items);
    ZRValue splittableMovieRepresentation();
    // Moves the movies' files (the sender's represented movies, else the mergeable
    // ones) into a new "mseq" package beside the first and puts one movie for it in
    // their place, once the user agreed.
    void mergeSequence(QObject* sender);
    // Moves the package's files (of the sender's represented movie, else the
    // splittable one) out beside it, each becoming a movie where the package's
    // stood, once the user agreed; an emptied package goes.
    void splitSequence(QObject* sender);
    // Tests: how merging and splitting move a file (by default moveFileToPath); an
    // empty function restores it.
    using ZRSequenceFileMover = std::function<bool(const QString& source, const QString& target)>;
    void setSequenceFileMover(ZRSequenceFileMover mover) { m_sequenceFileMover = std::move(mover); }

    // The save, convert and export commands (acquisition/export/ZRMainControllerExport.cpp,
    // docs/export-commands.md). Each records conversion orders that the conversion
    // queue carries out; copying runs here under the progress sheet. Refusals are a
    // log line and a beep; a cancelled panel or dialog ends a command quietly.
    //
    // The exporters' items in their three groups (players, others, exporters that
    // cannot be opened), each representing {"Component", "Movies"}; choosing one
    // calls the action (none: items without action).
    void addConversionComponentMenuItemsWithAction(
        const std::function<void(QAction*)>& action, QMenu* menu, const ZRArray& movies);
    // The Convert submenu's items, aimed at convert.
    void addConvertMenuItemsToMenu(QMenu* menu, const ZRArray& movies);
    // The current movie saves itself (its edits in place, or a web movie downloads).
    void save(QObject* sender);
    // A flattened save under a new name of the sender's represented movie (else the
    // current one): whole, named after the movie / its selection only.
    void saveAs(QObject* sender);
    void saveSelectionAs(QObject* sender);
    // Records a save order of the opened movie: to the path (none: in place), or,
    // with a prompt, to where the save panel says.
    void saveMovieForMovieRepresentation(const ZRValue& movie, bool selectionOnly, const QString& toFile,
        const QString& suggestedName, bool promptForName);
    // Re-encodes the item's {"Component", "Movies"} (no movies: the current one)
    // with the exporter and replaces each movie's file, once the user agreed.
    void convert(QObject* sender);
    // Tag 1 copies the movies' files; any other tag exports them (the sender's
    // represented movies). Named so since export is a keyword of the language.
    void exportMovies(QObject* sender);
    // Exports the selection of the sender's represented movie, else the current one.
    void exportSelection(QObject* sender);
    // Asks for a file (one movie) or folder (several) and an exporter, and records
    // the exports; answers whether at least one was recorded.
    bool exportMovieRepresentations(const ZRArray& movies, bool selectionOnly);
    // Fills the format selector when needed, preselects the exporter last chosen and
    // puts it in the panel; false when there are no exporters.
    bool setExportFormatSelectorAsAccessoryViewForSavePanel(QFileDialog* panel);
    // The selector's exporter becomes the panel's only file type (save panels) and
    // the one last chosen ("Export Format").
    void setExportExtension(QObject* sender);
    QComboBox* exportFormatSelector() const;

protected:
    ZRMainControllerAcquisition();
    ~ZRMainControllerAcquisition();

    QPointer<QComboBox> m_exportFormatSelector;
    // The Open URL panel's outlets (ZRMainController::setOutlet fills them).
    QPointer<QDialog> m_openURLPanel;
    QPointer<QPlainTextEdit> m_openURLTextView;
    QPointer<QPushButton> m_openURLOKButton;

private:
    // The parts of opening (opening/ZRMainControllerOpening.cpp).
    enum class ZRLibraryPathOpening { NotALibrary, Refused, Switched };
    ZRLibraryPathOpening openLibraryAtPath(const QString& path);
    void switchToLibrary(const QString& folder, const QString& databasePath);
    bool endOpenWithoutMovie();
    qsizetype removeTemporaryDuplicatesOfURLs(const QList<QUrl>& urls, const ZRArray& defaultSiblings, qsizetype index);
    static void transferOnlineStubProperties(const ZRArray& stubs, const ZRArray& movies);

    // The crawler's parts (ZRMainControllerCrawling.cpp).
    void showCrawlProgress(const ZRCrawlerQueue::Progress& progress, bool blockOnCrawling);
    void hideCrawlProgress(bool blockOnCrawling);
    void launchCrawler();
    void crawlMovieFromCaller(const ZRDictionary& reply, const ZRCrawlerServer::Caller& caller);
    void crawlerDidEnd(quint64 runNumber, int terminationStatus);
    bool applyCrawledPreviewImage(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& movie, const ZRDictionary& reply);

    ZRCrawlerServer* m_crawlerServer = nullptr;
    bool m_openWindowAfterDelay = false;
    ZRDictionary m_availableMovieRepresentationsByOriginalURLString;
    ZRCrawlerQueue m_crawler;
    std::unique_ptr<ZRCrawlerRun> m_crawlerRun;
    quint64 m_crawlerRunNumber = 0; // of the current run; each launch counts up
    QString m_crawlerLaunchPath;
    ZROpenFilePanelRunner m_openFilePanelRunner;
    ZRSequenceFileMover m_sequenceFileMover;
    bool moveSequenceFile(const QString& source, const QString& target);
    bool m_mayContinueCrawling = false;
    qint32 m_longTermNumberOfDownloads = 0;
    qint32 m_longTermNumberOfConversions = 0;
};
