// The interface file "MainWindow": the main window and every view the controller
// reaches by outlet. Views are placed by frames with autoresizing masks, as the
// window-state code moves them by computed amounts (docs/interface-files.md has the
// map of the window). The player's views and the library menu's filter view are
// made here too and held aside in a hidden holder until the player or the menu
// shows them.

#include "app/ZRApplicationInterfaceFiles.h"

#include "acquisition/export/ZRExportPanels.h"
#include "app/ZRButtonImage.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/grid/ZRGroupViewSpinnerContainerView.h"
#include "browser/ZRMovieOutlineView.h"
#include "browser/ZRSolomonShiftButton.h"
#include "browser/controls/ZRPreviewModeButton.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/buttons/ZRContextButton.h"
#include "kit/controls/ZRLinkTextField.h"
#include "kit/scopebar/ZRLTAdaptiveScopeBar.h"
#include "kit/slider/ZRPlasticSlider.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMainMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "playback/ZRPlayerContainerView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

namespace {
// The window's measures in points.
constexpr int kLibraryWidth = 185; // the split handle's width when none is saved
constexpr int kPlayerWidth = 640;  // the movie view's default width
constexpr int kPlayerHeight = 538; // and the height the player container starts with
constexpr int kFooterHeight = 23;
constexpr int kToolbarHeight = 23;
constexpr int kBarHeight = 26;
constexpr int kSearchBarHeight = 22;

// In these masks the flexible parts take up a change of the superview's size and the rest stays
// fixed. With kBottomStrip the footer, at y 538 in a content view 561 high, moves to y 638 when
// the view grows to 661, keeps its height of 23 and follows the width.
constexpr ZRAutoresizingMask kFill = ZRViewFlexibleWidth | ZRViewFlexibleHeight;
constexpr ZRAutoresizingMask kBottomStrip = ZRViewFlexibleWidth | ZRViewFlexibleTopMargin;
constexpr ZRAutoresizingMask kTopStrip = ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin;
constexpr ZRAutoresizingMask kRightAligned = ZRViewFlexibleLeftMargin;

// Names and frames a view just made and returns it with its own type, so that creation and placing
// fit in one expression. The frame is in the superview's coordinates. The object name is what
// later lookups go by, such as the footer's findChild below, so renaming a view here means
// changing those too.
template <class View>
View* place(View* view, const char* objectName, const QRect& frame, ZRAutoresizingMask mask)
{
    if (objectName)
        view->setObjectName(QString::fromLatin1(objectName));
    setFrame(view, frame, mask);
    return view;
}

QWidget* makeView(QWidget* superview, const char* objectName, const QRect& frame, ZRAutoresizingMask mask)
{
    return place(new QWidget(superview), objectName, frame, mask);
}

// A small image button of the kit (it draws only its image).
ZRContextButton* makeButton(QWidget* superview, const char* objectName, const QRect& frame, ZRAutoresizingMask mask,
    const char* imageName, bool checkable = false)
{
    auto* button = place(new ZRContextButton(superview), objectName, frame, mask);
    button->setCheckable(checkable);
    // A click leaves the keyboard focus where it was, in the list or the search field for
    // instance. The other buttons and the sliders of this window do the same.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    setButtonImageNamed(button, QString::fromLatin1(imageName));
    return button;
}

// The view-mode buttons: a row of touching toolbar buttons of which one is on.
QToolButton* makeModeButton(
    QWidget* superview, const char* objectName, const QRect& frame, const char* imageName, int squaredSides)
{
    // The superview must be the same for the whole row: auto-exclusive buttons switch each other
    // off only among siblings. The tag says which sides are squared where buttons touch; the
    // middle button of the row gets 3, the sum of its neighbours' 2 and 1.
    auto* button = place(new ZRPreviewModeButton(superview), objectName, frame, ZRViewNotSizable);
    button->setTag(squaredSides);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setFocusPolicy(Qt::NoFocus);
    setButtonImageNamed(button, QString::fromLatin1(imageName));
    return button;
}

// Makes the kit's slider unless the caller names another class, as the footer does with QSlider.
// The orientation has to be set, since a QSlider made with only a parent is vertical.
template <class Slider = ZRPlasticSlider>
Slider* makeSlider(QWidget* superview, const char* objectName, const QRect& frame, ZRAutoresizingMask mask)
{
    auto* slider = place(new Slider(superview), objectName, frame, mask);
    slider->setOrientation(Qt::Horizontal);
    slider->setFocusPolicy(Qt::NoFocus);
    return slider;
}

// The bars of the browser and the library toolbar.
ZRDarkGradientView* makeBar(QWidget* superview, const char* objectName, const QRect& frame, ZRAutoresizingMask mask)
{
    return place(new ZRDarkGradientView(superview), objectName, frame, mask);
}

// Both scope bars of this file, the browser's and the one of the library menu's filter, get the
// controller as their delegate, so its delegate methods have to tell the bars apart.
ZRLTAdaptiveScopeBar* makeScopeBar(
    QWidget* superview, const char* objectName, const QRect& frame, ZRAutoresizingMask mask, ZRMainController* controller)
{
    auto* bar = place(new ZRLTAdaptiveScopeBar(superview), objectName, frame, mask);
    if (controller)
        bar->setDelegate(controller);
    return bar;
}

// Fills the pane from its current height, so the pane needs its frame before this runs. With a
// height of 538 the list takes the upper 515 points and the toolbar's holder the 23 below,
// starting at y 515.
void buildLibraryPane(QWidget* pane, ZRMainController* controller)
{
    const int height = pane->height();
    auto* libraryList = place(new ZRMovieOutlineView(pane), "libraryList",
        QRect(0, 0, kLibraryWidth, height - kToolbarHeight), kFill);
    auto* model = new ZRLibraryOutlineModel(controller, libraryList);
    model->setOutlineView(libraryList);
    // The model has to be set before the connection below: setting a model gives the view a new
    // selection model, and a connection to an earlier one would no longer report selections.
    libraryList->setModel(model);
    if (controller) {
        libraryList->setDelegate(controller);
        QObject::connect(libraryList->selectionModel(), &QItemSelectionModel::selectionChanged, controller,
            [controller, libraryList] { controller->outlineViewSelectionDidChange(libraryList); });
    }

    // The toolbar fills its holder; hiding it lets it grow below the holder's edge.
    QWidget* holder = makeView(pane, "libraryToolbarHolder",
        QRect(0, height - kToolbarHeight, kLibraryWidth, kToolbarHeight), kBottomStrip);
    QWidget* toolbar = makeBar(holder, "libraryToolbar", QRect(0, 0, kLibraryWidth, kToolbarHeight), kFill);
    // The buttons keep their distance from the toolbar's left and bottom edges, so when the
    // toolbar grows taller they move down with its lower edge.
    constexpr ZRAutoresizingMask kAtBottom = ZRViewFlexibleTopMargin | ZRViewFlexibleRightMargin;
    ZRContextButton* add
        = makeButton(toolbar, "libraryAddButton", QRect(4, 0, 28, kToolbarHeight), kAtBottom, "ZRAddPlaylist");
    add->setToolTip(ZRLocalizedString("New Playlist"));
    // The same tag as the menu's New Playlist item, which also calls addContainer; the New Folder
    // item has 0.
    add->setProperty("tag", 1);
    ZRContextButton* remove
        = makeButton(toolbar, "libraryDeleteButton", QRect(32, 0, 28, kToolbarHeight), kAtBottom, "ZRDeleteItems");
    remove->setToolTip(ZRLocalizedString("Delete"));
    remove->setEnabled(false);
    if (controller) {
        // The controller is the context object of these connections, so they end when it is
        // destroyed and the lambdas never run with a dangling controller.
        QObject::connect(add, &QPushButton::clicked, controller, [controller, add] { controller->addContainer(add); });
        // Passes the list and not the button, as the action needs the view whose selection is to
        // be deleted.
        QObject::connect(remove, &QPushButton::clicked, controller,
            [controller, libraryList] { controller->deleteSelectedItemsFromCollectionView(libraryList); });
    }
}

// The browser: bars above and below the list or grid of the shown group.
QWidget* buildGroupContainerView(QWidget* container, ZRMainController* controller)
{
    // The container's size is the base of all frames below, so it must have its frame already. At
    // the starting size that is 640 by 538.
    const QSize size = container->size();
    QWidget* browser = makeView(container, "groupContainerView", QRect(QPoint(), size), kFill);
    QWidget* bar = makeBar(browser, "groupBar", QRect(0, 0, size.width(), kBarHeight), kTopStrip);
    const int spacing = int(ZRGroupView::spacing());
    // The checked button has to match the page chosen for the tab view below, which is the list.
    makeModeButton(bar, "groupViewListModeButton", QRect(spacing, 3, 24, 20), "ZRListMode", 2)->setChecked(true);
    makeModeButton(bar, "groupViewPreviewModeButton", QRect(spacing + 24, 3, 24, 20), "ZRPreviewMode", 3);
    makeModeButton(bar, "groupViewCoverModeButton", QRect(spacing + 48, 3, 24, 20), "ZRCoverMode", 1);
    // Starts at the same x as the scope bar made next and would overlap it if both showed, so it
    // is hidden at first.
    auto* edit = place(new QPushButton(bar), "smartGroupEditButton", QRect(spacing + 80, 3, 120, 20), ZRViewNotSizable);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->hide();
    if (controller)
        QObject::connect(edit, &QPushButton::clicked, controller, [controller, edit] { controller->editSmartPlaylist(edit); });
    // The width leaves one spacing between the bar and the search field: the bar ends at the width
    // less 180 and two spacings, and the field begins at the width less 180 and one spacing. When
    // the window widens, only the bar grows; the field moves with the right edge.
    makeScopeBar(bar, "groupScopeBar", QRect(spacing + 80, 0, size.width() - spacing * 3 - 80 - 180, kBarHeight),
        ZRViewFlexibleWidth, controller);
    auto* search = place(new QLineEdit(bar), "searchField", QRect(size.width() - spacing - 180, 3, 180, 20), kRightAligned);
    search->setPlaceholderText(ZRLocalizedString("Search"));
    search->setClearButtonEnabled(true);

    // What is left between the two bars: 538 - 26 - 22 = 490 points at the starting size.
    const int tabHeight = size.height() - kBarHeight - kSearchBarHeight;
    auto* tabs = place(new QStackedWidget(browser), "groupTabView", QRect(0, kBarHeight, size.width(), tabHeight), kFill);
    // Made without a parent, as addWidget below hands it to the tab view. The order of the two
    // addWidget calls sets the page numbers: 0 is the list, 1 the grid.
    auto* groupList = new ZRGroupTableView;
    groupList->setObjectName(QStringLiteral("groupList"));
    groupList->setAutosaveName(QStringLiteral("GroupList"));
    groupList->setController(controller);
    // The columns shown at first; the others are copies of the time, date and name
    // columns, made when the user shows them.
    groupList->setInitialColumns({
        { QStringLiteral("GroupListIndex"), QStringLiteral("#"), ZRTableCellKind::Text, 36 },
        { QStringLiteral("GroupListName"), QStringLiteral("Name"), ZRTableCellKind::MovieCell, 320 },
        { QStringLiteral("GroupListRating"), QStringLiteral("Rating"), ZRTableCellKind::Rating, 74 },
        { QStringLiteral("GroupListTime"), QStringLiteral("Time"), ZRTableCellKind::Text, 70 },
        { QStringLiteral("GroupListDate"), QStringLiteral("Date Added"), ZRTableCellKind::Text, 130 },
    });
    tabs->addWidget(groupList);
    // The grid scrolls itself: it holds tiles only for what shows.
    auto* grid = new ZRGroupView;
    grid->setObjectName(QStringLiteral("groupView"));
    // The grid needs the tab area's size now, since the spinner container's frame below is
    // computed for a superview of that size.
    grid->resize(tabs->size());
    tabs->addWidget(grid);
    // The grid's spinner turns in the middle of the grid while an online group
    // searches; its container keeps it centred.
    constexpr QSize kSpinnerSize(120, 16);
    // Centred by its frame first, at x 260 and y 237 in a grid of 640 by 490. All four margins are
    // flexible and the size is not, so it isn't stretched when the grid grows.
    auto* spinnerContainer = place(new ZRGroupViewSpinnerContainerView(grid), "groupViewSpinnerContainer",
        QRect(QPoint((size.width() - kSpinnerSize.width()) / 2, (tabHeight - kSpinnerSize.height()) / 2), kSpinnerSize),
        ZRViewFlexibleLeftMargin | ZRViewFlexibleRightMargin | ZRViewFlexibleTopMargin | ZRViewFlexibleBottomMargin);
    auto* spinner = place(new QProgressBar(spinnerContainer), "groupViewSpinner", QRect(QPoint(), kSpinnerSize), kFill);
    grid->setSpinner(spinner);
    tabs->setCurrentIndex(0);

    QWidget* searchBar = makeBar(browser, "searchMoreBar",
        QRect(0, size.height() - kSearchBarHeight, size.width(), kSearchBarHeight), kBottomStrip);
    auto* more = place(new QPushButton(searchBar), "searchMoreButton", QRect(spacing, 1, 120, 20), ZRViewNotSizable);
    more->setFocusPolicy(Qt::NoFocus);
    more->hide();
    ZRPlasticSlider* previewSize
        = makeSlider(searchBar, "previewSizeSlider", QRect(size.width() - spacing - 120, 2, 120, 18), kRightAligned);
    // Set before the connection below. Raising the minimum to 71 moves the slider's value up from
    // 0 and emits valueChanged, which would otherwise call the controller while the window is
    // still being built.
    previewSize->setRange(71, 640);
    if (controller) {
        QObject::connect(search, &QLineEdit::textChanged, controller, [controller, search] { controller->changeSearchString(search); });
        // The bar's direct button children include the smart group's edit button, which has its
        // own action, so the name prefix picks out the mode buttons. A new button in this bar
        // named with that prefix would be connected as a mode as well. The signal is clicked, so
        // checking the list button in code above doesn't call the controller, while a click on the
        // button already on does.
        for (QAbstractButton* mode : bar->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (mode->objectName().startsWith(QLatin1String("groupView")))
                QObject::connect(mode, &QAbstractButton::clicked, controller, [controller, mode] { controller->changeGroupViewMode(mode); });
        }
        QObject::connect(previewSize, &QSlider::valueChanged, controller,
            [controller, previewSize] { controller->changePreviewSize(previewSize); });
        QObject::connect(more, &QPushButton::clicked, controller, [controller, more] { controller->searchMore(more); });
    }
    return browser;
}

// The player's views, held aside until a movie shows.
void buildPlayerViews(QWidget* holder, ZRMainController* controller)
{
    // The frames here are for the holder's size of 640 by 538, set by the caller before this runs.
    place(new ZRMainMovieView(holder), "playerView", QRect(0, 0, kPlayerWidth, kPlayerHeight), kFill);
    auto* controls = place(new ZRPlaybackControlView(holder), "playbackControlView", QRect(0, 0, kPlayerWidth, 60),
        ZRViewFlexibleWidth);
    // The movie's title, shown above the controls in presentation.
    auto* title = place(new QLabel(controls), "playbackControlTitleField", QRect(10, 0, kPlayerWidth - 20, 16),
        ZRViewFlexibleWidth);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 230);"));
    title->hide();
    controls->setTitleField(title);
    // Leaves the top 16 points of the controls to the title. The buttons are 24 high and the
    // sliders 20, so the sliders' y + 2 centres them on the buttons.
    constexpr int y = 18;
    // The fast buttons sit between the previous and next buttons and the play
    // switch, so that hiding them closes the row up from both ends.
    makeButton(controls, "previousMovieButton", QRect(10, y, 24, 24), ZRViewNotSizable, "ZRPreviousMovie");
    makeButton(controls, "fastBackwardButton", QRect(34, y, 24, 24), ZRViewNotSizable, "ZRFastBackward");
    makeButton(controls, "playPauseSwitch", QRect(58, y, 24, 24), ZRViewNotSizable, "ZRPlay", true);
    makeButton(controls, "fastForwardButton", QRect(82, y, 24, 24), ZRViewNotSizable, "ZRFastForward");
    makeButton(controls, "nextMovieButton", QRect(106, y, 24, 24), ZRViewNotSizable, "ZRNextMovie");
    // Runs from x 140 to 412, which leaves 8 points before the volume slider at 420. It is the one
    // view of the row that stretches: the buttons on its left stay put, and those on its right
    // move with the right edge. In controls 800 wide it is 432 wide instead of 272.
    place(new ZRMovieTimeSlider(controls), "timeSlider", QRect(140, y + 2, kPlayerWidth - 140 - 228, 20),
        ZRViewFlexibleWidth);
    makeSlider(controls, "volumeSlider", QRect(kPlayerWidth - 220, y + 2, 80, 20), kRightAligned);
    makeButton(controls, "rotateButton", QRect(kPlayerWidth - 132, y, 24, 24), kRightAligned, "ZRRotateClockwise");
    makeButton(controls, "cropButton", QRect(kPlayerWidth - 104, y, 24, 24), kRightAligned, "ZRCropOff");
    makeButton(controls, "aspectRatioLockSwitch", QRect(kPlayerWidth - 76, y, 24, 24), kRightAligned,
        "ZRAspectRatioLock", true);
    makeButton(controls, "presentationSwitch", QRect(kPlayerWidth - 44, y, 24, 24), kRightAligned, "ZRPresentation",
        true);

