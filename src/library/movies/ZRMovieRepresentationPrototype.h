#pragma once

#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRListID.h"
#include "platform/movie/ZRMovieTime.h"
#include "platform/movie/ZRMovieTimeRange.h"
#include "platform/values/ZRValue.h"

#include <QImage>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>

class QMimeData;
class QObject;
class QWidget;
class ZRFileSystemSnapshot;
class ZRMovie;
class ZRMovieRepresentationOriginal;
class ZRMovieRepresentationProxy;
class ZRMovieView;

// The abstract movie of the library tree. Every movie is an original, which owns
// all state, or a proxy, which shows an original in another place (smart groups,
// fanned-out groups, search results, static playlists) and reads and writes
// exactly its original's state.
//
// This class declares the whole movie interface. Stored-state operations are
// virtual and forward to proxyOriginal() here; the original overrides each with its
// own state. Everything else is computed here from those operations, so a proxy
// answers as its original does, except where its own identity counts (description,
// isEqual, unproxiedSelf, the proxy tests, canPlayPreview).
//
// Movies are made only by the factories and the init... operations, which answer
// shared pointers; the initialisers of this abstract class refuse. Main thread
// only (smart-group evaluation reads movies under a lock of its own).
class ZRMovieRepresentationPrototype : public ZRObject, public ZRLibraryItem {
public:
    ~ZRMovieRepresentationPrototype() override;

