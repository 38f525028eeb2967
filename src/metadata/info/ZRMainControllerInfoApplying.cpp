// The info editor: writing the panel's edits to the movies (absorbInfo), OK,
// Cancel and stepping to the previous or next movie.

#include "metadata/info/ZRMainControllerInfoEditor.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/ZRExtendedRegularExpression.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "metadata/info/ZRInfoTagApplication.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/info/ZRPropertyEditorTableView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using Row = ZRInfoTagRow;

namespace {

// The downcast is unchecked. It holds only because the editor is a base part of a
// ZRMainController, so an editor created on its own must not reach it.
ZRMainController& controllerOf(ZRMainControllerInfoEditor* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
// The default is stored in the negative: false means that the library folder is organised.
bool organizesLibraryFolder() { return !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder")); }

// The rows as they go to the movies, with the notes row when the notes are
// written: always with one movie (or whenever the movies agreed), with several
// only when their switch is on.
ZRArray rowsWithNotes(const ZRArray& tags, QCheckBox* notesSwitch, QTextEdit* notesField, bool* notesRowAdded)
{
    // The notes row goes into a copy, because the tables address m_infoTags by position and must
    // not find an extra row there.
    ZRArray rows = tags.isNil() ? ZRArray::create() : tags.copy();
    *notesRowAdded = !notesSwitch || notesSwitch->isHidden() || notesSwitch->isChecked();
    if (*notesRowAdded) {
        const QString text = notesField ? notesField->toPlainText() : QString();
        // Notes of nothing but white space are written as an empty string, while other text keeps
        // its outer spaces: "  " becomes "", but " a " stays " a ". Enabled is 1 because the
        // switch has already been weighed above.
        rows.addObject(ZRDictionary { { Row::TagKey, QStringLiteral("Notes") },
            { Row::ValueKey, text.trimmed().isEmpty() ? QStringLiteral("") : text }, { Row::EnabledKey, 1 } });
    }
    return rows;
}

} // namespace

// Writes what the panel holds in a fixed order: global renames, rating and tags, then batch
// renaming or the single movie's fields, and at the end one library refresh. It empties the
// editing state on the way, so a caller that still needs the edited movies must read them first,
// as infoStep does.
void ZRMainControllerInfoEditor::absorbInfo()
{
    ZRMainController& controller = controllerOf(this);
    const ZRArray movies = m_infoMovieRepresentations;
    const bool several = movies.count() > 1;

    // 1. The rating, when its switch is on.
    const bool writesRating = m_infoRatingSwitch && m_infoRatingSwitch->isChecked() && m_infoRatingSelector;
    const int rating = writesRating ? m_infoRatingSelector->rating() : 0;

    // 2. Tags renamed in all movies move to their new names first.
    const ZRDictionary renames = controller.infoGloballyRenamedTagNames();
    if (!renames.isEmpty()) {
        // The renames go to the whole unfiltered list, not just to the edited movies. They must
        // come before step 5, so that newTags starts from tags that already carry the new names.
        for (const ZRValue& value : controller.nonProxyUnfilteredMovieRepresentations()) {
            const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
            // A nil result stands for a movie with nothing to move, whose tags are then not set
            // again.
            const ZRDictionary moved
                = movie ? ZRInfoTagApplication::tagsMovedToNewNames(movie->tags(), renames)
                        : ZRDictionary();
            if (!moved.isNil())
                movie->setTags(moved);
        }
        // The old names also leave the persistent names, which mergeTags is given when the rows
        // are next built.
        controller.infoPersistentTagNames().removeObjectsForKeys(renames.allKeys());
    }

    // 3. and 4. What the rows write.
    ZRInfoTagApplication application;
    application.rows = rowsWithNotes(m_infoTags, m_infoTagNotesSwitch, m_infoTagNotesField, &application.notesRowAdded);
    application.severalMovies = several;
    application.arithmetic = defaults().boolForKey(QStringLiteral("Add/Subtract Tag Values"));
    application.separatorIndex
        = application.arithmetic ? defaults().integerForKey(QStringLiteral("Auto-Tag Separator")) : 0;
    application.globallyRenamedTagNames = renames;

    // 5. Each movie.
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        if (writesRating)
            movie->setRatingFloatValue(float(rating));
        // The new tags are worked out for each movie from its own current tags, so tags that
        // differ between the movies are not levelled here.
        const ZRDictionary tags = application.newTags(movie->tags());
        // When no tags are left, the movie gets a default-constructed dictionary, which counts as
        // nil, rather than an empty one.
        movie->setTags(tags.isEmpty() ? ZRDictionary() : tags);
    }

    // Both branches read members that releaseEditingState clears, the movies in one and the
    // auto-tag values in the other, so they have to run before it.
    if (several)
        absorbBatchRename();
    else if (const auto movie = movies.firstObject().objectAs<ZRMovieRepresentationPrototype>())
        absorbSingleMovieInfo(*movie);

    // 12. The editing state is consumed.
    releaseEditingState();

    // 13. One refresh, with the selections and the main window frozen.
    controller.freezeSelections();
    QWidget* mainWindow = controller.mainWindow();
    // The result of freeze is kept so that the window is unfrozen only if it was frozen here. The
    // window is left alone while the controller is presenting.
    const bool frozeWindow = mainWindow && !controller.isPresenting() && freeze(mainWindow);
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    if (frozeWindow)
        unfreeze(mainWindow);
    controller.unfreezeSelections();
}

// Calls updateBatchRenameNamesAndPerformRenaming with false to learn whether there is anything to
// rename, and again with true to carry it out. A switch that is off, or a zero from the first
// call, ends it before the user is asked anything.
void ZRMainControllerInfoEditor::absorbBatchRename()
{
    ZRMainController& controller = controllerOf(this);
    if (!m_infoBatchRenameSwitch || !m_infoBatchRenameSwitch->isChecked()
        || updateBatchRenameNamesAndPerformRenaming(false, nullptr) == 0)
        return;
    // Segment 1 holds the renaming controls. While it is selected the user can see what will
    // happen, so no question is needed.
    if (m_infoChapterSelector && m_infoChapterSelector->indexOfSelectedItem() != 1) {
        const int answer = controller.runAlert(ZRLocalizedString("Batch Rename Movies?"),
            ZRLocalizedString("You had checked \"Batch rename...\", but you have switched away from the renaming "
                              "controls since. Do you still want to rename those movies?\n\nTag and property changes "
                              "will be applied either way."),
            { ZRLocalizedString("Rename"), ZRLocalizedString("Cancel") });
        // Answers count from the first button: 0 is Rename, and any other answer keeps the names.
        // The tags have been written by now in either case.
        if (answer != 0)
            return;
    }
    if (!organizesLibraryFolder()) {
        updateBatchRenameNamesAndPerformRenaming(true, nullptr);
    } else {
        // The renaming collects the movies whose names conflict. They go through
        // updateFileLocations a second time, after the whole selection has had its first pass.
        ZRArray conflicting = ZRArray::create();
        updateBatchRenameNamesAndPerformRenaming(true, &conflicting);
        controller.updateFileLocations(
            m_infoMovieRepresentations, ZRArray(), true, false, false, nullptr, QString(), ZRDate());
        if (!conflicting.isEmpty())
            controller.updateFileLocations(conflicting, ZRArray(), true, false, false, nullptr, QString(), ZRDate());
    }
    controller.updateWindowTitles();
    controller.updateStatusFields();
}

// Writes only what was touched. The image wells and the application pop-up carry a tag that is 0
// after the panel is filled and is raised by the infoChange actions, so an untouched control does
// not overwrite the movie.
void ZRMainControllerInfoEditor::absorbSingleMovieInfo(ZRMovieRepresentationPrototype& movie)
{
    ZRMainController& controller = controllerOf(this);
    // 7. The name; the file follows it into the organised library folder.
    const QString name = m_infoNameField ? m_infoNameField->text() : QString();
    // An empty field keeps the old name. The comparison is exact, so a change of case alone counts
    // as a new name.
    if (!name.isEmpty() && name != movie.displayName()) {
        movie.setDisplayName(name);
        controller.updateFileLocations(ZRArray { movie.unproxiedSelf() }, ZRArray(), organizesLibraryFolder(), false,
            false, nullptr, QString(), ZRDate());
        controller.updateWindowTitles();
        controller.updateStatusFields();
    }
    // 8. The images the user put in or took out.
    bool imagesChanged = false;
    // The tag is 1 for a new image and 2 for an emptied well. Both count, so taking an image out
    // stores the null image.
    if (m_infoCoverImageWell && m_infoCoverImageWell->tag() > 0) {
        movie.setCoverImage(m_infoCoverImageWell->image());
        imagesChanged = true;
    }
    if (m_infoPreviewImageWell && m_infoPreviewImageWell->tag() > 0) {
        movie.setPosterImage(m_infoPreviewImageWell->image(), true);
        imagesChanged = true;
    }
    if (imagesChanged && controller.groupView())
        controller.groupView()->update();
    // 9. The application, when the user chose one (the default item has no path).
    if (QComboBox* applications = m_infoApplicationSelector; applications && applications->property("tag").toInt() == 1) {
        // An empty path comes from the default item and clears the movie's own application. A path
        // that differs from the stored one only in case is not written.
        const QString path = applications->currentData().toString();
        if (path.isEmpty())
            movie.setApplicationPath(QString());
        else if (path.compare(movie.applicationPath(), Qt::CaseInsensitive) != 0)
            movie.setApplicationPath(path);
    }
    // 10. and 11. What an applied auto-tag match left.
    if (!m_infoAutoTagXMLValues.isNil())
        movie.userSettings().setObject(m_infoAutoTagXMLValues, QStringLiteral("Auto-Tag XML Items"));
    // The URL is cleared where it is used, since releaseEditingState does not touch it.
    if (!m_infoAutoTagCoverURL.isEmpty()) {
        movie.setCoverImageOnlineURLString(m_infoAutoTagCoverURL.toString());
        m_infoAutoTagCoverURL = QUrl();
    }
}

// Leaves m_infoMovieRepresentationsPool alone, because infoStep gets here through absorbInfo and
// still needs the pool to open the next movie. Whoever closes the panel clears the pool and the
// pattern cache as well.
void ZRMainControllerInfoEditor::releaseEditingState()
{
    m_infoMovieRepresentations = ZRArray();
    m_infoTags = ZRArray();
    ZRMainController& controller = controllerOf(this);
    controller.releaseInfoGloballyRenamedTagNames();
    controller.releaseInfoTagValueValues();
    m_infoAutoTagXMLValues = ZRArray();
    m_infoBatchRenameNewNames = ZRArray();
}

// Ends a cell edit that is still running in one of the given tables. The edit is found through the
// focus widget, and null controls are passed over.
void ZRMainControllerInfoEditor::cleanUpCurrentEditorForControls(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        auto* view = qobject_cast<QAbstractItemView*>(control);
        QWidget* editor = QApplication::focusWidget();
        // An editor is the focused child of the view's viewport.
        if (!view || !editor || editor == view->viewport() || !view->viewport()->isAncestorOf(editor))
            continue;
        // Ending the edit stores its text, as leaving the field does.
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex());
        // The commit has to come first, because closing makes the view give up the editor together
        // with its text.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Only one widget has the focus, so no other table can match.
        return;
    }
}

