// The interface files "Preferences" (the preferences window: a toolbar over a
// stack of seven sections, each control named after its outlet) and "Blacklist"
// (the sheet that edits the blacklist). The controls' actions go to the
// controller's change handlers.

#include "app/preferences/ZRPreferencesInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "app/preferences/ZRColorWell.h"
#include "kit/windows/ZRStaticMainPreferencesWindow.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

#include <memory>
#include <utility>

namespace {

// The section's columns in pixels. Labels run from 24 to 242, which leaves a gap of 8 before the
// controls at 250; a control of full width ends at 590, 30 short of the window's edge.
constexpr int kWindowWidth = 620;
constexpr int kToolbarHeight = 66;
constexpr int kLabelX = 24;
constexpr int kControlX = 250;
constexpr int kControlWidth = 340;

// Lays out one section top-down: switches, labelled pop-ups, sliders and fields.
class ZRSectionBuilder {
public:
    // Adds a new page to the stack, so the order in which builders are constructed is the order of
    // the pages. The stack owns the page, and the builder can go out of scope once its section is
    // filled. A null controller is allowed and leaves the controls unconnected.
    ZRSectionBuilder(QStackedWidget* tabView, const char* identifier, ZRMainController* controller)
        : m_controller(controller)
    {
        m_page = new QWidget(tabView);
        m_page->setObjectName(QString::fromLatin1(identifier));
        tabView->addWidget(m_page);
    }

    QWidget* page() const { return m_page; }

    // Shows no state of its own; the box stays off until other code fills it from the row of its
    // outlet. The indent moves the left edge and shortens the width by the same amount, so the
    // right edge stays at 600.
    QCheckBox* addSwitch(const char* outlet, const char* title, int indent = 0)
    {
        auto* box = new QCheckBox(ZRLocalizedString(title), m_page);
        box->setObjectName(QString::fromLatin1(outlet));
        place(box, QRect(kLabelX + indent, m_y, kWindowWidth - kLabelX - indent - 20, 22), 26);
        // clicked comes only from the user, not from setChecked, so filling the box does not store
        // anything. The lambda copies the controller pointer instead of capturing the builder,
        // which no longer exists when the signal arrives.
        if (m_controller)
            QObject::connect(box, &QCheckBox::clicked, m_controller,
                [controller = m_controller, box] { controller->toggleBooleanPreference(box); });
        return box;
    }

    // A pop-up with its items (title, tag); a title "-" makes a separator.
    QComboBox* addPopUp(const char* outlet, const char* label, const QList<std::pair<const char*, int>>& items)
    {
        // The label is laid at the current m_y, so it has to come before place, which moves m_y on
        // to the next row.
        addLabel(label);
        auto* popUp = new QComboBox(m_page);
        popUp->setObjectName(QString::fromLatin1(outlet));
        // The tag becomes the item's data. A separator takes up an index but its tag is dropped:
        // in the list of concurrent downloads "9 movies" has index 8, the separator 9, and "Any
        // number of movies" index 10 with tag 0.
        for (const auto& [title, tag] : items) {
            if (QLatin1String(title) == QLatin1String("-"))
                popUp->insertSeparator(popUp->count());
            else
                popUp->addItem(ZRLocalizedString(title), tag);
        }
        // Starting 2 higher and being 26 tall centres the pop-up on its 22 pixel label.
        place(popUp, QRect(kControlX, m_y - 2, kControlWidth, 26), 30);
        // activated is sent only when the user picks an item, also when it is the one already
        // selected; setting the index from code does not reach the handler.
        if (m_controller)
            QObject::connect(popUp, &QComboBox::activated, m_controller,
                [controller = m_controller, popUp] { controller->changeListPreference(popUp); });
        return popUp;
    }