    // Initialisers --------------------------------------------------------------
    // Both refuse here: they log with the call stack, beep and answer null. The
    // original answers initWithURL, the proxies initWithOriginal; the other one is
    // inherited and refuses the same way.
    static std::shared_ptr<ZRMovieRepresentationPrototype> initWithURL(const QUrl& url, bool download);
    static std::shared_ptr<ZRMovieRepresentationPrototype> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original);

    // Factories: each makes an original.
    // Downloads when the URL must be downloaded before playing or "Always Download
    // Remote Movies" is on; a mandatory download gets a conversion order when
    // "Auto-Convert" is on.
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieRepresentationWithURL(const QUrl& url);
    // Null for a string that is no valid URL.
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieRepresentationWithURLString(const QString& string);
    // Null for a null path. The path is repaired first (fixedPath); without a repair
    // the given path is kept. A given bookmark replaces the one made from the path.
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieRepresentationWithPath(
        const QString& path, const QString& relativePath, const QByteArray& bookmark);
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieRepresentationWithPath(const QString& path);
    // With a snapshot for many movies in one pass; a saved settings record given
    // becomes the movie's own (ZRMovieRepresentationOriginal::initWithPath).
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieRepresentationWithPath(const QString& path,
        const QString& relativePath, const QByteArray& bookmark, ZRFileSystemSnapshot& snapshot,
        ZRDictionary savedSettings = {});

    // Proxies and identity -------------------------------------------------------
    bool isProxy() override { return false; }
    virtual bool isFanOutProxy() { return false; }
    virtual bool isSearchResultProxy() { return false; }
    bool isStaticPlaylistProxy() override { return false; }
    // The original a proxy stands for; null for an original.
    virtual std::shared_ptr<ZRMovieRepresentationOriginal> original() const { return nullptr; }
    ZRValue proxyOriginal() override;
    ZRValue unproxiedSelf() override;
    // The original, or the receiver itself.
    std::shared_ptr<ZRMovieRepresentationPrototype> unproxiedMovie();
    // A new proxy of the kind, made on every call; null except for originals.
    virtual std::shared_ptr<ZRMovieRepresentationProxy> proxy() { return nullptr; }
    virtual std::shared_ptr<ZRMovieRepresentationProxy> fanOutProxy() { return nullptr; }
    virtual std::shared_ptr<ZRMovieRepresentationProxy> searchResultProxy() { return nullptr; }
    virtual std::shared_ptr<ZRMovieRepresentationProxy> staticPlaylistProxy() { return nullptr; }
    // Only the very same object is equal; hashing is by identity as well.
    bool isEqual(const ZRObject& other) const override { return &other == this; }
    size_t hash() const { return std::hash<const void*>()(this); }
    // "<class: location key address>".
    QString description();
    virtual QString className() const { return QStringLiteral("ZRMovieRepresentationPrototype"); }

    // Stored state, forwarded to the original -------------------------------------
    // State flags.
    virtual void setLemon(bool lemon);
    virtual bool isLemon();
    virtual void setMissing(bool missing, bool volumeMissing);
    virtual bool isMissing();
    virtual bool isMissingVolume();
    // Location.
    virtual void setURL(const QUrl& url);
    virtual QUrl URL();
    QString path() override;
    virtual QByteArray bookmark();
    virtual void setBookmark(const QByteArray& bookmark);
    // The opened movie.
    virtual std::shared_ptr<ZRMovie> movieInstanceOnly(bool instanceOnly, bool openAsynchronously);
    virtual void releaseMovie();
    virtual void saveCurrentTime();
    virtual ZRMovieTime currentTime();
    virtual ZRMovieTime savedCurrentTime();
    virtual void setLastMovieSize(const QSizeF& size, bool isLocked);
    virtual QSizeF lastMovieSize();
    virtual bool lastMovieIsLocked();
    virtual void clearMovieState();
    // The settings record (made empty on first use); a proxy answers its original's.
    virtual ZRDictionary userSettings();
    // A number that every change of what the movie is grouped, sorted and searched
    // by raises: its names, rating, dates, counter, duration, tags and source
    // records, location and state flags (missing, lemon, downloading, crawled), and
    // each drop of one of its caches; a cache being filled does not. What is kept
    // across refreshes (the smart groups' movie facts) is taken again when it moved.
    // Code that writes such a value into the settings record itself calls
    // noteChange(). A proxy answers and raises its original's.
    virtual quint32 changeStamp();
    virtual void noteChange();
    // Tag cache.
    QString cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag) override;
    virtual void invalidateCachedLowercaseTagValues();
    // Names.
    virtual void setDisplayName(const QString& name);
    QString displayName() override;
    void invalidateDisplayNameRecursively() override;
    QString sortName() override;
    void invalidateSortNameRecursively() override;
    // Dates and counter.
    virtual void setDate(const ZRDate& date);
    virtual void recacheDate();
    ZRDate date() override;
    ZRDate creationDate() override;
    virtual void setLastPlaybackDate(const ZRDate& date);
    ZRDate lastPlaybackDate() override;
    virtual void incrementCounterOnlyIfNecessary(bool onlyIfNecessary);
    virtual void invalidateCounter();
    // The application that plays this movie.
    virtual void setApplicationPath(const QString& path);
    virtual QString applicationPath();
    // Images.
    QImage posterImage() override;
    // The index image (a contact sheet of frames).
    virtual bool indexImageHasSettings(const ZRDictionary& settings);
    virtual QImage indexImageInstanceOnly(bool instanceOnly, QObject* progressDelegate);
    // Download and conversion.
    virtual QString downloadNameWithUniqueFallBack(bool uniqueFallBack, bool startWithDisplayName);
    virtual QString intermediateDownloadTargetPath();
    // Stops the download (keeping its resume data when asked) or takes the movie out
    // of the queue; with clean-up the movie leaves the library. False when the movie
    // is not downloading.
    virtual bool cancelDownloadAndCleanUp(bool cleanUp, bool storeResumeData, bool kickOffNextDownload);
    float downloadFraction() override;
    virtual QString longDownloadStatus();
    virtual QString shortDownloadStatus();
    virtual void setDownloadingMovieBeforePlaying(bool downloading);
    virtual bool isDownloading();
    virtual bool isCurrentlyDownloading();
    virtual bool canConvertByExportingOnly(bool* exportingOnly);
    // Saving (see acquisition/web/ZRMovieRepresentationDownloads.cpp): edits that
    // saving writes (steps, angle, ratio, area); whether the opened movie can be
    // saved in place; whether the movie can be saved (to a new file when asked; the
    // out flag says whether it has edits worth saving). Saving a movie that is still
    // remote means downloading it.
    bool hasChangesRelevantForSaving();
    bool canSaveChangedMovie();
    bool canSaveAs(bool toNewFile, bool* isChanged);
    // Saves in place, or queues a remote movie for download; always false.
    bool didSaveRightAway();
    void save(QObject* sender) { didSaveRightAway(); }
    virtual bool setConversion(const ZRDictionary& conversion);
    virtual bool isConverting();
    virtual bool isCurrentlyConverting();
    // Writes the request and starts movraconverter; false when it cannot start.
    virtual bool startConversion();
    // Stops the conversion (a running converter is killed and its output removed)
    // and drops the order; false without an order. See acquisition/conversion/.
    virtual bool cancelConversionAndCleanUp(bool cleanUp, bool kickOffNextConversion);
    float conversionFraction() override;
    virtual QString shortConversionStatus();
    virtual float completionFraction();
    // Queues the movie's order (none: a conversion ended), or retries in a second
    // while a modal window shows (after a download, after a cancel).
    void kickOffConversion(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    // The cancel glyph of the movie's row in the Downloads or Conversions storage:
    // whether it may cancel (the movie downloads or converts there), and cancelling,
    // with clean-up and the next one started; NO when there is nothing to cancel.
    bool canCancelDownloadOrConversionViaMouseInCell();
    bool cancelDownloadOrConversionViaMouseInCell();
    // Automatic tagging.
    virtual void autoTag(QObject* sender);

    // Lets the search read movies' locations, settings, tags and proxies (once, when
    // the application controller is made). Other items keep the hooks in force.
    static void connectSearchHooks();

    // Download queue (class-wide, main thread) ----------------------------------------
    // With a movie: marks it downloading, tags it "Web Download" (unless "Omit Web
    // Download Tag"), queues its original and spools. With null: one active download
    // ended. Each started download first resolves its URL on a thread of its own,
    // then transfers (acquisition/web/ZRMovieRepresentationDownloads.cpp).
    static void kickOffDownload(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie);
    // Starts waiters while fewer than the concurrency setting are active.
    static void spoolDownloads();
    // "Number Of Concurrent Downloads": absent 4, 1 to 9 as set, anything else
    // unlimited (the largest integer; 0 when asked for the settings pop-up).
    static int numberOfConcurrentDownloadsForSetting(bool forSettingsPopUp);
    static void setNumberOfConcurrentDownloads(int number);
    static void removeDownloadWaiter(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    // The waiters, in order.
    static ZRArray downloadQueue();
    // Whether at least one download is active.
    static bool isLoading();
    static int numberOfActiveDownloads();

    // Location, computed --------------------------------------------------------
    QString URLString();
    QString volumePath();
    // The path, "~"-abbreviated; the URL string without a path.
    QString locationKey() override;
    // The readable form of the path; the URL string without a path.
    QString readableLocation();
    QString readableLocationPrefixedByDisplayNameIfDifferent();
    // The extension that names the movie's type (see the source for the rule).
    QString fileExtension();
    QImage icon() override;

    // State, computed -----------------------------------------------------------
    void setIsBeingCrawled(bool crawled);
    bool isBeingCrawled();
    virtual bool canPlay();
    // Whether the file counts as a still image: a short or unknown duration and an
    // extension the image reader reads.
    bool isConsideredStillImage();
    virtual bool canPlayPreview();
    bool canMove();

    // Opens the movie with the application at the path, which must be an installed
    // desktop application (openWithApplicationURL: its entry file, or a program an
    // installed entry runs); false when it is none or cannot start. Nothing runs
    // through a shell.
    bool openWithApplication(const QString& applicationPath);

    // Web origin ------------------------------------------------------------------
    // Writes "Original URL" into the file's where-from attribute and comment.
    void setOriginalURLFileAttributes();
    // Opens "Original URL" (else the movie's URL) in the desktop's web browser; only
    // web addresses are opened.
    void openOriginalURL(QObject* sender);
    void copyOriginalURL(QObject* sender);

    // Path repair and organised paths ----------------------------------------------
    // A path at which the file exists now, or null (see the source for the steps).
    static QString fixedPath(const QString& path, const QString& relativePath, const QByteArray& bookmark,
        ZRMovieRepresentationPrototype* updateURLIfNecessaryForMovieRepresentation);
    // The same within a pass over many movies, which asks each folder and volume once.
    static QString fixedPath(const QString& path, const QString& relativePath, const QByteArray& bookmark,
        ZRMovieRepresentationPrototype* updateURLIfNecessaryForMovieRepresentation, ZRFileSystemSnapshot& snapshot);
    // The folder that mirrors the ancestors (nearest first) under the base folder.
    static QString folderPathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts, bool bailOnUnderline,
        const QString& basePath, bool createFoldersIfNecessary);
    QString supposedPathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts, bool bailOnUnderline,
        bool reflectMissingState, const QStringList& possibleBasePaths, QString* getBasePath, bool includeFileExtension,
        bool createFoldersIfNecessary);
    QString availablePathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts, bool bailOnUnderline,
        bool reflectMissingState, const QStringList& possibleBasePaths, QString* getBasePath, bool includeFileExtension,
        bool* isFileMatch, bool* isAliasMatch);

    // External media libraries ---------------------------------------------------------
    void setITunesItem(const ZRDictionary& item) override;
    ZRDictionary iTunesItem();
    void setIPhotoItem(const ZRDictionary& item);
    ZRDictionary iPhotoItem();
    void setApertureItem(const ZRDictionary& item);
    ZRDictionary apertureItem();
    bool isILifeItem() override;

    // Names, values and tags ------------------------------------------------------
    // The name before the extension rules: the custom "Name", the name of the iTunes
    // or iPhoto record, else the file name; with the flag, a movie without a file
    // path is named by its download or the end of its URL (null without the flag).
    QString rawDisplayNameFromURLString(bool allowURLString);
    // The raw name with its extension added or removed (see the source).
    QString displayNameWithExtension(bool includeExtension);
    ZRValue rating() override;
    ZRValue counter() override;
    double duration() override;
    ZRValue movieFileSize() override;
    // Whole seconds since 2001 of the iPhoto record's date; the smallest value without one.
    qint64 iPhotoTimeInterval() override;
    QString stillImageRasterSignature() override;
    QString uniqueLibraryID() override;
    void setUniqueLibraryID(const QString& uniqueID) override;
    // Stores the movie's own tags (lower-case tag name -> {"Tag", "Value"}), without
    // the values that a source already gives, and drops the tag caches.
    void setTags(const ZRDictionary& tags);
    void setValueForTag(const QString& value, const QString& tag);

    // Recorded editing (ZRMovieRepresentationEditing.cpp) ----------------------------
    // Edits of the opened movie are recorded as steps under "Editing Steps" and
    // replayed whenever the movie opens; each change of length drops the cached
    // "Duration", which is then asked again. Every edit is recorded only after it
    // succeeded, so the list always describes the movie as shown.
    ZRArray editingSteps();
    // Replays the steps on the opened movie; false without one or when a step fails.
    bool performEditingSteps();
    // Keeps only the range, or removes it; false (nothing recorded) when the movie
    // is not open or the edit fails. With the flag a "Trim" or "Delete" step follows.
    bool trimToTimeRange(const ZRMovieTimeRange& range, bool recordEditingStep);
    bool deleteTimeRange(const ZRMovieTimeRange& range, bool recordEditingStep);
    // The view's cut of the movie's selection, then (when asked) a "Cut" step with
    // the selection (the zero range with nothing selected).
    bool cutFromMovieView(ZRMovieView* view, bool recordEditingStep);
    // Inserts the clipboard's movie at the movie's current time. Recording, the
    // clipboard movie is first rendered into a snippet file and that file's movie is
    // inserted, as the replay will; a paste whose snippet cannot be written is
    // refused. False (a log line) when nothing was pasted.
    bool pasteToMovieView(ZRMovieView* view, bool recordEditingStep);
    // Appends a step ("Trim", "Delete", "Cut", "Paste") with its range and, for a
    // paste, the name of its snippet file.
    void addEditingStepWithAction(const QString& action, const ZRMovieTimeRange& range, const QString& movieSnippet = {});
    // Renders the clipboard's movie into a new snippet file of this movie; its name,
    // or "" (logged) when the clipboard holds no movie or nothing could be written.
    QString writeMovieSnippetFromPasteboard(const QMimeData* pasteboard);
    // Forgets every edit: "Editing Steps", "Duration" and the snippet folder go and
    // the opened movie is given back, so that the next use opens the unedited file.
    void removeEditingSteps();
    // Deletes the movie's snippet folder; a failure is logged.
    void removeMovieSnippets();
    // The library's movie snippets folder ("" without an application controller).
    static QString movieSnippetsPath();
    // Called after a conversion wrote the rotation into the new file.
    void deleteAngle();
    // Gives the movie a conversion order holding the steps that make the movie as
    // shown (recorded steps, angle, area, ratio, selection); false when it has one.
    bool kickOffExportingToPath(const QString& exportPath, const ZRDictionary& component, bool save, bool selectionOnly,
        const ZRDictionary& settings);
    // A flattened save to the path (none: in place of the movie's file).
    bool kickOffSavingToPath(const QString& path, bool selectionOnly)
    {
        return kickOffExportingToPath(path, ZRDictionary(), true, selectionOnly, ZRDictionary());
    }
    // The order just recorded joins the conversion queue (the long-term count of
    // conversions starts afresh).
    void queueRecordedConversion();

    // The item interface, movie answers ----------------------------------------------
    bool isSpacer() override { return false; }
    QString topLevelRole() override { return {}; }
    bool isContainer() override { return false; }
    bool isSmartGroup() override { return false; }
    bool isSubsmartGroup() override { return false; }
    bool isNonSubsmartSmartGroup() override { return false; }
    bool isMovieRepresentation() override { return true; }
    // A proxy of an online item answers as its original.
    bool isOnlineItem() override;
    bool isLibraryStorageMoviesSection() override { return false; }
    bool isStorageSection() override { return false; }
    // Gives the movie the tag values that a generated subgroup stands for.
    void addTagValuesFromSubdivisionBranch(const ZRDictionary& branch) override;

