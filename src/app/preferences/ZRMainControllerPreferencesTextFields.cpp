// The controller's reactions to the user's edits of its text fields and text views:
// a setting stored at once, the check box of the edited criterion turned on, a
// window title or a button kept in step with the text, the library menu refilled,
// the sort names rebuilt a second after the last keystroke.

#include "app/preferences/ZRMainControllerPreferences.h"

#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRStringExtensions.h"
#include "library/items/ZRLibraryItem.h"
#include "library/search/ZRSortStringCache.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRTokenField.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

namespace {
// The downcast is unchecked: it is valid only while the object is the base part of a
// ZRMainController. The protected constructor rules out creating a bare
// ZRMainControllerPreferences from outside, but another derived class would break this.
ZRMainController& controllerOf(ZRMainControllerPreferences* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// This name and the controller together identify the delayed request. Scheduling, cancelling and
// the pending check must all use the same pair, or a typed change could no longer be found and run
// early.
const QString kInvalidateSortPrefixes = QStringLiteral("invalidateSortPrefixes");
// Rebuilding every sort name refreshes the library: once, this long after the last
// keystroke in the prefixes field.
constexpr double kSortPrefixesDelay = 1.0;

// Accepts null, for a switch whose window is not loaded. It never switches off, so emptying a
// field leaves its criterion on.
void turnOn(QAbstractButton* button)
{
    if (button)
        button->setChecked(true);
}

// Tokens of white space alone do not count: " " gives false, while " " and "a" together give true.
bool hasTokens(const ZRTokenField& field)
{
    for (const QString& token : field.tokens()) {
        if (!token.trimmed().isEmpty())
            return true;
    }
    return false;
}

// The info panel's title: the name typed, or the first movie's while the field is empty.
void titleInfoWindow(ZRMainController& controller, const QString& text)
{
    ZRPropertyEditorPanel* window = controller.infoWindow();
    if (!window)
        return;
    QString name = text;
    // If there is no movie, or the first value is not a library item, the name stays empty and so
    // does the place of "%@" in the title.
    if (name.isEmpty()) {
        const ZRArray movies = controller.infoMovieRepresentations();
        if (auto first = movies.isEmpty() ? nullptr : ZRLibraryItemFromValue(movies.objectAtIndex(0)))
            name = first->displayName();
    }
    window->setWindowTitle(ZRLocalizedString("\"%@\"").replace(QLatin1String("%@"), name));
}
} // namespace

void ZRMainControllerPreferences::controlTextDidChange(QObject* control)
{
    auto* field = qobject_cast<QLineEdit*>(control);
    if (!field)
        return;
    ZRMainController& controller = controllerOf(this);
    const auto preference = [this](const char* name) { return preferencesControl(QLatin1String(name)); };
    const auto batchRenameSwitchOn = [&controller] { turnOn(controller.infoBatchRenameSwitch()); };
    // The table is rebuilt on every call, so it holds the fields as they are now, including those
    // of windows loaded since the last edit. The reactions capture locals by reference and
    // therefore must run before this method returns.
    const std::pair<QObject*, std::function<void()>> rows[] = {
        { controller.libraryMenuFilterField(), [&controller] { controller.libraryMenuFilterDidChange(); } },
        { preference("controlIntervalField"),
            [this, field] { setIntervalFromTextField(field, QStringLiteral("Window Vanish Interval")); } },
        { preference("stepIntervalField"),
            [this, field] { setIntervalFromTextField(field, QStringLiteral("Step Interval")); } },
        { preference("iTunesAutoAddPlaylistNameField"),
            [field] { defaults().setObject(field->text(), QStringLiteral("iTunes Auto-Add Playlist Name")); } },
        { controller.smartPlaylistNameControls().field,
            [&controller] { turnOn(controller.smartPlaylistNameControls().enabledSwitch); } },
        { controller.smartPlaylistTimeControls().field,
            [&controller] { turnOn(controller.smartPlaylistTimeControls().enabledSwitch); } },
        { controller.smartPlaylistDateControls().field,
            [&controller] { turnOn(controller.smartPlaylistDateControls().enabledSwitch); } },
        { controller.smartPlaylistPlaybackDateControls().field,
            [&controller] { turnOn(controller.smartPlaylistPlaybackDateControls().enabledSwitch); } },
        { controller.infoNameField(), [&controller, field] { titleInfoWindow(controller, field->text()); } },
        { controller.infoBatchRenameAPrefixField(), batchRenameSwitchOn },
        { controller.infoBatchRenameASuffixField(), batchRenameSwitchOn },
        { controller.infoBatchRenameFFindField(), batchRenameSwitchOn },
        { controller.infoBatchRenameFReplaceField(), batchRenameSwitchOn },
        { controller.infoBatchRenameNPrefixField(), batchRenameSwitchOn },
        { controller.infoBatchRenameNSuffixField(), batchRenameSwitchOn },
        { controller.infoNewTagTokenField(),
            [&controller] {
                // The token field can be dereferenced here because this row runs only when that
                // same getter has just returned the edited field.
                if (QPushButton* ok = controller.infoNewTagOKButton())
                    ok->setEnabled(hasTokens(*controller.infoNewTagTokenField()));
            } },
        { controller.infoBatchRenameNIdentifierField(),
            [&controller, field] {
                // The text is stored even when empty. The switch turned on is the identifier's
                // own, not the batch rename switch that the neighbouring fields use.
                defaults().setObject(field->text(), QStringLiteral("Batch Rename Sequence Identifier"));
                turnOn(controller.infoBatchRenameNIdentifierSwitch());
            } },
        { preference("supportedFileExtensionsField"),
            [field] {
                // Without any words an empty value is passed on instead of an empty list, so that
                // "Whitelist" is removed.
                const QStringList words = componentsSeparatedByWhitespaceAndNewlines(field->text());
                defaults().setOrRemoveObject(
                    words.isEmpty() ? ZRValue() : ZRValue(ZRArray::fromStringList(words)), QStringLiteral("Whitelist"));
            } },
        { preference("sortPrefixesField"),
            [this, &controller] {
                // Nothing is stored at this point. The delayed call reads the field when it runs,
                // so the text present then is what counts.
                ZRDelayedPerformer::performSelector(
                    &controller, kInvalidateSortPrefixes, [this] { invalidateSortPrefixes(); }, kSortPrefixesDelay);
            } },
    };
    for (const auto& [rowField, reaction] : rows) {
        // A row of a field not loaded yet holds null and is passed over. The first match ends the
        // search, so an edit has one reaction.
        if (rowField && rowField == field) {
            reaction();
            return;
        }
    }
    // These fields share one reaction and differ only in the keyword: typing "Kind" into
    // autoTagGenreField calls setAutoTagName with "Kind" and "Genre".
    for (const auto& [name, keyword] : autoTagNameFields()) {
        if (QObject* tagField = preference(name); tagField && tagField == field) {
            controller.setAutoTagName(field->text(), QLatin1String(keyword));
            return;
        }
    }
}

void ZRMainControllerPreferences::textDidChange(QObject* textView)
{
    ZRMainController& controller = controllerOf(this);
    // Needed before the comparisons: m_blacklistField is null until the sheet is loaded, so a null
    // sender would otherwise match it.
    if (!textView)
        return;
    if (textView == m_blacklistField.data()) {
        updateBlacklistAttributes();
    } else if (textView == controller.infoTagNotesField()) {
        // The notes apply once changed (the switch shows only with several movies).
        if (QCheckBox* notesSwitch = controller.infoTagNotesSwitch(); notesSwitch && !notesSwitch->isHidden())
            notesSwitch->setChecked(true);
        controller.updateInfoTagNotesFieldAndFixAttributes(true);
    }
}

// The search covers all levels below the view, but only editors that exist now; ones added later
// need another call. Calling it twice for the same view connects its editors twice, and each edit
// would then run its reaction twice. With the controller as context, a connection ends when either
// the field or the controller is destroyed.
void ZRMainControllerPreferences::observeTextFields(QWidget* view)
{
    if (!view)
        return;
    ZRMainController* controller = &controllerOf(this);
    for (QLineEdit* field : view->findChildren<QLineEdit*>()) {
        QObject::connect(
            field, &QLineEdit::textEdited, controller, [controller, field] { controller->controlTextDidChange(field); });
    }
}

void ZRMainControllerPreferences::invalidateSortPrefixes()
{
    ZRMainController& controller = controllerOf(this);
    // Cancelling first keeps a direct call from being followed by a second, needless rebuild when
    // the timer fires.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, kInvalidateSortPrefixes);
    // The prefixes are stored before the items are invalidated, so that names built afterwards use
    // the new ones. If the field is not loaded, the stored prefixes stay and the sort names are
    // still invalidated.
    if (auto* field = qobject_cast<QLineEdit*>(preferencesControl(QStringLiteral("sortPrefixesField"))))
        setSortPrefixesString(field->text());
    // Selections stay frozen across the invalidation and the library update. An early return added
    // in between would leave them frozen.
    controller.freezeSelections();
    for (const ZRValue& storage : controller.library()) {
        if (auto item = ZRLibraryItemFromValue(storage))
            item->invalidateSortNameRecursively();
    }
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    controller.unfreezeSelections();
}

// Without a pending request this does nothing, so closing the preferences untouched costs no
// library refresh. Otherwise the work is done before it returns, and the timer is cancelled along
// the way.
void ZRMainControllerPreferences::invalidateSortPrefixesIfPending()
{
    if (ZRDelayedPerformer::hasPendingPerformRequest(&controllerOf(this), kInvalidateSortPrefixes))
        invalidateSortPrefixes();
}

// The list is built on first use and shared by reference afterwards. A new pair is picked up by
// controlTextDidChange without further code there, provided its first part is a name
// preferencesControl knows; an unknown name that yields null is silently skipped.
const QList<std::pair<const char*, const char*>>& ZRMainControllerPreferences::autoTagNameFields()
{
    static const QList<std::pair<const char*, const char*>> fields { { "autoTagActorsField", "Actor" },
        { "autoTagAudienceRatingField", "AudienceRating" }, { "autoTagDirectorsField", "Director" },
        { "autoTagGenreField", "Genre" }, { "autoTagReviewField", "EditorialReviews" },
        { "autoTagStudioField", "Studio" }, { "autoTagTheaterYearField", "TheatricalReleaseDate" } };
    return fields;
}