    // A slider over the range in steps; its value is the position times `scale`.
    QSlider* addSlider(const char* outlet, const char* label, int minimum, int maximum, double scale,
        const char* valueField = nullptr)
    {
        addLabel(label);
        auto* slider = new QSlider(Qt::Horizontal, m_page);
        slider->setObjectName(QString::fromLatin1(outlet));
        // Set before the signal is connected, because a minimum above 0 moves the position at
        // once. The line height slider jumps from 0 to 24 here, and that must not count as a
        // change by the user.
        slider->setRange(minimum, maximum);
        // QSlider holds only whole numbers, so the factor travels with the widget as a dynamic
        // property for the code that reads or sets the value. At scale 0.1, position 25 stands for
        // 2.5.
        slider->setProperty("scale", scale);
        // With a value field the slider shrinks to 190 and ends at 440; the field fills 450 to
        // 590, the same right edge as a full control. The slider then advances by 0 to keep both
        // on one row, and the field makes the step of 28.
        const int width = valueField ? kControlWidth - 150 : kControlWidth;
        place(slider, QRect(kControlX, m_y, width, 22), valueField ? 0 : 28);
        if (valueField) {
            auto* field = new QLabel(m_page);
            field->setObjectName(QString::fromLatin1(valueField));
            place(field, QRect(kControlX + width + 10, m_y, 140, 22), 28);
        }
        // Unlike the signals used for switches and pop-ups, valueChanged is also sent when code
        // moves the slider, so filling it calls the handler too unless its signals are blocked.
        if (m_controller)
            QObject::connect(slider, &QSlider::valueChanged, m_controller,
                [controller = m_controller, slider] { controller->changeSliderPreference(slider); });
        return slider;
    }

    // The handler runs on each edit by the user, so it sees half-typed text as well; textEdited is
    // not sent when code sets the text.
    QLineEdit* addField(const char* outlet, const char* label, int width = kControlWidth)
    {
        addLabel(label);
        auto* field = new QLineEdit(m_page);
        field->setObjectName(QString::fromLatin1(outlet));
        place(field, QRect(kControlX, m_y - 1, width, 24), 30);
        if (m_controller)
            QObject::connect(field, &QLineEdit::textEdited, m_controller,
                [controller = m_controller, field] { controller->controlTextDidChange(field); });
        return field;
    }

    // Places a widget the caller has made, and hands it to the page, which then deletes it. No
    // signal is connected, so the caller does that itself. Without a label the widget starts in
    // the label column instead of the control column.
    template <class Widget>
    Widget* addOwn(Widget* widget, const char* outlet, const char* label, int width, int height)
    {
        widget->setParent(m_page);
        if (outlet)
            widget->setObjectName(QString::fromLatin1(outlet));
        if (label)
            addLabel(label);
        place(widget, QRect(label ? kControlX : kLabelX, m_y, width, height), height + 6);
        return widget;
    }

    // Does not connect the button either. With advance false m_y stays put, so that the next
    // button shares the row; the last one of a row passes true.
    QPushButton* addButton(const char* outlet, const char* title, int x, int width, bool advance)
    {
        auto* button = new QPushButton(ZRLocalizedString(title), m_page);
        if (outlet)
            button->setObjectName(QString::fromLatin1(outlet));
        place(button, QRect(x, m_y, width, 26), advance ? 32 : 0);
        return button;
    }

    void addHeading(const char* title)
    {
        auto* heading = new QLabel(ZRLocalizedString(title), m_page);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        // Extra room above a heading. Together with the advance of 24 a heading uses 28 pixels,
        // and it starts 8 to the left of the labels.
        m_y += 4;
        place(heading, QRect(kLabelX - 8, m_y, kWindowWidth - 40, 20), 24);
    }

    void addSpace(int height) { m_y += height; }

private:
    // Leaves m_y alone so that the control lands beside its label. A null label adds nothing.
    void addLabel(const char* label)
    {
        if (!label)
            return;
        auto* text = new QLabel(ZRLocalizedString(label), m_page);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFrame(text, QRect(kLabelX, m_y, kControlX - kLabelX - 8, 22), ZRViewFlexibleRightMargin);
    }