    // The library menu's filter: a search field, and the bar of its criteria in a
    // view of its own (the menu shows the bar only while a filter is typed).
    QWidget* filter = makeView(holder, "libraryMenuFilterView", QRect(0, 0, 260, 28), ZRViewNotSizable);
    // A plain widget without a layout has no size hint, so whatever shows this view learns the
    // room it needs from the minimum size. The criteria view below needs it for the same reason.
    filter->setMinimumSize(filter->size());
    auto* field = place(new QLineEdit(filter), "libraryMenuFilterField", QRect(10, 3, 240, 22), ZRViewFlexibleWidth);
    field->setPlaceholderText(ZRLocalizedString("Filter"));
    field->setClearButtonEnabled(true);
    QWidget* criteria = makeView(holder, "libraryMenuCriteriaView", QRect(0, 0, 260, 27), ZRViewNotSizable);
    criteria->setMinimumSize(criteria->size());
    makeScopeBar(criteria, "libraryMenuFilterScopeBar", QRect(10, 1, 240, 25), ZRViewFlexibleWidth, controller);
}

// Lays out the footer from its current width and gives the window its status field. The two
// buttons at the left end share one frame, so the visibility switch starts hidden and the clear
// button shows there, disabled.
void buildFooter(QWidget* footer, ZRMainWindow* window, ZRMainController* controller)
{
    const int width = footer->width();
    ZRContextButton* visibility
        = makeButton(footer, "libraryListVisibilitySwitch", QRect(5, 2, 18, 19), ZRViewNotSizable, "ZRListVisible");
    visibility->hide();
    ZRContextButton* clear = makeButton(
        footer, "clearTemporaryStorageButton", QRect(5, 2, 18, 19), ZRViewNotSizable, "ZRClearTemporaryStorage");
    clear->setEnabled(false);
    // With a footer 826 wide the field runs from 45 to 696, and the progress slider from 701 to
    // 821. The field takes the extra width when the window grows; the slider keeps its size at the
    // right.
    auto* status = place(new ZRLinkTextField(footer), "statusField", QRect(45, 2, width - 45 - 130, 19), ZRViewFlexibleWidth);
    if (controller)
        status->setDelegate(controller);
    window->setStatusField(status);
    // The crawl's progress; the slider of the kit's plain kind.
    QSlider* progress = makeSlider<QSlider>(footer, "statusProgressSlider", QRect(width - 125, 3, 120, 17), kRightAligned);
    progress->setRange(0, 1000);
    // The slider only displays progress; disabled, it can't be dragged by the user.
    progress->setEnabled(false);
    progress->hide();
    if (controller) {
        QObject::connect(visibility, &QPushButton::clicked, controller,
            [controller, visibility] { controller->togglePlaylistVisibility(visibility); });
        QObject::connect(clear, &QPushButton::clicked, controller, [controller, clear] { controller->clearPlaylist(clear); });
    }
}
} // namespace

