// Filling the controller's menus when they open and validating every item of the
// menu bar and the context menus (ZRMainControllerMenus; installed by
// ZRMenuValidation). The rules go in their order: an item holding a submenu is
// judged by the submenu, then items known by identity, then by action name, then
// the editing actions; any other item is enabled.

#include "app/ZRMainController.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "kit/help/ZRHelpManager.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSortFunctions.h"
#include "library/tags/ZRTagValueIndex.h"
#include "metadata/completion/ZRTagValueButton.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QWidgetAction>

#include <functional>

namespace {
// Decides whether a menu item is enabled and brings its title and check mark up to date, and
// rebuilds or re-ticks the controller's menus when they open. Validation passes an item through a
// chain of checks that either answer or decline; an empty optional means declined, which is
// different from a false answer. The filling side picks its branch by comparing the menu's pointer
// with the controller's menus. Both sides read the controller's state and the user defaults at
// that moment and share the rule for which movies an action applies to. Items created here
// therefore need the action name and represented object that validation later looks up.
ZRMainController& controllerOf(ZRMainControllerMenus* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;
Movie movieOf(const ZRValue& value) { return value.objectAs<ZRMovieRepresentationPrototype>(); }

bool isShown(const QWidget* window) { return window && window->isVisible(); }
bool isKey(const QWidget* window) { return window && window->isActiveWindow(); }

// Answers null unless the player view sits inside a separate top-level widget. QWidget::window()
// returns the widget itself when it has no parent window, and that case is excluded too.
QWidget* playerWindowOf(ZRMainController& controller)
{
    QWidget* player = controller.playerView();
    QWidget* window = player ? player->window() : nullptr;
    return window && window->isWindow() && window != player ? window : nullptr;
}

bool playerWindowIsShown(ZRMainController& controller) { return isShown(playerWindowOf(controller)); }

// Null when there is no current movie, or when the value is not a movie.
Movie currentMovie(ZRMainController& controller) { return movieOf(controller.currentMovieRepresentation()); }

// The movies of export:: the represented array, else the rule's.
ZRArray exportMovies(ZRMainController& controller, const QAction* item)
{
    // A represented array wins even when it is empty; everyMovie then answers false and the item
    // is disabled.
    const ZRValue represented = representedObject(item);
    return represented.isArray() ? represented.toArray() : controller.actionMovieRepresentations();
}

// The conversion menu's movies: the current movie alone, else the rule's.
ZRArray conversionMovies(ZRMainController& controller)
{
    // Unlike exportMovies, this puts the current movie ahead of any selection.
    if (const ZRValue current = controller.currentMovieRepresentation(); movieOf(current))
        return ZRArray { current };
    return controller.actionMovieRepresentations();
}

// False for no movies at all, so an item is not enabled for nothing to do. It stops at the first
// failure, which means a test that also gathers information may not have seen the later movies.
bool everyMovie(const ZRArray& movies, const std::function<bool(ZRMovieRepresentationPrototype&)>& test)
{
    if (movies.isNil() || movies.isEmpty())
        return false;
    for (const ZRValue& value : movies) {
        const Movie movie = movieOf(value);
        if (!movie || !test(*movie))
            return false;
    }
    return true;
}

// Stricter than the export rule: a movie that can be converted by exporting only is refused here
// and accepted there.
bool convertsWithoutExportingOnly(ZRMovieRepresentationPrototype& movie)
{
    bool exportingOnly = false;
    return movie.canConvertByExportingOnly(&exportingOnly) && !exportingOnly;
}

// --- Items holding a submenu ---

bool validateSubmenu(ZRMainController& controller, QMenu* submenu)
{
    // The controller's submenus are recognised by pointer; a submenu that matches none of them is
    // enabled.
    if (submenu == controller.lastWatchedMenu())
        return !controller.lastWatchedMovieRepresentations().isEmpty();
    if (submenu == controller.ratingMenu()) {
        const ZRArray movies = controller.actionMovieRepresentations();
        // One online item among the movies is enough to disable rating for all of them.
        return !movies.isEmpty() && !containsOnlineItem(movies);
    }
    if (submenu == controller.columnMenu()) {
        // Columns can be chosen only while the list sits in a window and the first tab, index 0,
        // is shown.
        QWidget* list = controller.groupList();
        return list && ZRMainControllerApplication::windowOfView(list) && controller.groupTabView()
            && controller.groupTabView()->currentIndex() == 0;
    }
    if (submenu == controller.sortMenu())
        return !controller.selectedNonTopLevelContainer().isNil();
    if (submenu == controller.rearrangeMenu()) {
        // A nil container is tested first, so ZRLibraryContainer is not constructed from one.
        const ZRDictionary container = controller.selectedContainer();
        return !container.isNil() && ZRLibraryContainer(container).canRearrangeChildrenInTheory(true);
    }
    if (submenu == controller.presentationModeMenu())
        return controller.currentMovieHasVideo() && playerWindowIsShown(controller);
    if (submenu == controller.conversionMenu())
        return everyMovie(conversionMovies(controller), convertsWithoutExportingOnly);
    return true;
}

// --- Items known by identity ---

std::optional<bool> validateKnownItem(ZRMainController& controller, QAction* item)
{
    // An empty optional sends the item on to the rules by action name; false would disable it at
    // once.
    const bool presenting = controller.isPresenting();
    if (item == controller.hoverPlaybackControlsMenuItem()) {
        // Presentation and window mode have separate defaults. Both store the opposite of what the
        // item shows: a true "Static" value removes the tick.
        const QString key = presenting ? QStringLiteral("Static Presentation Playback Controls")
                                       : QStringLiteral("Static Window Playback Controls");
        setStateOfItem(item, !defaults().boolForKey(key));
        return true;
    }
    if (item == controller.dedicatedPlayerWindowMenuItem()) {
        // Also inverted: the tick for the dedicated window is set while "Single Window Mode" is
        // off. The tick is refreshed during a presentation too, although the item is then
        // disabled.
        setStateOfItem(item, !defaults().boolForKey(QStringLiteral("Single Window Mode")));
        return !presenting;
    }
    // Shared by adding and editing, so neither is offered during a presentation or while the smart
    // playlist panel is showing.
    const bool editorAvailable = !presenting && !isShown(controller.smartPlaylistPanel());
    if (item == controller.addSmartGroupMenuItem())
        return editorAvailable;
    if (item == controller.editSmartGroupMenuItem()) {
        const ZRDictionary container = controller.selectedContainer();
        return editorAvailable && !container.isNil() && ZRLibraryContainer(container).isNonSubsmartSmartGroup();
    }
    return std::nullopt;
}

// --- By action ---

using Rule = std::function<bool(ZRMainController&, QAction*)>;

bool currentMovieHasDuration(ZRMainController& controller)
{
    // A duration of zero counts as none, which disables winding and going to a time.
    const Movie movie = currentMovie(controller);
    return movie && movie->durationInstanceOnly(true) > 0;
}

bool playerShowsVideoOutsidePresentation(ZRMainController& controller)
{
    return controller.currentMovieHasVideo() && !controller.isPresenting() && playerWindowIsShown(controller);
}

// One rule for two pairs of defaults. A preview mode above 0 picks the cover key, otherwise the
// preview key is read; "integer" tells whether the value is a number or a bool. With mode 1 and
// "Adjust Cover Size" at 2, the item is ticked. When the grid's window is not active the tick is
// removed together with the enabling.
bool validateGridToggle(
    ZRMainController& controller, QAction* item, const char* coverKey, const char* previewKey, bool integer)
{
    QWidget* grid = controller.groupView();
    const bool enabled = grid && isKey(grid->window());
    const bool covers = defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) > 0;
    const QString key = QString::fromLatin1(covers ? coverKey : previewKey);
    const bool on = integer ? defaults().integerForKey(key) > 0 : defaults().boolForKey(key);
    setStateOfItem(item, enabled && on);
    return enabled;
}

bool validateShowMovieInfo(ZRMainController& controller, QAction* item)
{
    // While the info window is showing, the item is enabled whatever the movies are.
    if (isShown(controller.infoWindow()))
        return true;
    const ZRArray movies = controller.infoMovieRepresentationsFromRepresentingObject(item, nullptr);
    if (movies.isEmpty() || containsOnlineItem(movies))
        return false;
    // The two known items divide the cases: one movie enables the info item, two or more the batch
    // rename item. Any other item with this action accepts both.
    if (item == controller.infoMenuItem())
        return movies.count() == 1;
    if (item == controller.batchRenameMenuItem())
        return movies.count() > 1;
    return true;
}

bool validateExport(ZRMainController& controller, QAction* item)
{
    const ZRArray movies = exportMovies(controller, item);
    // Tags other than 1 only ask whether each movie can be converted. The exportingOnly flag has
    // to be supplied but is ignored, so export-only movies pass.
    if (tagOfItem(item) != 1) {
        return everyMovie(movies, [](ZRMovieRepresentationPrototype& movie) {
            bool exportingOnly = false;
            return movie.canConvertByExportingOnly(&exportingOnly);
        });
    }
    // Collects over the movies whether any was changed. everyMovie may stop early and leave this
    // incomplete, but then the item is disabled and the title below does not use it.
    bool changed = false;
    const bool enabled = everyMovie(movies, [&changed](ZRMovieRepresentationPrototype& movie) {
        bool isChanged = false;
        const bool can = movie.canSaveAs(true, &isChanged);
        changed = changed || isChanged;
        return can;
    });
    // The wording follows count and changes: one unchanged movie gives "Save as...", three movies
    // of which one is changed give "Save Original Files to...". The title returns to "Save as..."
    // when disabled, so no wording from an earlier selection stays behind.
    const bool single = movies.count() <= 1;
    if (!enabled)
        setTitle(item, ZRLocalizedString("Save as..."), QString(), 0);
    else if (single)
        setTitle(item, changed ? ZRLocalizedString("Save Original File as...") : ZRLocalizedString("Save as..."),
            QString(), 0);
    else
        setTitle(item, changed ? ZRLocalizedString("Save Original Files to...") : ZRLocalizedString("Save to..."),
            QString(), 0);
    return enabled;
}

bool validateChooseMovie(ZRMainController&, QAction* item)
{
    const Movie movie = movieOf(representedObject(item));
    // An item titled with just the ellipsis character (U+2026) is a placeholder that receives the
    // movie's name, cut to 40 characters, when it is first validated. Afterwards the text usually
    // no longer matches and is left alone.
    if (movie && item->text() == QString(QChar(0x2026)))
        item->setText(ellipsedStringWithMaximumLength(movie->displayName(), 40));
    return movie && movie->canPlay();
}

bool validateClearPoster(ZRMainController& controller, QAction* item)
{
    const ZRArray movies = controller.actionMovieRepresentations();
    // A current movie makes this singular even with several movies selected. Three movies and no
    // current one give the plural title, enabled; no movies and no current one give the plural
    // title, disabled.
    const bool one = movies.count() == 1 || currentMovie(controller);
    setTitle(
        item, one ? ZRLocalizedString("Clear Preview Image") : ZRLocalizedString("Clear Preview Images"), QString(), 0);
    return one || movies.count() > 1;
}

bool validateSetPoster(ZRMainController& controller, QAction* item)
{
    // One action name serves two commands: a positive tag sets the poster image, zero or less
    // clears it.
    if (tagOfItem(item) <= 0)
        return validateClearPoster(controller, item);
    const Movie movie = currentMovie(controller);
    return controller.currentMovieHasVideo() && movie && !movie->isConsideredStillImage()
        && playerWindowIsShown(controller);
}

const QHash<QString, Rule>& actionRules()
{
    // Built on the first call and kept from then on. The rules capture nothing and receive the
    // controller with each call, so the table holds no pointer to it. The keys must equal the
    // names given to the items when their actions are set; a misspelt key makes the item fall
    // through to the later checks and, in the end, be enabled.
    static const QHash<QString, Rule> rules = {
        { QStringLiteral("toggleDebugLogging"),
            [](ZRMainController&, QAction* item) {
                setStateOfItem(item, defaults().boolForKey(QStringLiteral("ZRDebugLog")));
                return true;
            } },
        { QStringLiteral("showMainWindow"),
            [](ZRMainController& c, QAction* item) {
                setStateOfItem(item, isKey(c.mainWindow()));
                return true;
            } },
        { QStringLiteral("mergeSequence"),
            [](ZRMainController& c, QAction*) { return !c.mergeableMovieRepresentations().isEmpty(); } },
        { QStringLiteral("splitSequence"),
            [](ZRMainController& c, QAction* item) {
                // A represented object enables the item without asking what it is; the selection
                // matters only when there is none.
                return !representedObject(item).isNil() || !c.splittableMovieRepresentation().isNil();
            } },
        { QStringLiteral("performTextFinderAction"),
            [](ZRMainController& c, QAction* item) {
                QLineEdit* field = c.searchField();
                // Only the item with tag 1 can be enabled, and only while the search field's
                // window is active. isHidden reports an explicit hide, not a field that is merely
                // covered or inside a hidden parent.
                return tagOfItem(item) == 1 && field && !field->isHidden() && isKey(field->window());
            } },
        { QStringLiteral("windForward"), [](ZRMainController& c, QAction*) { return currentMovieHasDuration(c); } },
        { QStringLiteral("windBackward"), [](ZRMainController& c, QAction*) { return currentMovieHasDuration(c); } },
        { QStringLiteral("goToTime"), [](ZRMainController& c, QAction*) { return currentMovieHasDuration(c); } },
        { QStringLiteral("setCustomPosterImage"), validateSetPoster },
        { QStringLiteral("toggleCustomAspectRatio"),
            [](ZRMainController& c, QAction* item) {
                const Movie movie = currentMovie(c);
                // An existing custom ratio keeps the item enabled even when a new one could not be
                // set, so that it can still be cleared.
                const bool custom = movie && movie->userSettings().containsKey(ZRMovieUserSettings::AspectRatio);
                setTitle(item,
                    custom ? ZRLocalizedString("Clear Custom Aspect Ratio") : ZRLocalizedString("Define Aspect Ratio"),
                    QString(), 0);
                return custom || c.canSetCustomAspectRatio();
            } },
        { QStringLiteral("cropMovie"),
            [](ZRMainController& c, QAction* item) {
                const Movie movie = currentMovie(c);
                // Without video the title goes back to "Crop Visible Area..." even if the settings
                // hold a visible area, and the item is disabled.
                const bool cropped = c.currentMovieHasVideo() && movie
                    && movie->userSettings().containsKey(QStringLiteral("Visible Area"));
                setTitle(item,
                    cropped ? ZRLocalizedString("Clear Cropped Visible Area")
                            : ZRLocalizedString("Crop Visible Area..."),
                    QString(), 0);
                return c.currentMovieHasVideo();
            } },
        { QStringLiteral("setScale"),
            [](ZRMainController& c, QAction*) { return playerShowsVideoOutsidePresentation(c); } },
        // In front, the help viewer takes the scale commands for its page's zoom.
        { QStringLiteral("increaseScale"),
            [](ZRMainController& c, QAction*) {
                if (const ZRHelpManager* help = ZRHelpManager::keyHelpViewer())
                    return help->canMakeTextLarger();
                return playerShowsVideoOutsidePresentation(c);
            } },
        { QStringLiteral("decreaseScale"),
            [](ZRMainController& c, QAction*) {
                if (const ZRHelpManager* help = ZRHelpManager::keyHelpViewer())
                    return help->canMakeTextSmaller();
                return playerShowsVideoOutsidePresentation(c);
            } },
        { QStringLiteral("fitPlayerWindowToScreen"),
            [](ZRMainController& c, QAction*) { return playerShowsVideoOutsidePresentation(c); } },
        { QStringLiteral("setMissingMoviesModeFromMenuItem"),
            [](ZRMainController&, QAction* item) {
                setStateOfItem(item, defaults().integerForKey(QStringLiteral("Missing Movies Mode")) == 0);
                return true;
            } },
        { QStringLiteral("toggleHoveringHeaders"),
            [](ZRMainController& c, QAction* item) {
                return validateGridToggle(c, item, "Hover Cover Headers", "Hover Preview Headers", false);
            } },
        { QStringLiteral("toggleAdjustedSizes"),
            [](ZRMainController& c, QAction* item) {
                return validateGridToggle(c, item, "Adjust Cover Size", "Adjust Preview Size", true);
            } },
        { QStringLiteral("save"),
            [](ZRMainController& c, QAction*) {
                const Movie movie = currentMovie(c);
                return movie && movie->canSaveAs(false, nullptr);
            } },
        { QStringLiteral("toggleStayInFront"),
            [](ZRMainController& c, QAction* item) {
                // During a presentation, or with the player window inactive, the tick disappears
                // as well, although the stored default is unchanged.
                const bool enabled = isKey(playerWindowOf(c)) && !c.isPresenting();
                setStateOfItem(item, enabled && defaults().boolForKey(QStringLiteral("Stay In Front")));
                return enabled;
            } },
        { QStringLiteral("toggleRemoteControlInterface"),
            [](ZRMainController&, QAction* item) {
                // The item is a toggle whose title alone tells the state, so the title is set on
                // each validation.
                setTitle(item,
                    ZRRemoteInterfaceWindow::isVisible() ? ZRLocalizedString("Hide Remote Control Interface")
                                                         : ZRLocalizedString("Show Remote Control Interface"),
                    QString(), 0);
                return true;
            } },
        { QStringLiteral("exportMovies"), validateExport },
        { QStringLiteral("showMovieInfo"), validateShowMovieInfo },
        { QStringLiteral("exportMetadataCSV"),
            [](ZRMainController& c, QAction* item) {
                // A null pool is allowed, since only the movies matter here.
                return !c.infoMovieRepresentationsFromRepresentingObject(item, nullptr).isEmpty();
            } },
        { QStringLiteral("chooseMovieRepresentationFromMenuItem"), validateChooseMovie },
    };
    return rules;
}

// --- The editing actions ---

struct EditedMovie {
    // The movie an editing action works on, as instance and as library representation. Either may
    // be null; replacingImage tells that the player shows an image in place of the movie.
    std::shared_ptr<ZRMovie> movie;
    Movie representation;
    bool replacingImage = false;
};

// A movie carried by the item goes before the player's. For it replacingImage stays false, because
// the image in the player says nothing about a represented movie.
EditedMovie editedMovie(ZRMainController& controller, const QAction* item)
{
    EditedMovie edited;
    if (const Movie represented = movieOf(representedObject(item))) {
        edited.representation = represented;
        edited.movie = represented->movieInstanceOnly(true, false);
        return edited;
    }
    edited.representation = currentMovie(controller);
    edited.movie = controller.currentMovie();
    edited.replacingImage = controller.playerView() && !controller.playerView()->movieReplacingImage().isNull();
    return edited;
}

std::optional<bool> validateEditingAction(ZRMainController& controller, const QString& action, const QAction* item)
{
    // The sets group the actions by what they need: a linear movie, an editable movie with a
    // selection, or just an editable movie. An action added to one of them is picked up by
    // isEditing below without further change.
    static const QSet<QString> linear { QStringLiteral("selectAll"), QStringLiteral("setSelectionStart"),
        QStringLiteral("setSelectionEnd") };
    static const QSet<QString> selected { QStringLiteral("saveSelectionAs"), QStringLiteral("exportSelection"),
        QStringLiteral("trimToTimeRange"), QStringLiteral("delete"), QStringLiteral("cut") };
    static const QSet<QString> editable { QStringLiteral("copy"), QStringLiteral("paste") };
    const bool isEditing = action == QStringLiteral("saveAs") || action == QStringLiteral("clearSelection")
        || action == QStringLiteral("undoEditing") || linear.contains(action) || selected.contains(action)
        || editable.contains(action);
    // Declining here, before any movie is fetched, leaves other actions to the caller's default.
    if (!isEditing)
        return std::nullopt;
    const EditedMovie edited = editedMovie(controller, item);
    // Has to come before the instance test: undoing depends only on the recorded editing steps, so
    // it stays available for a movie without a loaded instance.
    if (action == QStringLiteral("undoEditing"))
        return edited.representation && !edited.representation->editingSteps().isEmpty();
    // From here on an instance is required, and the dereference below relies on this test.
    if (edited.replacingImage || !edited.movie)
        return false;
    ZRMovie& movie = *edited.movie;
    if (action == QStringLiteral("saveAs"))
        return movie.loadState() >= ZRPlatformMovie::LoadStateComplete;
    if (linear.contains(action))
        return movie.isLinearMovie();
    if (action == QStringLiteral("clearSelection"))
        return ZRMovieEditing::hasSelection(&movie);
    // makeEditable is asked first; if it fails, the selection is not looked at.
    if (selected.contains(action))
        return ZRMovieEditing::makeEditable(movie) && ZRMovieEditing::hasSelection(&movie);
    return ZRMovieEditing::makeEditable(movie);
}

// --- Filling ---

// The info editor's value menu: its last item carries the tag row ({"Tag",
// "Value"}); a check box per known value of the tag (the check mark alone when
// there is none) goes above it, ticked for the row's current values.
void fillTagValueMenu(ZRMainController& controller, QMenu* menu)
{
    // Menus that do not end in a tag row are left exactly as they were, which matters because
    // menuNeedsUpdate sends any menu it does not recognise here while the info window is visible.
    const QList<QAction*> items = menu->actions();
    if (items.isEmpty())
        return;
    QAction* last = items.constLast();
    const ZRValue entry = representedObject(last);
    if (!entry.isDictionary())
        return;
    const QString tag = entry.toDictionary().stringForKey(ZRInfoTagRow::TagKey);
    if (tag.isEmpty())
        return;
    // removeAction takes the action out without deleting it, so the same object can be put back
    // below the separator at the end.
    menu->removeAction(last);
    // Both sides are lowercased for the comparison: a candidate "Drama" is ticked for a row value
    // "drama", while its button keeps the candidate's own spelling.
    const QStringList current = ZRTagValueIndex::valueComponents(ZRInfoTagRow::value(entry.toDictionary()).toLower());
    QStringList candidates
        = controller.valuesForTagPrefixPreferValuesFromMovieRepresentations(tag.toLower(), QString(), ZRArray());
    if (candidates.isEmpty())
        candidates = QStringList { checkMarkString() };
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        auto* button = new ZRTagValueButton(candidates.at(index));
        button->setFont(menu->font());
        button->setChecked(current.contains(candidates.at(index).toLower()));
        button->setTag(int(index));
        button->setTarget(&controller);
        // The controller is captured by reference, so it must outlive the buttons of this menu.
        button->setAction([&controller](ZRTagValueButton* sender) { controller.toggleTagValue(sender); });
        menu->addAction(button->makeMenuItem(menu));
    }
    addSeparator(menu);
    menu->addAction(last);
}