    // Takes a frame already computed from the current m_y and only then moves on by the advance,
    // which is the row's height plus its gap. An advance of 0 keeps the row open for another
    // widget.
    void place(QWidget* widget, const QRect& frame, int advance)
    {
        setFrame(widget, frame, ZRViewFlexibleRightMargin);
        m_y += advance;
    }

    // Null when the interface is built for an owner that is not a ZRMainController. The builder
    // does not own it.
    ZRMainController* m_controller;
    QWidget* m_page;
    // The top of the next row. In the General section the first heading is placed at 24 and moves
    // this to 48; the four switches below it stand at 48, 74, 100 and 126.
    int m_y = 20;
};

// The titles say what happens when a switch is on, even where the stored key says the reverse; the
// table's rules translate between them. Outlet strings have to match the table letter for letter,
// including "rememberRotatationSwitch".
void buildGeneralSection(ZRSectionBuilder& s)
{
    s.addHeading("Start and end");
    s.addSwitch("showOnStartupSwitch", "Show the main window on startup");
    s.addSwitch("showRemoteControlInterfaceOnStartupSwitch", "Show the remote control interface on startup");
    s.addSwitch("forgetOnQuitSwitch", "Clear the Temporary playlist when quitting");
    s.addSwitch("quitOnCloseSwitch", "Quit when the main window closes");
    s.addHeading("Playback");
    s.addSwitch("pauseOnCloseSwitch", "Pause when the main window closes");
    s.addSwitch("pauseOnWindowSwitch", "Pause when another window comes to the front");
    s.addSwitch("pauseOnUserSwitchSwitch", "Pause when the user session is switched");
    s.addSwitch("playOnOpenSwitch", "Play movies when they are opened");
    s.addSwitch("playOnPresentSwitch", "Play when presentation starts");
    s.addSwitch("continueSwitch", "Continue with the next movie of the group");
    // The tags are what gets stored for this pop-up, so items may be reordered, but a tag given
    // another meaning would change settings that are already saved.
    s.addPopUp("continueModeSelector", "Continue:",
        { { "With the next movie", 0 }, { "Looping the group", 1 }, { "Within the smart group", 2 },
            { "Within the whole section", 3 } });
    s.addSwitch("rememberPlayerPositionSwitch", "Remember the player position");
    // These tags merely number the choices and are not minutes: 2 stands for the 30 minute item.
    s.addPopUp("rememberPlayerPositionCriterionSelector", "Remember for:",
        { { "All movies", 0 }, { "Movies longer than 10 minutes", 1 }, { "Movies longer than 30 minutes", 2 } });
    s.addSwitch("rememberRotatationSwitch", "Remember the rotation of movies");
    s.addHeading("Remote control");
    s.addSwitch("listenToRemoteSwitch", "Listen to the remote control");
    s.addSwitch("remoteTriggersPresentationSwitch", "The remote control starts presentation");
}

// Mixes pop-ups stored by tag with one stored by index, so the item order matters for the latter.
void buildAppearanceSection(ZRSectionBuilder& s)
{
    s.addHeading("Library list");
    s.addPopUp("libraryDisplayModeSelector", "Movies in the library list:",
        { { "Only in the Temporary playlist", 0 }, { "In every group", 1 }, { "Nowhere", 2 } });
    s.addSwitch("showFileExtensionsSwitch", "Show file extensions");
    s.addSwitch("showItemCountsSwitch", "Show item counts");
    s.addPopUp("itemCountModeSelector", "Count:",
        { { "All movies", 0 }, { "Shown movies", 1 }, { "Filtered movies", 2 }, { "Unwatched movies", 3 },
            { "Unwatched shown movies", 4 } });
    s.addSwitch("rememberExpansionSwitch", "Remember which groups are expanded");
    s.addSwitch("expandTemporaryStorageOnStartupSwitch", "Expand the Temporary section on startup");
    s.addHeading("Previews");
    s.addSwitch("showNestedGroupsSwitch", "Show subgroups among the previews");
    // Stored by index, so a new item may only go at the end; tags and indexes agree here.
    s.addPopUp("nestedGroupsPositionSelector", "Subgroups:", { { "Before the movies", 0 }, { "After the movies", 1 } });
    s.addPopUp("singleClickBehaviorSelector", "A single click:",
        { { "Selects the movie", 0 }, { "Plays the movie", 1 }, { "Plays the preview", 2 } });
    s.addSwitch("startPreviewOnHoverSwitch", "Play a preview while the pointer rests on a movie");
    // Positions 0 to 50 give a delay of 0 to 5.0. The last argument names the label beside the
    // slider, whose text is set elsewhere.
    s.addSlider("previewOnHoverDelaySlider", "Delay:", 0, 50, 0.1, "previewOnHoverDelayField");
    s.addSlider("previewTimeSlider", "Preview image at:", 0, 100, 0.01, "previewTimeField");
    // This slider and the next have no value field and so take the full width; position 75 means
    // 0.75.
    s.addSlider("previewCoverAlphaSlider", "Cover overlay opacity:", 0, 100, 0.01);
    s.addSlider("previewCoverPositionSlider", "Cover overlay position:", 0, 100, 0.01);
}

// Needs the controller as well as the builder, because the rotation buttons and the colour well
// are added with addOwn and have to be connected here.
void buildControlsSection(ZRSectionBuilder& s, ZRMainController* controller)
{
    s.addHeading("Playback controls");
    s.addSwitch("hoverPlaybackControlsSwitch", "Show the playback controls only while the pointer moves");
    s.addSwitch("dedicatedPlayerWindowSwitch", "Play movies in their own window");
    s.addField("controlIntervalField", "Hide the controls after (seconds):", 60);
    s.addField("stepIntervalField", "Wind by (seconds):", 60);
    s.addSwitch("increaseConsecutiveStepsSwitch", "Wind further with each consecutive step");
    auto* clockwise = s.addOwn(new QRadioButton(ZRLocalizedString("Rotate clockwise")), "rotateClockwiseButton",
        nullptr, 200, 22);
    auto* counterclockwise = s.addOwn(new QRadioButton(ZRLocalizedString("Rotate counterclockwise")),
        "rotateCounterclockwiseButton", nullptr, 220, 22);
    // The pair is exclusive through the controller, which stores the choice.
    clockwise->setAutoExclusive(false);
    // Qt would otherwise treat radio buttons of one parent as a group. With that off, a click
    // neither clears the other button nor keeps a lit one on, so the handler has to bring both in
    // line with the one key they share.
    counterclockwise->setAutoExclusive(false);
    if (controller) {
        for (QRadioButton* button : { clockwise, counterclockwise })
            QObject::connect(button, &QRadioButton::clicked, controller,
                [controller, button] { controller->toggleBooleanPreference(button); });
    }
    s.addHeading("Presentation");
    // Stored by index, like the subgroup position: 1 is "Fill the screen" because it is the second
    // item.
    s.addPopUp("presentationModeSelector", "Presentation:",
        { { "Fit to the screen", 0 }, { "Fill the screen", 1 }, { "Current size", 2 } });
    s.addSwitch("presentationShieldSwitch", "Dim the other screens");
    s.addHeading("Remote control interface");
    auto* well = s.addOwn(new ZRColorWell, "remoteControlInterfaceColorWell", "Background:", 60, 26);
    if (controller)
        QObject::connect(well, &ZRColorWell::activated, controller, [controller, well] { controller->changeColorPreference(well); });
    // At scale 1.0 the position is the line height itself, from 24 to 96.
    s.addSlider("remoteControlInterfaceSizeSlider", "Line height:", 24, 96, 1.0);
    s.addSwitch("remoteControlInterfaceAnimationSwitch", "Animate the remote control interface");
}

// Takes the controller for the two folder buttons, which open menus, and for the blacklist button.
void buildLibrarySection(ZRSectionBuilder& s, ZRMainController* controller)
{
    s.addHeading("Library folder");
    auto* location = s.addOwn(new QLineEdit, "libraryLocationField", nullptr, kWindowWidth - 2 * kLabelX, 24);
    // The field only displays the location; changes go through the buttons below it.
    location->setReadOnly(true);
    // Each button pops up the controller's menu for it (menuForView) below itself.
    for (QPushButton* button : { s.addButton("libraryLocationButton", "Library Folder", kLabelX, 160, false),
             s.addButton("supplementaryLibraryLocationsButton", "Other Folders", kLabelX + 170, 160, true) }) {
        // Both buttons exist by now, since the braced list is evaluated from left to right before
        // the loop body runs. That order also puts them on one row: the first does not advance,
        // the second does.
        if (!controller)
            continue;
        // The button is the connection's context, so the captured controller has to live as long
        // as the button can be clicked.
        QObject::connect(button, &QPushButton::clicked, button, [controller, button] {
            // Takes ownership of the menu built for this click. exec returns only once the menu
            // has closed, so it is deleted after use; a null menu shows nothing.
            std::unique_ptr<QMenu> menu(controller->menuForView(button));
            if (menu)
                menu->exec(button->mapToGlobal(QPoint(0, button->height())));
        });
    }
    s.addPopUp("missingMoviesBehaviorSelector", "Movies on missing volumes:",
        { { "Hide them", 0 }, { "Show them", 1 } });
    s.addSwitch("organizeLibrarySwitch", "Keep the library folder organised");
    s.addSwitch("moveCopyToLibrarySwitch", "Put added movies into the library folder");
    s.addPopUp("moveCopyToLibrarySelector", "By:", { { "Moving them", 0 }, { "Copying them", 1 } });
    s.addSwitch("checkForNonLibraryFilesSwitch", "Look for new files in the library folders");
    // Its rule is Own, so neither the tag nor the index is applied by a general rule; the
    // controller's code translates between these items and the key.
    s.addPopUp("nonLibraryFilesProcedureSelector", "New files:",
        { { "Ask before adding them", 0 }, { "Add them without asking", 1 } });
    s.addHeading("Deleting");
    s.addSwitch("confirmItemRemovalSwitch", "Confirm removing movies");
    s.addSwitch("confirmSmartGroupChildrenRemovalSwitch", "Confirm removing movies from smart groups");
    s.addSwitch("confirmContainerRemovalSwitch", "Confirm removing groups and playlists");
    s.addHeading("Names and files");
    s.addField("sortPrefixesField", "Words ignored when sorting:");
    s.addField("supportedFileExtensionsField", "Further file extensions:");
    // Starts at the control column to line up with the fields above it.
    QPushButton* blacklist = s.addButton("blacklistButton", "Blacklist...", kControlX, 140, true);
    if (controller)
        QObject::connect(blacklist, &QPushButton::clicked, controller, [controller, blacklist] { controller->showBlacklist(blacklist); });
}

void buildExternalMediaSection(ZRSectionBuilder& s)
{
    s.addHeading("Media libraries");
    s.addSwitch("includeITunesMoviesSwitch", "Show the movies of the music library");
    s.addSwitch("includeIPhotoMoviesSwitch", "Show the movies of the photo library");
    s.addSwitch("includeApertureMoviesSwitch", "Show the movies of the photo archive");
    s.addHeading("Web movies");
    s.addSwitch("includeOnlineMoviesSwitch", "Show online movies");
    // Left empty here because the containers are not known to the builder; the rule Own leaves
    // filling it to the controller. The format pop-up below works the same way.
    s.addPopUp("downloadsContainerSelector", "Put downloads into:", {});
    // Every number the queue keeps (1 to 9), and tag 0 for any other setting, which
    // the queue reads as no limit.
    s.addPopUp("numberOfConcurrentDownloadsSelector", "Download at once:",
        { { "1 movie", 1 }, { "2 movies", 2 }, { "3 movies", 3 }, { "4 movies", 4 }, { "5 movies", 5 },
            { "6 movies", 6 }, { "7 movies", 7 }, { "8 movies", 8 }, { "9 movies", 9 }, { "-", -1 },
            { "Any number of movies", 0 } });
    s.addSwitch("alwaysDownloadSwitch", "Always download web movies before playing");
    s.addHeading("Conversion");
    s.addSwitch("autoConvertSwitch", "Convert downloaded movies");
    s.addPopUp("autoConvertFormatSelector", "Format:", {});
}

// The text fields here have an empty key in the table, so their contents are loaded and stored by
// the controller's own code.
void buildAdvancedSection(ZRSectionBuilder& s)
{
    s.addHeading("Tags of the product lookup");
    s.addField("autoTagActorsField", "Actors:");
    // The tag is the number of actors itself, with 0 for no cap. It differs from the index, as tag
    // 5 is at index 2, so this pop-up has to be searched by tag.
    s.addPopUp("autoTagActorsCapSelector", "Take at most:",
        { { "All actors", 0 }, { "3 actors", 3 }, { "5 actors", 5 }, { "10 actors", 10 } });
    s.addField("autoTagAudienceRatingField", "Audience rating:");
    // The indent of 226 puts the switch at x 250, under the fields instead of under the labels.
    s.addSwitch("autoTagAudienceRatingIncludeExplanationsSwitch", "Include the rating's explanations", kControlX - kLabelX);
    s.addField("autoTagDirectorsField", "Directors:");
    s.addField("autoTagGenreField", "Genre:");
    s.addField("autoTagReviewField", "Review:");
    s.addField("autoTagStudioField", "Studio:");
    s.addField("autoTagTheaterYearField", "Year:");
    s.addPopUp("autoTagSeparatorSelector", "Separate values by:", { { "Semicolons", 0 }, { "Commas", 1 } });
    s.addPopUp("autoTagClashBehaviorSelector", "When a tag has a value:",
        { { "Keep it", 0 }, { "Replace it", 1 }, { "Add the new values", 2 } });
}

// Gives the controls names but no connections; they have no rows in the table either, so other
// code has to find them by name and drive them.
void buildUpdatesSection(ZRSectionBuilder& s)
{
    s.addHeading("Software updates");
    s.addOwn(new QCheckBox(ZRLocalizedString("Check for updates automatically")), "autoUpdateCheckingButton", nullptr,
        400, 22);
    s.addOwn(new QLabel, "updateStatusTextField", nullptr, kWindowWidth - 2 * kLabelX, 20);
    s.addOwn(new QLabel, "updateStatusDateTextField", nullptr, kWindowWidth - 2 * kLabelX, 20);
    s.addButton("checkForUpdatesButton", "Check Now", kLabelX, 140, true);
}

} // namespace

