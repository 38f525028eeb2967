#pragma once

#include "acquisition/crawler/ZRCrawlerQueue.h"
#include "acquisition/crawler/ZRCrawlerServer.h"
#include "platform/values/ZRValue.h"

#include <QDBusConnection>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QMenu;
class QObject;
class ZRCrawlerRun;
class ZRMovieRepresentationPrototype;

// Media acquisition's part of the application controller: opening and adding
// movies, new files in the library folders, the crawler client, merging
// sequences, and the download and conversion counters.
//
// Still to come with acquisition: importing movies and folders, the download
// queue, merging and splitting sequences. The
// operations below keep the state and the checks their neighbours rely on; each
// says what it still lacks.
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

    // Files in the library folders that are not in the library yet.
    QStringList nonLibraryFilesFromAllVolumes(bool includeExternalVolumes);
    void includeNonLibraryFiles(const QStringList& paths, bool askForPermission, bool mayChangeAutoDetectSetting);
    // Answers whether new files were found and handled.
    bool autoDetectAndIncludeNonLibraryFiles();

    // Opens movies, folders or library folders. A library index or library settings
    // folder changes the library; one without its proper surroundings is refused.
    // Online stubs become new downloading movies that take over their names, dates,
    // posters and descriptions. Answers whether everything given could be handled.
    bool openMoviesWithURLs(const QList<QUrl>& urls, const QStringList& paths, const ZRArray& onlineStubs,
        ZRArray* getMovieRepresentations);
    void openMovieFiles(const QStringList& paths);
    // Files handed to the application (a later start's command line): opened on the
    // next pass of the event loop, with openWindowAfterDelay set meanwhile.
    void openMovieFilesAfterDelay(const QStringList& paths);
    bool openWindowAfterDelay() const { return m_openWindowAfterDelay; }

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

    // Merges movies into one sequence package (the sender's represented movies).
    void mergeSequence(QObject* sender);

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

private:
    // The online stubs' road of openMoviesWithURLs.
    bool openOnlineStubs(const ZRArray& stubs, ZRArray* getMovieRepresentations);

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
    bool m_mayContinueCrawling = false;
    qint32 m_longTermNumberOfDownloads = 0;
    qint32 m_longTermNumberOfConversions = 0;
};
