// Batch rename in the info panel's "Names" chapter (several movies): the rename
// controls read into options, the names computed by ZRBatchRename, the preview and
// the status line kept up to date, and the renaming. The files follow the new
// names when the panel is confirmed (ZRMainControllerInfoApplying.cpp).

#include "metadata/info/ZRMainControllerInfoEditor.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "metadata/rename/ZRBatchRename.h"
#include "foundation/ZRDelayedPerformer.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <algorithm>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
// These helpers accept controls that are absent: a missing switch is off, a missing field is empty
// and a missing pop-up stands at its first item.
bool isOn(const QCheckBox* box) { return box && box->isChecked(); }
QString textOf(const QLineEdit* field) { return field ? field->text() : QString(); }
// currentIndex() is -1 when nothing is selected, which counts as the first item here.
int indexOf(const QComboBox* popUp) { return popUp ? std::max(0, popUp->currentIndex()) : 0; }
} // namespace

// Takes a snapshot of the controls. The pop-up decides the action, and the stored default stands
// in only while there is no pop-up. The settings of all actions are filled in, as ZRBatchRename
// picks those it needs.
ZRBatchRenameOptions ZRMainControllerInfoEditor::batchRenameOptions() const
{
    ZRBatchRenameOptions options;
    options.action = m_infoBatchRenameActionSelector ? m_infoBatchRenameActionSelector->currentIndex()
                                                     : defaults().integerForKey(QStringLiteral("Batch Rename Action"));

    const QString identifier = defaults().stringForKey(QStringLiteral("Batch Rename Sequence Identifier"));
    // With the switch off the identifier stays empty, so all movies are numbered as one sequence
    // even if an identifier is stored.
    if (isOn(m_infoBatchRenameNIdentifierSwitch))
        options.sequenceIdentifier = identifier;
    options.suppressSingleItems = defaults().boolForKey(QStringLiteral("Batch Rename Sequences Suppress Single Items"));
    // The pop-ups' item indexes are the values: start 0..., increment 1..., digits
    // automatic (0) or 1....
    options.start = indexOf(m_infoBatchRenameNStartSelector);
    // The first item, index 0, means an increment of 1, and so does a missing pop-up.
    options.increment = indexOf(m_infoBatchRenameNIncrementSelector) + 1;
    options.digits = indexOf(m_infoBatchRenameNDigitsSelector);
    options.prependName = isOn(m_infoBatchRenameNPrependNameSwitch);
    options.appendName = isOn(m_infoBatchRenameNAppendNameSwitch);
    options.numberPrefix = textOf(m_infoBatchRenameNPrefixField);
    options.numberSuffix = textOf(m_infoBatchRenameNSuffixField);

    options.find = textOf(m_infoBatchRenameFFindField);
    options.replace = textOf(m_infoBatchRenameFReplaceField);
    options.ignoreCase = isOn(m_infoBatchRenameFIgnoreCaseSwitch);
    options.regularExpression = isOn(m_infoBatchRenameFRegExSwitch);

    options.prefix = textOf(m_infoBatchRenameAPrefixField);
    options.suffix = textOf(m_infoBatchRenameASuffixField);
    return options;
}

// Recomputes the names and returns how many movies would change. With perform set, the new names
// are also given to the movies. A non-null conflictingItems both asks for the clash test and
// receives the movies found, added to whatever it already holds.
int ZRMainControllerInfoEditor::updateBatchRenameNamesAndPerformRenaming(bool perform, ZRArray* conflictingItems)
{
    QList<std::shared_ptr<ZRMovieRepresentationPrototype>> movies;
    movies.reserve(m_infoMovieRepresentations.count());
    for (const ZRValue& value : m_infoMovieRepresentations)
        movies.append(value.objectAs<ZRMovieRepresentationPrototype>());
    ZRBatchRename rename(batchRenameOptions(), m_infoBatchRenamePatternCache);
    const ZRBatchRename::Names names = rename.namesForMovies(movies, conflictingItems != nullptr);
    // Stored on every call, also when nothing is renamed, and in the order of
    // m_infoMovieRepresentations.
    m_infoBatchRenameNewNames = ZRArray::fromStringList(names.newNames);
    if (perform) {
        // All names were computed before the first one is set, so no renaming here can influence
        // another movie's pattern. An affected position has a movie, because a null one gets an
        // empty name and is left out.
        for (const qsizetype index : names.affected)
            movies.at(index)->setDisplayName(names.newNames.at(index));
    }
    if (conflictingItems) {
        for (const qsizetype index : names.clashing)
            conflictingItems->addObject(m_infoMovieRepresentations.objectAtIndex(index));
    }
    return int(names.affected.size());
}

// With the switch on this also refreshes m_infoBatchRenameNewNames, as a side effect of counting;
// with it off the earlier names stay. Three changed names among ten movies read "3 of 10 names
// affected".
void ZRMainControllerInfoEditor::updateBatchRenameStatus()
{
    QString status;
    if (!isOn(m_infoBatchRenameSwitch)) {
        status = ZRLocalizedString("Batch renaming not checked");
    } else {
        const int affected = updateBatchRenameNamesAndPerformRenaming(false, nullptr);
        status = affected == 0 ? ZRLocalizedString("No effect")
                               : ZRLocalizedString("%1 of %2 names affected")
                                     .arg(affected)
                                     .arg(m_infoMovieRepresentations.count());
    }
    if (m_infoBatchRenameStatusField)
        m_infoBatchRenameStatusField->setText(status);
}

// Uses the same cache as the renaming itself.
QString ZRMainControllerInfoEditor::decodeRenamePattern(const QString& pattern, ZRMovieRepresentationPrototype* movie)
{
    return m_infoBatchRenamePatternCache.expandedPattern(pattern, movie);
}

// The controls are read when the delayed call runs, not here, so changes made later in the same
// pass are still taken in.
void ZRMainControllerInfoEditor::batchRenameControlDidChange()
{
    // One computation for all the changes of one pass of the event loop (a typed
    // key, a pop-up and the switch it turns on).
    ZRDelayedPerformer::performSelector(static_cast<ZRMainController*>(this), QStringLiteral("updateBatchRenamePreview"),
        [this] { updateBatchRenamePreview(); }, 0.0);
}

void ZRMainControllerInfoEditor::updateBatchRenamePreview()
{
    // Tested when the delayed call arrives, since the panel's movies may have changed after the
    // request.
    if (!editsSeveralMovies())
        return;
    // Must come before the reload: it recomputes the new names, and a list reloaded first could
    // still show the previous ones.
    updateBatchRenameStatus();
    // A missing list, or one whose model is of another class, gives null and only the status line
    // is updated.
    if (auto* model = m_infoBatchRenameList ? qobject_cast<ZRTableDataSourceModel*>(m_infoBatchRenameList->model()) : nullptr)
        model->reloadData();
}