// Builds the whole window with its sections and returns it as the only top-level object;
// everything else hangs below it as child widgets. No stored setting is read here.
QList<QObject*> ZRBuildPreferencesInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // Gives null for a null owner or one of another class. The window is then still built in full,
    // but its controls report to nobody.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* window = new ZRStaticMainPreferencesWindow;
    window->setObjectName(QStringLiteral("preferencesWindow"));
    window->setWindowTitle(ZRLocalizedString("Preferences"));
    window->resize(kWindowWidth, 640);
    auto* tabView = new QStackedWidget(window);
    tabView->setObjectName(QStringLiteral("preferencesTabView"));
    // The stack fills the window below the toolbar, 620 by 574 at first, and grows with it in both
    // directions.
    setFrame(tabView, QRect(0, kToolbarHeight, kWindowWidth, 640 - kToolbarHeight),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);

    // Construction order sets the page index, and the identifier becomes the page's object name.
    // The identifiers are the ones ZRPreferencesToolbarImages knows, so the external media page
    // has to stay "iLife" whatever its label says.
    ZRSectionBuilder general(tabView, "General", controller);
    buildGeneralSection(general);
    ZRSectionBuilder appearance(tabView, "Appearance", controller);
    buildAppearanceSection(appearance);
    ZRSectionBuilder controls(tabView, "Controls", controller);
    buildControlsSection(controls, controller);
    ZRSectionBuilder library(tabView, "Library", controller);
    buildLibrarySection(library, controller);
    ZRSectionBuilder externalMedia(tabView, "iLife", controller);
    buildExternalMediaSection(externalMedia);
    ZRSectionBuilder advanced(tabView, "Advanced", controller);
    buildAdvancedSection(advanced);
    ZRSectionBuilder updates(tabView, "Updates", controller);
    buildUpdatesSection(updates);
    // A stack sizes only its current page, so the others would keep their initial size until
    // shown. This runs last because it needs all seven pages in place.
    for (int index = 0; index < tabView->count(); ++index)
        tabView->widget(index)->resize(tabView->size());
    return { window };
}