// Builds the window from the outside in: the content view gets its size first, then the panes are
// framed from the same measures, and each build function reads the size of the view it is handed.
// The split handle comes after the two panes it divides, and the footer after the handle.
QList<QObject*> ZRBuildMainWindowInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // Null for an owner of another class. The views are then still made, but the connections and
    // delegates under the controller checks are left out.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* window = new ZRMainWindow;
    window->setWindowTitle(QStringLiteral("Movra"));
    // The window shows the menu only if the controller has it by now, so the MainMenu file has to
    // be built before this one. setMenuBar also makes the window the owner of the bar.
    if (controller && controller->mainMenu())
        window->setMenuBar(controller->mainMenu());
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mainWindowContentView"));
    window->setCentralWidget(content);
    // 185 + 1 + 640 = 826 points; the single point is the gap between the library pane and the
    // player area.
    const int width = kLibraryWidth + 1 + kPlayerWidth;
    const int height = kPlayerHeight + kFooterHeight;
    const int menuHeight = window->menuBar() && controller && controller->mainMenu()
        ? window->menuBar()->sizeHint().height()
        : 0;
    // The menu bar's height is added on top, so that the content keeps its 561 points: with a menu
    // bar of 25 the window is 586 high.
    window->resize(width, height + menuHeight);
    window->layout()->activate();
    // Gives the content view its final size by hand before views are placed in it, as their frames
    // and masks count on a superview of width by height.
    content->setGeometry(0, menuHeight, width, height);

    QWidget* pane = makeView(content, "libraryPane", QRect(0, 0, kLibraryWidth, height - kFooterHeight),
        ZRViewFlexibleHeight | ZRViewFlexibleRightMargin);
    buildLibraryPane(pane, controller);

    QWidget* playerArea = makeView(content, "playerArea",
        QRect(kLibraryWidth + 1, 0, kPlayerWidth, height - kFooterHeight), kFill);
    auto* container = place(new ZRPlayerContainerView(playerArea), "playerContainer",
        QRect(0, 0, kPlayerWidth, kPlayerHeight), kFill);
    // The window must know its container, which holds the browser now and can show the player in
    // its place.
    window->setPlayerContainer(container);
    buildGroupContainerView(container, controller);

    // The handle grabs a strip of 7 points over the list's edge.
    auto* divider = place(new ZRSolomonShiftButton(content), "mainWindowSolomon",
        QRect(kLibraryWidth - 3, 0, 7, height - kFooterHeight), ZRViewFlexibleHeight | ZRViewFlexibleRightMargin);
    // The strip covers x 182 to 188: three points of the list, the gap at 185 and three points of
    // the player area. It is made after both panes and so lies above them.
    divider->setLeftView(pane);
    divider->setRightView(playerArea);
    divider->setAdditionalSolomonShiftRectView(content);
    divider->setDelegate(controller);
    // From here on the window's event filter offers left presses to the handle; without a handle
    // it passes them on.
    window->setSolomonButton(divider);

    QWidget* footer = place(new ZRPlayerWindowFooterView(content), "mainWindowFooter", QRect(0, height - kFooterHeight, width, kFooterHeight),
        kBottomStrip);
    buildFooter(footer, window, controller);
    // Found by name, so this has to come after buildFooter, and the name must match the one given
    // there. Otherwise the handle gets null and no error is reported.
    divider->setVisibilityTogglerControl(footer->findChild<QAbstractButton*>(QStringLiteral("libraryListVisibilitySwitch")));
    // Comes after the handle has its views, delegate and visibility switch, since it moves the
    // panes to the saved width, or to kLibraryWidth when none is saved.
    divider->tileWithLeftWidthUserDefault();

    // Views taken out of the window live in a hidden holder, which goes with it.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("mainWindowViewHolder"));
    holder->resize(kPlayerWidth, kPlayerHeight);
    // The holder has no parent, so nothing else here would delete it. Views moved from it into the
    // window by then belong to their new parent and go with that.
    QObject::connect(window, &QObject::destroyed, holder, &QObject::deleteLater);
    buildPlayerViews(holder, controller);
    // The export panels show the format selector below their own controls.
    auto* formats = ZRExportPanels::makeFormatSelectorView(holder)->findChild<QComboBox*>();
    // Connected after the selector is made, so index changes while its box is being filled don't
    // reach the controller.
    if (controller)
        QObject::connect(formats, &QComboBox::currentIndexChanged, controller,
            [controller, formats] { controller->setExportExtension(formats); });
    // Both trees are returned, as the player's views and the library menu's filter views hang
    // under the holder and can't be found from the window.
    return { window, holder };
}