// Judged by the window around the filter field. A field that is its own window is not embedded in
// a menu and counts as closed.
bool libraryMenuIsOpen(ZRMainController& controller)
{
    QLineEdit* field = controller.libraryMenuFilterField();
    return field && field->window() && field->window() != field && field->window()->isVisible();
}

void fillLibraryFolderMenu(ZRMainController& controller, QMenu* menu)
{
    removeAllItems(menu);
    // Key-equivalent scans and other updates of a closed library menu leave it empty.
    if (!libraryMenuIsOpen(controller))
        return;
    controller.addLibraryLocationsToMenu(menu, true);
    addSeparator(menu);
    // Either section can be nil and is then left out, so the scope may be empty.
    ZRArray scope = ZRArray::create();
    for (const ZRDictionary& storage : { controller.libraryStorageMoviesSection(), controller.temporaryStorage() }) {
        if (!storage.isNil())
            scope.addObject(storage);
    }
    // Remembers whether an organizing or adding command was offered, which decides below whether
    // the folder may be described as organized.
    bool added = false;
    ZRArray unorganized = ZRArray::create();
    // The two calls of updateFileLocations differ in their flags and in the array they fill: this
    // one looks for movies to organize inside the folder, the later one for movies to bring into
    // it. Only the emptiness and count of the arrays are used here.
    controller.updateFileLocations(scope, ZRArray(), true, false, false, &unorganized, QString(), ZRDate());
    if (!unorganized.isEmpty()) {
        ZRDebugLog(QStringLiteral("movies not properly organized: %1").arg(unorganized.count()));
        addActionItem(menu, ZRLocalizedString("Organize Movies in Library Folder"), &controller,
            QStringLiteral("updateLibraryFileLocations"), &ZRMainController::updateLibraryFileLocations);
        added = true;
    }
    const QStringList files = controller.nonLibraryFilesFromAllVolumes(true);
    if (!files.isEmpty()) {
        ZRArray paths = ZRArray::create();
        for (const QString& file : files)
            paths.addObject(file);
        QAction* include = addActionItem(menu, ZRLocalizedString("Add All Library Folder Files to Library..."),
            &controller, QStringLiteral("includeNonLibraryFilesFromMenuItem"),
            &ZRMainController::includeNonLibraryFilesFromMenuItem);
        // The paths found now travel with the item, so its action can work from this list.
        setRepresentedObject(include, paths);
        added = true;
    }
    ZRArray moving = ZRArray::create();
    controller.updateFileLocations(scope, ZRArray(), false, true, false, &moving, QString(), ZRDate());
    // The texts follow both results. Movies to move and nothing offered above: "organized", then
    // the move and copy commands. Nothing to move and nothing offered: "organized and contains all
    // movies". Nothing to move but something offered: only "contains all movies", since the folder
    // is not organized or has extra files.
    if (!moving.isEmpty()) {
        if (!added)
            addNonActionItemWithSmallTitle(menu, ZRLocalizedString("Library folder is organized."));
        addSeparator(menu);
        addActionItem(menu, ZRLocalizedString("Move All Movies to Library Folder..."), &controller,
            QStringLiteral("moveAllToLibraryFolder"), &ZRMainController::moveAllToLibraryFolder);
        addActionItem(menu, ZRLocalizedString("Copy All Movies to Library Folder..."), &controller,
            QStringLiteral("copyAllToLibraryFolder"), &ZRMainController::copyAllToLibraryFolder);
    } else if (!added) {
        addNonActionItemWithSmallTitle(menu, ZRLocalizedString("Library folder is organized and contains all movies."));
    } else {
        addSeparator(menu);
        addNonActionItemWithSmallTitle(menu, ZRLocalizedString("Library folder contains all movies."));
    }
}