// Builds the sheet without filling the text. As with the preferences window, an owner of another
// class gives a panel without connections.
QList<QObject*> ZRBuildBlacklistInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("blacklistPanel"));
    panel->setWindowTitle(ZRLocalizedString("Blacklist"));
    panel->resize(460, 320);
    auto* explanation = new QLabel(
        ZRLocalizedString("Files and folders that never join the library, one path or pattern a line:"), panel);
    explanation->setWordWrap(true);
    setFrame(explanation, QRect(20, 14, 420, 34), ZRViewFlexibleWidth);
    auto* text = new QPlainTextEdit(panel);
    text->setObjectName(QStringLiteral("blacklistField"));
    // palette() returns a copy, so the changes to background and text colour take effect only
    // through setPalette.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, QColor(38, 38, 38));
    palette.setColor(QPalette::Text, Qt::white);
    text->setPalette(palette);
    setFrame(text, QRect(20, 52, 420, 210), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    auto* cancel = new QPushButton(ZRLocalizedString("Cancel"), panel);
    cancel->setObjectName(QStringLiteral("blacklistCancelButton"));
    // Flexible left and top margins keep both buttons at their distance from the lower right
    // corner when the panel is resized, while the text above them takes up the extra room.
    setFrame(cancel, QRect(250, 276, 90, 28), ZRViewFlexibleLeftMargin | ZRViewFlexibleTopMargin);
    auto* ok = new QPushButton(ZRLocalizedString("OK"), panel);
    ok->setObjectName(QStringLiteral("blacklistOKButton"));
    // Return presses this button, except while the text field has the focus, where it starts a new
    // line.
    ok->setDefault(true);
    setFrame(ok, QRect(350, 276, 90, 28), ZRViewFlexibleLeftMargin | ZRViewFlexibleTopMargin);
    if (controller) {
        // The buttons are not tied to accept or reject, so closing the panel is up to the two
        // handlers.
        QObject::connect(ok, &QPushButton::clicked, controller, [controller, ok] { controller->blacklistOK(ok); });
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->blacklistCancel(cancel); });
        // Covers Escape and the window's close button, which reject the dialog without a click on
        // Cancel. A handler that itself calls reject() would arrive here again.
        QObject::connect(panel, &QDialog::rejected, controller, [controller, panel] { controller->blacklistCancel(panel); });
        // textChanged is also sent when code sets the text, so loading the blacklist into the
        // field reaches the handler as well.
        QObject::connect(text, &QPlainTextEdit::textChanged, controller, [controller, text] { controller->textDidChange(text); });
    }
    return { panel };
}