protected:
    ZRMovieRepresentationPrototype();
    // The settings record for a write that changes what the movie answers: raises
    // the change stamp first.
    ZRDictionary changedSettings()
    {
        noteChange();
        return userSettings();
    }
    // Logs the refusal of an initialiser of the abstract class and beeps.
    static void refuseInitialisation(const QString& argumentKind, const QString& argument);
    std::shared_ptr<ZRMovieRepresentationPrototype> selfPointer();

public:
    // Names and metadata (ZRMovieRepresentationNames.cpp) ---------------------------
    // The name with the extension added (include) or removed; see the source.
    static QString displayNameWithExtensionIncludeExtension(
        const QString& name, const QString& extension, bool includeExtension);
    // A name from outside (a web title) that never replaces the user's own name:
    // only its extension follows the new one.
    void setDisplayNameIfNecessary(const QString& name);
    void setRatingFloatValue(float rating);
    // Whole stars: the number rounded half up.
    void setRating(const ZRValue& rating);
    // The download date; with renew, or when none is stored, now (stored).
    ZRDate invalidateDownloadDate(bool renew);
    ZRDate downloadDate();
    void incrementCounter();
    // Stores the duration in whole seconds (truncated).
    void setDuration(double seconds);
    // Seconds: the stored duration, else -1 with instance only or while crawled,
    // else the opened movie's (stored); 0 while downloading or for a lemon.
    double durationInstanceOnly(bool instanceOnly);
    // The size text, with the edited size when asked and different; null below 1 byte.
    QString movieFileSizeDescriptionIncludingEditedSize(bool includeEditedSize);
    // The application that plays the movie ("" for the built-in player) by the
    // settings and the "Application Rules", not cached; applicationPath caches it.
    QString chosenApplicationPath();

    // Tags (ZRMovieRepresentationTags.cpp) -------------------------------------------
    // Source tags (lower-case name -> ZRTagEntry); nil when there is no such source.
    ZRDictionary iTunesTags();
    ZRDictionary iPhotoTags();
    ZRDictionary apertureTags();
    ZRDictionary finderTags();
    // The own tags combined with the source tags (own values win), cached.
    ZRDictionary tagsInstanceOnly(bool instanceOnly);
    ZRDictionary tags();
    // Whether the movie has tags of its own (set in Movra, not from another source).
    bool hasOwnTags();
    // Adds the value's components to the tag's value, keeping existing spellings.
    void addValue(const QString& value, const QString& tag, int separatorIndex);
    // The value of the tag an "AccessoryTagListName: " list ID names, or "".
    QString tagValueForListID(const QString& listID);

    // --- Display values and search matching (ZRMovieRepresentationDisplayValues.cpp) ---