// Gathers items from three sources in turn: the list's columns, the standard columns it lacks, and
// the library's tags. The identifiers seen first are remembered so that a column is not offered
// twice, and the items enter the menu only after sorting.
void fillColumnMenu(ZRMainController& controller, ZRGroupTableView& list, QMenu* menu)
{
    removeAllItems(menu);
    QList<QAction*> items;
    QSet<QString> met;
    // The actions are children of the menu, so they are freed with it. An item without an action
    // is disabled but still shows its tick.
    const auto addColumnItem = [&](const QString& title, const QString& represented, bool hasAction, bool shown) {
        auto* item = new QAction(title, menu);
        if (hasAction)
            setItemAction(
                item, &list, QStringLiteral("toggleColumnVisibility"), &ZRGroupTableView::toggleColumnVisibility);
        else
            item->setEnabled(false);
        setRepresentedObject(item, represented);
        setStateOfItem(item, shown);
        items.append(item);
    };
    // The columns the list knows, shown or not; the name column cannot be hidden.
    if (const ZRTableDataSourceModel* model = list.tableModel()) {
        for (int logical = 0; logical < model->columnCount(); ++logical) {
            const ZRTableColumn& column = model->column(logical);
            met.insert(column.identifier);
            // The index column is given a title of its own here instead of the one stored in the
            // column.
            const bool isIndex = column.identifier == QLatin1String("GroupListIndex");
            const QString title = isIndex ? ZRLocalizedString("Index") : column.title;
            const bool isTag
                = column.identifier.startsWith(ZRGroupTableView::accessoryTableColumnIDForTitle(QString()));
            // A tag column's item carries the plain tag title, the same form as the items for tags
            // without a column further down; other columns carry their identifier.
            addColumnItem(title, isTag ? column.title : column.identifier,
                column.identifier != QLatin1String("GroupListName"), list.isColumnShown(column.identifier));
        }
    }
    // The other list columns, not made yet.
    const std::pair<const char*, const char*> others[]
        = { { "File Size", "GroupListSize" }, { "Counter", "GroupListCounter" },
              { "Date Created", "GroupListCreationDate" }, { "Last Watched", "GroupListPlaybackDate" } };
    for (const auto& [title, identifier] : others) {
        // These columns do not exist yet, hence no tick, but the item can be chosen.
        if (!met.contains(QString::fromLatin1(identifier)))
            addColumnItem(ZRLocalizedString(title), QString::fromLatin1(identifier), true, false);
    }
    // The library's tag names without a column.
    for (const QString& tagName : controller.tagNamesWithPrefix(QString())) {
        // The set holds identifiers, not titles, so the tag name is converted before the lookup.
        if (!met.contains(ZRGroupTableView::accessoryTableColumnIDForTitle(tagName)))
            addColumnItem(tagName, tagName, true, false);
    }
    // Sorting comes after all sources are gathered, so existing columns, standard columns and tags
    // mix by title. The comparison has to be strictly less than zero, since std::sort requires
    // equal items to compare false both ways.
    std::sort(
        items.begin(), items.end(), [](const QAction* a, const QAction* b) { return ZRSortTitledObjects(a, b) < 0; });
    addItems(menu, items);
}

} // namespace

