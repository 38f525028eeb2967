/*
 * Ties each listed preferences control to the user default it shows and to the rule that turns one
 * into the other. The rows are built once, on first use, and stay unchanged until the program
 * ends. A second structure indexes the same rows by control name, so a caller that holds only an
 * object name gets its row with one hash lookup. The index stores addresses into the table instead
 * of copies, so the table must stay constant. The names are also the object names set in
 * ZRPreferencesInterfaceFile.cpp, so a control has to be renamed in both places together.
 */
#include "app/preferences/ZRPreferenceControls.h"

#include <QHash>

namespace {
using Rule = ZRPreferenceRule;
} // namespace

// Hands out the same list by reference on each call, so callers may keep pointers to its rows. A
// row joins control and key by plain strings that the compiler cannot check: a misspelled outlet
// gives a failed lookup, not a build error.
const QList<ZRPreferenceControl>& ZRPreferenceControls()
{
    // Many keys are worded as the opposite of their switch, and the rule makes up for it. With "Do
    // Not Show Window On Startup" at YES, showOnStartupSwitch is off; turning it on stores NO. The
    // two rotation buttons share one key under opposite rules, so YES turns on the
    // counterclockwise button and NO the clockwise one. ItemWithTag finds an item by its tag
    // wherever it stands, while ItemAtIndex depends on the order of the items.
    static const QList<ZRPreferenceControl> table {
        // General
        { "showOnStartupSwitch", "Do Not Show Window On Startup", Rule::OnWhenNotKey },
        { "showRemoteControlInterfaceOnStartupSwitch", "Show Remote Control Interface On Startup", Rule::OnWhenKey },
        { "forgetOnQuitSwitch", "Do Not Forget Playlist On Quit", Rule::OnWhenNotKey },
        { "quitOnCloseSwitch", "Quit On Close", Rule::OnWhenKey },
        { "pauseOnCloseSwitch", "Do Not Pause On Close", Rule::OnWhenNotKey },
        { "pauseOnWindowSwitch", "Pause On Window", Rule::OnWhenKey },
        { "pauseOnUserSwitchSwitch", "Do Not Pause On User Switch", Rule::OnWhenNotKey },
        { "playOnOpenSwitch", "Do Not Play On Open", Rule::OnWhenNotKey },
        { "playOnPresentSwitch", "Do Not Play On Present", Rule::OnWhenNotKey },
        { "continueSwitch", "Do Not Continue With Next Group Movie", Rule::OnWhenNotKey },
        { "continueModeSelector", "Continue: Mode", Rule::ItemWithTag },
        { "rememberPlayerPositionSwitch", "Do Not Remember Player Position", Rule::OnWhenNotKey },
        { "rememberPlayerPositionCriterionSelector", "Remember Player Position Criterion", Rule::ItemWithTag },
        { "rememberRotatationSwitch", "Forget Rotation", Rule::OnWhenNotKey },
        { "listenToRemoteSwitch", "Do Not Listen To Remote Control", Rule::OnWhenNotKey },
        { "remoteTriggersPresentationSwitch", "Remote Does Not Trigger Presentation", Rule::OnWhenNotKey },
        // Appearance
        { "libraryDisplayModeSelector", "Source List Display Mode", Rule::ItemWithTag },
        { "showFileExtensionsSwitch", "Show File Extensions", Rule::OnWhenKey },
        { "showItemCountsSwitch", "Hide Item Counts", Rule::OnWhenNotKey },
        { "itemCountModeSelector", "Item Count Mode", Rule::ItemWithTag },
        { "rememberExpansionSwitch", "Do Not Remember Expansion", Rule::OnWhenNotKey },
        { "expandTemporaryStorageOnStartupSwitch", "Do Not Expand Temporary Section On Startup", Rule::OnWhenNotKey },
        { "showNestedGroupsSwitch", "Hide Subgroups In Preview Mode", Rule::OnWhenNotKey },
        { "nestedGroupsPositionSelector", "Subgroup Previews Position", Rule::ItemAtIndex },
        { "singleClickBehaviorSelector", "Preview Single-Click Behavior", Rule::ItemWithTag },
        { "startPreviewOnHoverSwitch", "Do Not Start Preview On Hover", Rule::OnWhenNotKey },
        { "previewOnHoverDelaySlider", "Hover Preview Delay", Rule::Own },
        { "previewTimeSlider", "Preview Image Relative Time", Rule::Own },
        { "previewCoverAlphaSlider", "Cover Overlay Alpha", Rule::Own },
        { "previewCoverPositionSlider", "Cover Overlay Position", Rule::Own },
        // Controls
        { "hoverPlaybackControlsSwitch", "Static Window Playback Controls", Rule::OnWhenNotKey },
        { "dedicatedPlayerWindowSwitch", "Single Window Mode", Rule::OnWhenNotKey },
        { "controlIntervalField", "Window Vanish Interval", Rule::Own },
        { "stepIntervalField", "Step Interval", Rule::Own },
        { "increaseConsecutiveStepsSwitch", "Increase Consecutive Steps", Rule::OnWhenKey },
        { "rotateClockwiseButton", "Rotate Counterclockwise", Rule::OnWhenNotKey },
        { "rotateCounterclockwiseButton", "Rotate Counterclockwise", Rule::OnWhenKey },
        { "presentationModeSelector", "Presentation Mode", Rule::ItemAtIndex },
        { "presentationShieldSwitch", "Dim Non-Presentation Screens", Rule::OnWhenKey },
        { "remoteControlInterfaceColorWell", "Remote Control Interface Background Color", Rule::Own },
        { "remoteControlInterfaceSizeSlider", "Remote Control Interface Line Height", Rule::Own },
        { "remoteControlInterfaceAnimationSwitch", "Do Not Animate Remote Control Interface", Rule::OnWhenNotKey },
        // Library
        { "libraryLocationField", "", Rule::Own },
        { "missingMoviesBehaviorSelector", "Missing Movies Mode", Rule::ItemWithTag },
        { "organizeLibrarySwitch", "Do Not Organize Library Folder", Rule::OnWhenNotKey },
        { "moveCopyToLibrarySwitch", "Move/Copy To Library", Rule::OnWhenKey },
        { "moveCopyToLibrarySelector", "Move/Copy To Library Mode", Rule::ItemAtIndex },
        { "checkForNonLibraryFilesSwitch", "Do Not Check For Non-Library Files", Rule::OnWhenNotKey },
        { "nonLibraryFilesProcedureSelector", "Include Non-Library Files Without Prompt", Rule::Own },
        { "confirmItemRemovalSwitch", "Delete Items Without Confirmation", Rule::OnWhenNotKey },
        { "confirmSmartGroupChildrenRemovalSwitch", "Delete Smart Group Children Without Confirmation",
            Rule::OnWhenNotKey },
        { "confirmContainerRemovalSwitch", "Delete Containers Without Confirmation", Rule::OnWhenNotKey },
        { "sortPrefixesField", "", Rule::Own },
        { "supportedFileExtensionsField", "Whitelist", Rule::Own },
        // External media
        { "includeITunesMoviesSwitch", "Ignore iTunes Movies", Rule::OnWhenNotKey },
        { "includeIPhotoMoviesSwitch", "Ignore iPhoto Movies", Rule::OnWhenNotKey },
        { "includeApertureMoviesSwitch", "Include Aperture Movies", Rule::OnWhenKey },
        { "includeOnlineMoviesSwitch", "Ignore Online Movies", Rule::OnWhenNotKey },
        { "downloadsContainerSelector", "Downloads Container", Rule::Own },
        { "numberOfConcurrentDownloadsSelector", "Number Of Concurrent Downloads", Rule::Own },
        { "alwaysDownloadSwitch", "Always Download Remote Movies", Rule::OnWhenKey },
        { "autoConvertSwitch", "Auto-Convert", Rule::OnWhenKey },
        { "autoConvertFormatSelector", "Auto-Conversion Format", Rule::Own },
        // Advanced
        { "autoTagActorsField", "", Rule::Own },
        { "autoTagAudienceRatingField", "", Rule::Own },
        { "autoTagDirectorsField", "", Rule::Own },
        { "autoTagGenreField", "", Rule::Own },
        { "autoTagReviewField", "", Rule::Own },
        { "autoTagStudioField", "", Rule::Own },
        { "autoTagTheaterYearField", "", Rule::Own },
        { "autoTagActorsCapSelector", "Auto-Tag Actors Cap", Rule::ItemWithTag },
        { "autoTagAudienceRatingIncludeExplanationsSwitch", "Auto-Tag Rating Behavior", Rule::OnWhenNotKey },
        { "autoTagSeparatorSelector", "Auto-Tag Separator", Rule::ItemWithTag },
        { "autoTagClashBehaviorSelector", "Auto-Tag Clash Behavior", Rule::ItemWithTag },
    };
    return table;
}

// Matches the whole name, case included. Controls such as blacklistButton or checkForUpdatesButton
// have no row, so callers have to expect null.
const ZRPreferenceControl* ZRPreferenceControlNamed(const QString& outlet)
{
    // Filled by a lambda that runs once, at the first lookup. It calls ZRPreferenceControls(), so
    // the table is complete before the index and, being the static finished earlier, is destroyed
    // after it.
    static const QHash<QString, const ZRPreferenceControl*> byName = [] {
        QHash<QString, const ZRPreferenceControl*> rows;
        // The loop variable has to be a reference: with a copy, &row would point to an object that
        // is gone after the pass. If two rows carried the same outlet, the later would replace the
        // earlier in the hash.
        for (const ZRPreferenceControl& row : ZRPreferenceControls())
            rows.insert(row.outlet, &row);
        return rows;
    }();
    // The pointer belongs to the table and is not for the caller to delete.
    return byName.value(outlet, nullptr);
}