public:
    // The localized label of every list column a movie answers, by list ID.
    static const QMap<ZRListID, QString>& valueLabelsByListID();
    // The value shown in the column, or nil. With skipToolTipRegulars the values a
    // tool tip shows in lines of its own (name, rating, size, time, tags) answer nil.
    ZRValue valueForListID(const ZRListID& listID, bool skipToolTipRegulars);
    // One line of file facts joined by spaced mid dots: extension, protection,
    // duration, size, date added; "" without any.
    QString fileMetaDataDescriptionIncludingDuration(bool includingDuration, bool andDateAdded);
    // Name and stars, the file facts, the web description, the tags and (unless
    // "Tool Tips: Skip Dates And Counter") the dates and counter, one per line.
    QString toolTip();
    // The movie against one search string (the rule of ZRParsedQuery.h).
    bool isMatchForSearchString(const QString& string, bool searchName, bool searchMetadata, bool searchLocation);
    // Reveals the file in the file manager; logs "cannot reveal <name>" and beeps
    // when there is no file to reveal.
    void showInFinder(QObject* sender);
    // --- Movie images: covers and posters (ZRMovieRepresentationImages.cpp) ---------
public:
    // Base paths of the image files, named by the unique library ID in the cover and
    // poster images folders; the files are base + ".jpg", base + ".tiff" or the base
    // itself (an old archived image).
    QString coverImagePath();
    QString posterImagePath();
    QImage coverImage(); // coverImageInstanceOnly(false, false, false)
    QString coverImageOnlineURLString(); // "Cover URL"
    QUrl coverImageOnlineURL();
    bool hasCustomPosterImage(); // "Custom Image"
    // The cover as the movie file's icon (with "Use Covers As File Icons").
    void setCoverImageAsFileIcon(const QImage& image, bool replaceExistingIcon);
    // The view's current frame (or, for a cropped movie, what the view shows)
    // becomes the custom poster; null drops the custom poster.
    void setCustomPosterImageFromView(QWidget* view);
    // Drops the custom poster, queues the movie for the crawler and redraws it.
    void clearPosterImage();
    // Forwarded to the original.
    virtual void saveCoverImage(const QImage& image); // a null image removes the cover file
    virtual void saveCoverImage(const QByteArray& data);
    virtual void setCoverImage(const QImage& image);
    virtual void setCoverImageOnlineURLString(const QString& string);
    virtual QImage cacheCircumventingCoverImage();
    virtual QImage coverImageInstanceOnly(bool instanceOnly, bool grayScale, bool lowResolution);
    virtual void savePosterImage(const QImage& image);
    virtual QImage setPosterImage(const QImage& image, bool isCustomImage);
    virtual QImage cacheCircumventingPosterImageWithMaximumSizeApplied(bool applyMaximum, bool createIfNecessary);
    virtual QImage posterImageInstanceOnly(bool instanceOnly, bool createIfNecessary, bool grayScale, bool lowResolution);
    virtual void uncacheImages();
    virtual void uncacheImagesAfterDelay();
    virtual void invalidatePosterImageIfNotCustom();
    virtual void loadImagesInBackground();
    virtual void loadImagesInBackgroundIfNecessary();
    // Movie instances and rotation (ZRMovieRepresentationInstances.cpp)
public:
    // The opened movie, opened when needed (movieInstanceOnly(false, false)).
    std::shared_ptr<ZRMovie> movie() { return movieInstanceOnly(false, false); }
    // Whether the movie is open (or pooled for its URL) and at least playable.
    bool isMoviePlayable();
    // After a URL change: this movie's hold on its pooled movie moves to the
    // current URL. setURL does it itself; calling it again changes nothing.
    virtual void updateMoviePoolForPreviousURLString(const QString& previousURLString);
    // The rotation angle (0...359) kept per movie ("Angle") and remembered per
    // location ("Rotated Movies", unless "Forget Rotation").
    int angle();
    int angleFromMovie(const std::shared_ptr<ZRMovie>& movie);
    void rotateByAngle(int delta);
    void adjustRotationForMovie(const std::shared_ptr<ZRMovie>& movie);
    void setRotationUserDefaultAngle(int angle);
};