bool ZRMainControllerMenus::validateMenuItem(QAction* item)
{
    ZRMainController& controller = controllerOf(this);
    // A null item is disabled rather than passed to rules that would dereference it.
    if (!item)
        return false;
    if (QMenu* submenu = item->menu())
        return validateSubmenu(controller, submenu);
    // This tests whether there is an answer, not whether the answer is true; a known item judged
    // false still ends here.
    if (const std::optional<bool> known = validateKnownItem(controller, item))
        return *known;
    const QString action = actionNameOfItem(item);
    if (const auto rule = actionRules().constFind(action); rule != actionRules().constEnd())
        return (*rule)(controller, item);
    if (const std::optional<bool> editing = validateEditingAction(controller, action, item))
        return *editing;
    return true;
}

// --- Filling ---

void ZRMainControllerMenus::menuNeedsUpdate(QMenu* menu)
{
    // Each menu takes only the first branch that matches. Some are emptied and rebuilt, others
    // keep their items and only have their ticks renewed.
    ZRMainController& controller = controllerOf(this);
    if (!menu)
        return;
    if (menu == controller.lastWatchedMenu()) {
        removeAllItems(menu);
        for (const ZRValue& value : controller.lastWatchedMovieRepresentations()) {
            const Movie movie = movieOf(value);
            if (!movie)
                continue;
            // A movie that cannot be played stays listed, but as an item without an action. The
            // ellipsis title and the represented movie are what validateChooseMovie looks at when
            // the other kind is validated.
            QAction* item = movie->canPlay() ? addActionItem(menu, movie->displayName(), &controller,
                                QStringLiteral("chooseMovieRepresentationFromMenuItem"),
                                &ZRMainController::chooseMovieRepresentationFromMenuItem)
                                             : addNonActionItemWithTitle(menu, movie->displayName());
            setRepresentedObject(item, value);
            setTagOfItem(item, 1);
            item->setIcon(QIcon(QPixmap::fromImage(movie->icon())));
        }
        // "Clear" appears only if at least one movie was listed; values that are no movies do not
        // count.
        if (!menu->isEmpty()) {
            addSeparator(menu);
            addActionItem(menu, ZRLocalizedString("Clear"), &controller,
                QStringLiteral("clearLastWatchedMovieRepresentations"),
                &ZRMainController::clearLastWatchedMovieRepresentations);
        }
    } else if (menu == controller.conversionMenu()) {
        // Filled only while empty, so the items stay the same from one opening to the next. The
        // nil array ties them to no particular movies.
        if (menu->isEmpty())
            controller.addConvertMenuItemsToMenu(menu, ZRArray());
    } else if (menu == controller.presentationModeMenu()) {
        const int mode = int(defaults().integerForKey(QStringLiteral("Presentation Mode")));
        // The items' tags are the stored mode numbers, so a mode matching no tag leaves all of
        // them unticked.
        for (QAction* item : menu->actions())
            setStateOfItem(item, tagOfItem(item) == mode);
    } else if (menu == controller.ratingMenu()) {
        // Uses the movies the action would apply to right now, whereas the copies made for context
        // menus are ticked for the movies they carry.
        const int rating = commonRating(controller.actionMovieRepresentations());
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator())
                setStateOfItem(item, tagOfItem(item) == rating);
        }
    } else if (menu == controller.libraryFolderMenu()) {
        // Goes through the filter field test, so an update while the library menu is closed
        // empties this menu.
        fillLibraryFolderMenu(controller, menu);
    } else if (auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList());
               list && (menu == controller.columnMenu() || menu == list->columnsMenu())) {
        // Serves the menu bar's column menu and the list's own alike. If the group list is no
        // ZRGroupTableView, the cast fails and the comparison goes on with the branches below.
        fillColumnMenu(controller, *list, menu);
    } else if (menu == controller.sortMenu()) {
        removeAllItems(menu);
        controller.populateSortMenu(menu, false);
    } else if (menu == controller.rearrangeMenu()) {
        removeAllItems(menu);
        controller.populateRearrangeMenu(menu);
    } else if (controller.infoWindow() && controller.infoWindow()->isVisible()) {
        // The last resort for menus not recognised above; fillTagValueMenu checks for itself
        // whether the menu carries a tag row.
        fillTagValueMenu(controller, menu);
    }
}