// The running cell edit is ended before absorbInfo; otherwise text still in the editor would not
// be stored in time to reach the movies.
void ZRMainControllerInfoEditor::infoOK(QObject* sender)
{
    Q_UNUSED(sender);
    cleanUpCurrentEditorForControls({ m_infoTagTagList.data(), m_infoTagPropertyList.data() });
    absorbInfo();
    if (m_infoWindow)
        m_infoWindow->hide();
    m_infoBatchRenamePatternCache.clear();
    m_infoMovieRepresentationsPool = ZRArray();
    ZRClearExtendedRegularExpressionCache();
    controllerOf(this).saveLibrarySoon();
}

void ZRMainControllerInfoEditor::infoCancel(QObject* sender)
{
    Q_UNUSED(sender);
    // The running edit ends now, so that it cannot act on a later panel.
    cleanUpCurrentEditorForControls({ m_infoTagTagList.data(), m_infoTagPropertyList.data() });
    if (m_infoWindow)
        m_infoWindow->hide();
    // Without a call of absorbInfo the rows are dropped here unwritten.
    releaseEditingState();
    m_infoBatchRenamePatternCache.clear();
    m_infoMovieRepresentationsPool = ZRArray();
    ZRClearExtendedRegularExpressionCache();
}

// Looks up the neighbour, writes the current movie and then refills the panel. The lookup must
// come first, since absorbInfo clears the edited movies. The previous button steps back; any other
// sender steps forward.
void ZRMainControllerInfoEditor::infoStep(QObject* sender)
{
    const ZRArray& pool = m_infoMovieRepresentationsPool;
    ZRValue target;
    if (m_infoMovieRepresentations.count() == 1 && !pool.isNil()) {
        const auto movie = m_infoMovieRepresentations.firstObject().objectAs<ZRMovieRepresentationPrototype>();
        qsizetype index = -1;
        for (qsizetype i = 0; movie && i < pool.count() && index < 0; ++i) {
            const auto candidate = pool.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
            // Matching by library ID finds the movie even if the pool holds a different object for
            // it.
            if (candidate && candidate->uniqueLibraryID() == movie->uniqueLibraryID())
                index = i;
        }
        if (index >= 0) {
            const bool previous = sender && sender == m_infoPreviousButton.data();
            const qsizetype count = pool.count();
            // Wraps round at both ends, and adding count keeps the remainder from being negative.
            // With 5 movies, previous from 0 gives (-1 + 5) % 5 = 4, and next from 4 gives 0.
            const qsizetype next = ((previous ? index - 1 : index + 1) % count + count) % count;
            // In a pool of one the step lands on the same movie. The target then stays nil and the
            // panel closes.
            if (next != index)
                target = pool.objectAtIndex(next);
        }
    }
    // The edits are written even when there is no movie to step to.
    absorbInfo();
    if (target.isNil()) {
        QApplication::beep();
        if (m_infoWindow)
            m_infoWindow->hide();
        // As OK does: a pool left behind would be taken for the next movie opened.
        m_infoBatchRenamePatternCache.clear();
        m_infoMovieRepresentationsPool = ZRArray();
        ZRClearExtendedRegularExpressionCache();
        return;
    }
    const int chapter = m_infoChapterSelector ? m_infoChapterSelector->indexOfSelectedItem() : 0;
    // The chapter carries over to the next movie. Passing false keeps the batch rename switch off.
    prepareInfoWithChapter(chapter, ZRArray { target }, pool, false);
}
