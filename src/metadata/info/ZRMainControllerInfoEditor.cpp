// The info editor: opening the panel, filling it from one or several movies, the
// tag rows and the panel's small actions. Applying the edits is in
// ZRMainControllerInfoApplying.cpp.

#include "metadata/info/ZRMainControllerInfoEditor.h"

#include "app/ZRButtonImage.h"
#include "app/ZRMainController.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRTextAttributes.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/buttons/ZRContextButton.h"
#include "kit/controls/ZRLinkTextField.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "library/items/ZRItemArray.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "metadata/info/ZRAutoTagButton.h"
#include "metadata/info/ZRInfoPreviewWell.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRInfoTagRows.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/info/ZRPropertyEditorTableView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>

#include <cmath>

using Row = ZRInfoTagRow;

namespace {

// Unchecked downcast: valid only for an editor that is the base part of a ZRMainController.
ZRMainController& controllerOf(ZRMainControllerInfoEditor* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The result is null when the element is not a movie representation. The index is not checked
// here.
std::shared_ptr<ZRMovieRepresentationPrototype> movieAt(const ZRArray& movies, qsizetype index)
{
    return movies.objectAtIndex(index).objectAs<ZRMovieRepresentationPrototype>();
}

// ZRInvisibleButtonCell reads the same default, so the rating switch and the check boxes in the
// tables follow one setting.
bool showsAllTagEditorCheckboxes() { return defaults().boolForKey(QStringLiteral("Show All Tag Editor Checkboxes")); }

// Shift or Alt held now: the delete button clears all rows.
bool alternateFunctionalityHeld()
{
    // A button's action has no key event to look at, so the state that Qt keeps from the last
    // input event is used.
    return QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::AltModifier);
}

// A null table, or one with a model of another class, is passed over, so callers need not test
// whether the interface has been loaded.
void reload(QTableView* table)
{
    if (auto* model = table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr)
        model->reloadData();
}

// Stores the object if its class fits the field, and tells whether it did. A null object or one of
// the wrong class also empties the field. The fields are QPointers and turn null when their widget
// is destroyed, which is one reason why the methods below test them before use.
template <class T>
bool take(QPointer<T>& field, QObject* object)
{
    T* typed = qobject_cast<T*>(object);
    field = typed;
    return typed != nullptr;
}

} // namespace

ZRMainControllerInfoEditor::ZRMainControllerInfoEditor() = default;
ZRMainControllerInfoEditor::~ZRMainControllerInfoEditor() = default;

// --- Outlets ---

bool ZRMainControllerInfoEditor::setInfoEditorOutlet(const QString& name, QObject* object)
{
    // The table is built once, on the first call, and maps each outlet name to a function that
    // fills its field. The template take works out the field's type by itself, so a new outlet
    // needs just a field and an entry here.
    static const QHash<QString, std::function<bool(ZRMainControllerInfoEditor&, QObject*)>> outlets {
        { QStringLiteral("infoWindow"), [](auto& f, QObject* o) { return take(f.m_infoWindow, o); } },
        { QStringLiteral("infoChapterSelector"), [](auto& f, QObject* o) { return take(f.m_infoChapterSelector, o); } },
        { QStringLiteral("infoSingleMultipleTabView"),
            [](auto& f, QObject* o) { return take(f.m_infoSingleMultipleTabView, o); } },
        { QStringLiteral("infoNameField"), [](auto& f, QObject* o) { return take(f.m_infoNameField, o); } },
        { QStringLiteral("infoSizeField"), [](auto& f, QObject* o) { return take(f.m_infoSizeField, o); } },
        { QStringLiteral("infoMultipleItemsSizeField"),
            [](auto& f, QObject* o) { return take(f.m_infoMultipleItemsSizeField, o); } },
        { QStringLiteral("infoLocationField"), [](auto& f, QObject* o) { return take(f.m_infoLocationField, o); } },
        { QStringLiteral("infoRatingSelector"), [](auto& f, QObject* o) { return take(f.m_infoRatingSelector, o); } },
        { QStringLiteral("infoRatingSwitch"), [](auto& f, QObject* o) { return take(f.m_infoRatingSwitch, o); } },
        { QStringLiteral("infoApplicationSelector"),
            [](auto& f, QObject* o) { return take(f.m_infoApplicationSelector, o); } },
        { QStringLiteral("infoCoverImageWell"), [](auto& f, QObject* o) { return take(f.m_infoCoverImageWell, o); } },
        { QStringLiteral("infoPreviewImageWell"), [](auto& f, QObject* o) { return take(f.m_infoPreviewImageWell, o); } },
        { QStringLiteral("infoTagTagList"), [](auto& f, QObject* o) { return take(f.m_infoTagTagList, o); } },
        { QStringLiteral("infoTagPropertyList"), [](auto& f, QObject* o) { return take(f.m_infoTagPropertyList, o); } },
        { QStringLiteral("infoTagNotesField"), [](auto& f, QObject* o) { return take(f.m_infoTagNotesField, o); } },
        { QStringLiteral("infoTagNotesSwitch"), [](auto& f, QObject* o) { return take(f.m_infoTagNotesSwitch, o); } },
        { QStringLiteral("infoTagNotesContainer"), [](auto& f, QObject* o) { return take(f.m_infoTagNotesContainer, o); } },
        { QStringLiteral("infoTagPropertiesContainer"),
            [](auto& f, QObject* o) { return take(f.m_infoTagPropertiesContainer, o); } },
        { QStringLiteral("infoTagDeleteButton"), [](auto& f, QObject* o) { return take(f.m_infoTagDeleteButton, o); } },
        { QStringLiteral("infoAutoTagButton"), [](auto& f, QObject* o) { return take(f.m_infoAutoTagButton, o); } },
        { QStringLiteral("infoPreviousButton"), [](auto& f, QObject* o) { return take(f.m_infoPreviousButton, o); } },
        { QStringLiteral("infoNextButton"), [](auto& f, QObject* o) { return take(f.m_infoNextButton, o); } },
        { QStringLiteral("infoBatchRenameSwitch"), [](auto& f, QObject* o) { return take(f.m_infoBatchRenameSwitch, o); } },
        { QStringLiteral("infoBatchRenameActionSelector"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameActionSelector, o); } },
        { QStringLiteral("infoBatchRenameOptionsTabView"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameOptionsTabView, o); } },
        { QStringLiteral("infoBatchRenameList"), [](auto& f, QObject* o) { return take(f.m_infoBatchRenameList, o); } },
        { QStringLiteral("infoBatchRenameNPrefixField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNPrefixField, o); } },
        { QStringLiteral("infoBatchRenameNIdentifierField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNIdentifierField, o); } },
        { QStringLiteral("infoBatchRenameNIdentifierSwitch"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNIdentifierSwitch, o); } },
        { QStringLiteral("infoBatchRenameNDigitsSelector"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNDigitsSelector, o); } },
        { QStringLiteral("infoBatchRenameNStartSelector"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNStartSelector, o); } },
        { QStringLiteral("infoBatchRenameNIncrementSelector"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNIncrementSelector, o); } },
        { QStringLiteral("infoBatchRenameNPrependNameSwitch"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNPrependNameSwitch, o); } },
        { QStringLiteral("infoBatchRenameNAppendNameSwitch"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNAppendNameSwitch, o); } },
        { QStringLiteral("infoBatchRenameNSuffixField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameNSuffixField, o); } },
        { QStringLiteral("infoBatchRenameAPrefixField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameAPrefixField, o); } },
        { QStringLiteral("infoBatchRenameASuffixField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameASuffixField, o); } },
        { QStringLiteral("infoBatchRenameFFindField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameFFindField, o); } },
        { QStringLiteral("infoBatchRenameFReplaceField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameFReplaceField, o); } },
        { QStringLiteral("infoBatchRenameFIgnoreCaseSwitch"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameFIgnoreCaseSwitch, o); } },
        { QStringLiteral("infoBatchRenameFRegExSwitch"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameFRegExSwitch, o); } },
        { QStringLiteral("infoBatchRenameStatusField"),
            [](auto& f, QObject* o) { return take(f.m_infoBatchRenameStatusField, o); } },
        { QStringLiteral("infoNewTagPanel"), [](auto& f, QObject* o) { return take(f.m_infoNewTagPanel, o); } },
        { QStringLiteral("infoNewTagTitleField"), [](auto& f, QObject* o) { return take(f.m_infoNewTagTitleField, o); } },
        { QStringLiteral("infoNewTagTokenField"), [](auto& f, QObject* o) { return take(f.m_infoNewTagTokenField, o); } },
        { QStringLiteral("infoNewTagOKButton"), [](auto& f, QObject* o) { return take(f.m_infoNewTagOKButton, o); } },
    };
    const auto found = outlets.constFind(name);
    // An unknown name and an object of the wrong class both answer false, so the caller cannot
    // tell one from the other.
    return found != outlets.constEnd() && (*found)(*this, object);
}

// --- Opening ---

void ZRMainControllerInfoEditor::showMovieInfo(QObject* sender)
{
    // Collects the movies, loads the interface on first use, fills the panel and shows it last, so
    // that it does not come up with the previous content. The sender's "tag" property picks the
    // chapter; without one it is 0.
    ZRMainController& controller = controllerOf(this);
    const QVariant senderTag = sender ? sender->property("tag") : QVariant();
    const int chapter = senderTag.isValid() ? senderTag.toInt() : 0;
    // A panel that is already open is not filled again, which would throw away edits in progress.
    // The call can still switch the chapter, but only if the sender names one.
    if (m_infoWindow && m_infoWindow->isVisible()) {
        if (senderTag.isValid() && m_infoChapterSelector)
            m_infoChapterSelector->setSelectedSegment(chapter);
        return;
    }
    ZRArray pool;
    const ZRArray movies = controller.infoMovieRepresentationsFromRepresentingObject(sender, &pool);
    // The call ends with a beep when there is nothing to edit or when an online item is among the
    // movies.
    if (movies.isEmpty() || containsOnlineItem(movies)) {
        QApplication::beep();
        return;
    }
    // A single movie that came without a pool gets its sorted siblings, so that the previous and
    // next buttons have something to step through.
    if (movies.count() == 1 && pool.isNil())
        pool = controller.sortedSiblingsOfLibraryItem(movies.firstObject());
    // The flag is set in setUpInfoPanel, after loading has succeeded, so a failed load is tried
    // again next time. The window is tested too, because everything below uses it directly.
    if (!m_infoPanelSetUp) {
        if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("Meta"), &controller) || !m_infoWindow)
            return;
        setUpInfoPanel();
    }
    // The button may still show the image for clearing all rows, if Shift or Alt was down when it
    // was last updated.
    setButtonImageNamed(m_infoTagDeleteButton, QStringLiteral("ZRRemove"));
    // Without a usable number in the defaults the selector keeps its present setting.
    if (defaults().objectForKey(QStringLiteral("Batch Rename Default Digits")).answersNumberConversion()
        && m_infoBatchRenameNDigitsSelector)
        m_infoBatchRenameNDigitsSelector->setCurrentIndex(
            defaults().integerForKey(QStringLiteral("Batch Rename Default Digits")));
    const QString identifier = defaults().stringForKey(QStringLiteral("Batch Rename Sequence Identifier"));
    if (m_infoBatchRenameNIdentifierField) {
        // A stored identifier fills the field and turns its switch on. Without one, the widget
        // around the field is hidden.
        if (!identifier.isEmpty()) {
            m_infoBatchRenameNIdentifierField->setText(identifier);
            if (m_infoBatchRenameNIdentifierSwitch)
                m_infoBatchRenameNIdentifierSwitch->setChecked(true);
        } else if (QWidget* enclosing = m_infoBatchRenameNIdentifierField->parentWidget()) {
            enclosing->hide();
        }
    }
    prepareInfoWithChapter(chapter, movies, pool, true);
    // Modality is set while the window is still hidden, because Qt ignores a change on a visible
    // window until it is hidden and shown again.
    m_infoWindow->setWindowModality(Qt::ApplicationModal);
    orderFront(m_infoWindow);
}

// The set-up that is needed once per loaded interface. It uses m_infoWindow without a test, so the
// caller must have checked it, as showMovieInfo does.
void ZRMainControllerInfoEditor::setUpInfoPanel()
{
    m_infoPanelSetUp = true;
    ZRPropertyEditorPanel* panel = m_infoWindow;
    const bool flat = ZRDrawFlatUserInterface();
    QPalette palette = panel->palette();
    // The flat interface gets a light grey, 0.8 of 255 or 204 in each channel, and the other one a
    // dark grey of 64.
    palette.setColor(QPalette::Window, flat ? QColor::fromRgbF(0.8, 0.8, 0.8) : QColor(64, 64, 64));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    setFrameAutosaveName(panel, QStringLiteral("Info"));
    // The casts give both lists one element type for the loop. Row height follows the font: a font
    // 14 pixels high gives rows of 20. The same height is used later to work out how much room the
    // notes may take.
    for (QTableView* table : { static_cast<QTableView*>(m_infoTagTagList), static_cast<QTableView*>(m_infoTagPropertyList) }) {
        if (table)
            table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    }
    if (m_infoTagNotesField)
        m_infoTagNotesField->document()->setDocumentMargin(3);
    // The stored number serves as the index of the pop-up item and of the options page, so items
    // and pages must stay in the same order.
    const int action = defaults().integerForKey(QStringLiteral("Batch Rename Action"));
    if (m_infoBatchRenameActionSelector)
        m_infoBatchRenameActionSelector->setCurrentIndex(action);
    if (m_infoBatchRenameOptionsTabView)
        m_infoBatchRenameOptionsTabView->setCurrentIndex(action);
    if (m_infoPreviousButton)
        m_infoPreviousButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    if (m_infoNextButton)
        m_infoNextButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
}

// --- Preparing ---

void ZRMainControllerInfoEditor::prepareInfoWithChapter(
    int chapter, const ZRArray& movies, const ZRArray& pool, bool checkBatchRenameSwitchIfAppropriate)
{
    // Fills the whole panel, both when it opens and when infoStep moves on, so anything left over
    // from the movie shown before has to be reset here or in the methods it calls.
    ZRMainController& controller = controllerOf(this);
    // A name typed for another search applies to the movies edited then.
    if (QLineEdit* newName = controller.infoAutoTagNewNameField())
        newName->clear();
    // This must be set before the calls below, since they read the member instead of being handed
    // the movies.
    m_infoMovieRepresentations = movies.copy();
    const bool single = movies.count() == 1;
    if (single)
        prepareInfoForSingleMovie(pool);
    else
        prepareInfoForSeveralMovies();

    if (m_infoChapterSelector) {
        // Segment 1 leads to the info page with one movie and to the renaming page with several,
        // so its title depends on the count.
        m_infoChapterSelector->setTabText(1, single ? ZRLocalizedString("Info") : ZRLocalizedString("Names"));
        m_infoChapterSelector->setSelectedSegment(chapter);
    }
    if (m_infoSingleMultipleTabView)
        m_infoSingleMultipleTabView->setCurrentIndex(single ? 0 : 1);
    if (m_infoNameField)
        m_infoNameField->setHidden(!single);
    // The switch comes on by itself only when the panel is opened at chapter 1. With one movie it
    // has no effect, as absorbInfo calls absorbBatchRename only for several.
    if (m_infoBatchRenameSwitch)
        m_infoBatchRenameSwitch->setChecked(chapter == 1 && checkBatchRenameSwitchIfAppropriate);

    // Chapter 0 starts in the property list and a single movie's other chapter in the name field.
    // The window itself is the fallback, so with several movies no text field starts with the
    // focus.
    if (chapter == 0 && m_infoTagPropertyList)
        m_infoTagPropertyList->setFocus();
    else if (single && m_infoNameField)
        m_infoNameField->setFocus();
    else if (m_infoWindow)
        m_infoWindow->setFocus();

    prepareInfoTagEditorIncludingRating(true);
    // Tag 0 marks a well as untouched. Without the reset, an image changed for the previous movie
    // would count as changed for this one and be written on OK.
    for (ZRImageWell* well : { m_infoCoverImageWell.data(), m_infoPreviewImageWell.data() }) {
        if (well)
            well->setTag(0);
    }
    // Whether the "Enabled" column is shown depends on the movies being edited, so this runs each
    // time the panel is refilled.
    updateInfoTagTableColumns();
    reload(m_infoBatchRenameList);
    if (m_infoWindow)
        centerOnce(m_infoWindow);
    Q_UNUSED(controller);
}

// Fills the controls that describe one movie. The first element of m_infoMovieRepresentations must
// be a movie, since it is used below without a test.
void ZRMainControllerInfoEditor::prepareInfoForSingleMovie(const ZRArray& pool)
{
    // A pool that is already there is kept, so stepping goes on through the movies the panel was
    // opened with. Items that are not movies are left out, and the pool is stored only if two or
    // more remain: one movie and one other item give no pool, and the stepping buttons stay
    // hidden.
    if (m_infoMovieRepresentationsPool.isNil() && pool.count() >= 2) {
        ZRArray movies = ZRArray::create();
        for (const ZRValue& item : pool) {
            if (item.objectAs<ZRMovieRepresentationPrototype>())
                movies.addObject(item);
        }
        if (movies.count() >= 2)
            m_infoMovieRepresentationsPool = movies;
    }
    const bool hasPool = !m_infoMovieRepresentationsPool.isNil();
    for (QPushButton* button : { m_infoPreviousButton.data(), m_infoNextButton.data() }) {
        if (button) {
            button->setHidden(!hasPool);
            button->setEnabled(hasPool);
        }
    }
    const auto movie = movieAt(m_infoMovieRepresentations, 0);
    const QString name = movie->displayName();
    if (m_infoNameField)
        m_infoNameField->setText(name);
    const QString path = movie->path();
    if (m_infoLocationField) {
        // Only a file that is present passes its path to the field. For a missing one the text
        // tells a volume that is not available from a file that was not found, and a movie without
        // a path shows nothing.
        if (path.isEmpty())
            m_infoLocationField->setStringValue(QString());
        else if (!movie->isMissing())
            m_infoLocationField->setStringValue(ZRLocalizedString("Show in Finder"), path, movie->readableLocation());
        else
            m_infoLocationField->setStringValue(movie->isMissingVolume() ? ZRLocalizedString("Currently not available")
                                                                         : ZRLocalizedString("Not found"));
    }
    if (m_infoSizeField)
        m_infoSizeField->setText(movie->fileMetaDataDescriptionIncludingDuration(true, true));
    if (m_infoMultipleItemsSizeField) {
        m_infoMultipleItemsSizeField->clear();
        m_infoMultipleItemsSizeField->hide();
    }
    if (m_infoCoverImageWell)
        m_infoCoverImageWell->setImage(movie->cacheCircumventingCoverImage());
    if (m_infoPreviewImageWell)
        m_infoPreviewImageWell->setImage(movie->cacheCircumventingPosterImageWithMaximumSizeApplied(false, true));
    if (QComboBox* applications = m_infoApplicationSelector) {
        // Item 0, the default, stays. The others were added for the movie shown before.
        while (applications->count() > 1)
            applications->removeItem(applications->count() - 1);
        // The applications that open the movie (this one's own player included),
        // after a separator, the movie's own selected.
        int selected = 0;
        const ZRDictionary found = controllerOf(this).applicationsForMovieRepresentations(ZRArray { ZRValue(movie) }, true, nullptr);
        if (!found.isNil()) {
            QStringList names = found.allKeys();
            // ZRSortStrings gives a three-way result; testing it for less than zero makes the
            // strict order that std::sort requires.
            std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
            // The separator takes up an index of its own. With one default item it sits at 1 and
            // the first application at 2, which is why the selected index is taken from count()
            // and not from the position in names.
            applications->insertSeparator(applications->count());
            const QString own = movie->applicationPath();
            for (const QString& name : std::as_const(names)) {
                const QString path = found.stringForKey(name);
                applications->addItem(name, path);
                if (!own.isEmpty() && path == own)
                    selected = applications->count() - 1;
            }
        }
        applications->setCurrentIndex(selected);
        // Only infoChangeApplication raises this tag again. If the movie's own application is not
        // in the list, the default item is shown, but the stored path survives OK because the tag
        // is still 0.
        applications->setProperty("tag", 0);
    }
    if (m_infoWindow) {
        // The name is put in by plain text replacement, so percent signs in it are not taken for
        // placeholders.
        m_infoWindow->setWindowTitle(ZRLocalizedString("\"%@\"").replace(QLatin1String("%@"), name));
        m_infoWindow->setWindowFilePath(path);
    }
}

// Empties or hides the controls that make sense for one movie only, and shows the combined size
// and duration instead. No stepping is offered, and no pool is stored.
void ZRMainControllerInfoEditor::prepareInfoForSeveralMovies()
{
    const ZRArray& movies = m_infoMovieRepresentations;
    for (QPushButton* button : { m_infoPreviousButton.data(), m_infoNextButton.data() }) {
        if (button) {
            button->setHidden(true);
            button->setEnabled(false);
        }
    }
    if (m_infoLocationField)
        m_infoLocationField->setStringValue(QString());
    if (m_infoSizeField)
        m_infoSizeField->clear();
    if (m_infoMultipleItemsSizeField) {
        m_infoMultipleItemsSizeField->setText(durationAndMovieFileSizeDescription(movies));
        m_infoMultipleItemsSizeField->show();
    }
    // A common start of the names is suggested as the prefix, with a space to part it from what
    // follows: "Holiday" becomes "Holiday ". Without a common start the field keeps its text.
    const QString prefix = commonPrefix(movies);
    if (!prefix.isEmpty() && m_infoBatchRenameNPrefixField)
        m_infoBatchRenameNPrefixField->setText(prefix + QLatin1Char(' '));
    updateBatchRenameStatus();
    if (m_infoWindow) {
        const QString format = containsMovieRepresentationConsideredStillImage(movies) ? ZRLocalizedString("%d items")
                                                                                       : ZRLocalizedString("%d movies");
        m_infoWindow->setWindowTitle(QString(format).replace(QLatin1String("%d"), QString::number(movies.count())));
        m_infoWindow->setWindowFilePath(QString());
    }
}

// Rebuilds rows, notes and, if asked, the rating from the movies' present tags, and drops what an
// earlier auto-tag match left. Row edits that have not been applied are lost. With false, a rating
// already set in the panel stays as it is.
void ZRMainControllerInfoEditor::prepareInfoTagEditorIncludingRating(bool includingRating)
{
    ZRMainController& controller = controllerOf(this);
    m_infoTags = ZRArray();
    // These two are written to a single movie on OK, so a match made for the previous movie must
    // not stay in them.
    m_infoAutoTagXMLValues = ZRArray();
    m_infoAutoTagCoverURL = QUrl();
    const ZRArray& movies = m_infoMovieRepresentations;
    QList<ZRDictionary> movieTags;
    movieTags.reserve(movies.count());
    for (const ZRValue& value : movies) {
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            movieTags.append(movie->tags());
    }
    // The notes come back as a row of their own, apart from merge.rows, because they are edited in
    // the text field. On OK rowsWithNotes adds them to the rows again.
    const ZRInfoTagRows::Merge merge
        = ZRInfoTagRows::mergeTags(movieTags, controller.allTagTypes(), controller.infoPersistentTagNames());

    if (includingRating && m_infoRatingSwitch && m_infoRatingSelector) {
        // A negative result means that the movies have no rating in common. The switch is then off
        // but can be turned on, and the selector starts at 5. With a common rating, 0 included,
        // the switch is on and locked, so the rating in the selector is written on OK.
        const int rating = commonRating(movies);
        const bool common = rating >= 0;
        m_infoRatingSwitch->setEnabled(!common);
        m_infoRatingSwitch->setChecked(common);
        m_infoRatingSelector->setRating(common ? rating : 5);
        const bool showAll = showsAllTagEditorCheckboxes();
        // Normally the switch is hidden as soon as the movies agree. When all check boxes are to
        // be shown, it is hidden for a single movie only, and several movies that agree show it
        // ticked and disabled.
        m_infoRatingSwitch->setHidden(showAll ? movies.count() == 1 : common);
        // The label and the switch take turns: one is hidden while the other is not. The test uses
        // isHidden because isVisible is also false while the window itself is not on screen.
        if (auto* ratingLabel = m_infoRatingSwitch->parentWidget()->findChild<QWidget*>(QStringLiteral("infoRatingLabel")))
            ratingLabel->setHidden(!m_infoRatingSwitch->isHidden());
    }

    if (m_infoTagNotesSwitch) {
        // Notes the movies agree on need no switch, and rowsWithNotes takes a hidden switch as
        // leave to write them. Otherwise the switch starts as the merged row is enabled or not.
        const bool agreed = Row::isUndisablable(merge.notesRow);
        m_infoTagNotesSwitch->setHidden(agreed);
        m_infoTagNotesSwitch->setChecked(!agreed && Row::isEnabled(merge.notesRow));
        if (QWidget* notesLabel = m_infoTagNotesSwitch->parentWidget()->findChild<QWidget*>(QStringLiteral("infoTagNotesLabel")))
            notesLabel->setHidden(!agreed);
    }
    if (m_infoTagNotesField) {
        // With its signals blocked, the field does not report this text as a change, as it would
        // for typing.
        const QSignalBlocker blocker(m_infoTagNotesField);
        m_infoTagNotesField->setPlainText(Row::value(merge.notesRow));
    }

    m_infoTags = merge.rows;
    infoTagRowsChanged();
    // A selection made for the previous movies would now point at unrelated rows.
    for (ZRTagEditorTableView* table : { static_cast<ZRTagEditorTableView*>(m_infoTagTagList),
             static_cast<ZRTagEditorTableView*>(m_infoTagPropertyList) }) {
        if (table)
            table->deselectAll();
    }
    if (m_infoTagDeleteButton)
        m_infoTagDeleteButton->setEnabled(false);
    updateInfoTagNotesFieldAndFixAttributes(true);
}

// Both tables show m_infoTags, the tag list its row 0 and the property list the rows after it, so
// a change to the array concerns both.
void ZRMainControllerInfoEditor::infoTagRowsChanged()
{
    reload(m_infoTagTagList);
    reload(m_infoTagPropertyList);
}

void ZRMainControllerInfoEditor::updateInfoTagTableColumns()
{
    // The "Enabled" column: tag list at position 1, property list at 2.
    updateEnabledColumn(m_infoTagTagList, 1, editsSeveralMovies());
    updateEnabledColumn(m_infoTagPropertyList, 2, editsSeveralMovies());
}

// Takes the "Enabled" column out of a table or puts it back. While it is out, the column and its
// width are kept in m_removedEnabledColumns, slot 0 for the tag list and 1 for the property list,
// so that a width set by the user comes back with it.
void ZRMainControllerInfoEditor::updateEnabledColumn(ZRTagEditorTableView* table, int position, bool present)
{
    auto* model = table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr;
    if (!model)
        return;
    std::optional<ZRTableColumn>& removed = m_removedEnabledColumns[table == m_infoTagTagList.data() ? 0 : 1];
    QList<ZRTableColumn> columns = model->columns();
    const int index = model->columnWithIdentifier(QStringLiteral("Enabled"));
    // If the column is already as wanted, nothing is touched, and a column that is being kept is
    // not overwritten.
    if (present == (index >= 0))
        return;
    // The widths are read before the columns change and set again afterwards, because the indexes
    // shift: taking index 2 out of 120, 300, 20, 40 must leave 120, 300, 40.
    QList<int> widths;
    for (int i = 0; i < columns.size(); ++i)
        widths.append(table->columnWidth(i));
    if (present && removed) {
        // The position is held within the list: with a single column left, position 2 becomes 1.
        const int at = std::min<int>(position, int(columns.size()));
        columns.insert(at, *removed);
        widths.insert(at, removed->width);
        removed.reset();
    } else if (!present) {
        removed = columns.takeAt(index);
        removed->width = widths.takeAt(index);
    }
    model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        table->setColumnWidth(i, widths.at(i));
    // The value column (second-to-last) fills what is left.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // All sections were made interactive first, so that the one that stretched under the old
    // numbering does not go on stretching. With four columns section 2 stretches, with three
    // section 1.
    table->horizontalHeader()->setSectionResizeMode(int(columns.size()) - 2, QHeaderView::Stretch);
}

// Fits the notes area to its text and lets the property list above it take up the difference. The
// height is at least 55. Once it passes a quarter of the window it is also limited so that the
// property rows keep their room. It needs laid-out widgets, because it works from their current
// sizes.
void ZRMainControllerInfoEditor::updateInfoTagNotesFieldAndFixAttributes(bool fixAttributes)
{
    QTextEdit* notes = m_infoTagNotesField;
    QWidget* notesContainer = m_infoTagNotesContainer;
    QWidget* properties = m_infoTagPropertiesContainer;
    if (!notes || !notesContainer || !properties || !m_infoWindow)
        return;
    // One font and colour for the whole text is wanted after new text has been put in. The row
    // actions pass false, since they change only the room that is available.
    if (fixAttributes) {
        QFont font = QApplication::font();
        font.setPointSizeF(11);
        ZRTextAttributes { font, QColor(Qt::black) }.applyToWholeTextOf(notes);
    }
    // The text has to be wrapped to the present width first, because its height depends on that.
    notes->document()->setTextWidth(notes->viewport()->width());
    constexpr double kTextInsetHeight = 3;
    // Container minus field is the space around the field, which is kept. With a container of 100,
    // a field of 80 and a document of 60 this gives 100 - 80 + 60 + 6 = 86.
    double height = notesContainer->height() - notes->height() + notes->document()->size().height()
        + 2 * kTextInsetHeight;
    height = std::max(height, 55.0);
    const double quarter = std::floor(m_infoWindow->height() / 4.0);
    if (height > quarter && m_infoTagPropertyList) {
        // Row 0 is in the tag list and does not count here. At least one row is reckoned, so an
        // empty property list does not shrink to nothing.
        const qsizetype rows = std::max<qsizetype>(1, m_infoTags.count() - 1);
        // Both areas share one total height. With 300 and 100 pixels and 10 rows of 20, the notes
        // may take 400 - 200 = 200. With 15 rows the limit would be 100, but a window 600 high
        // still grants them its quarter, 150.
        const double limit = properties->height() + notesContainer->height()
            - rows * m_infoTagPropertyList->verticalHeader()->defaultSectionSize();
        if (height > limit)
            height = std::max(limit, quarter);
    }
    const double difference = height - notesContainer->height();
    if (std::abs(difference) <= 0.1)
        return;
    // The rounded value is used for both frames. The top edge of the notes and the bottom edge of
    // the properties move by the same amount, so no gap or overlap arises: 20 makes the notes 20
    // taller and the properties 20 shorter, and a negative value does the reverse.
    const int d = int(std::lround(difference));
    const QRect notesFrame = notesContainer->geometry();
    setFrame(notesContainer, notesFrame.adjusted(0, -d, 0, 0));
    setFrame(properties, properties->geometry().adjusted(0, 0, 0, -d));
}

// Keeps the preview in an open panel up to date when the movie's image changes elsewhere. It
// applies only while that movie is edited alone, and a well with a tag above 0 is left alone,
// because it holds a change by the user that has not been applied yet.
void ZRInfoPreviewImageDidChangeForMovieRepresentation(ZRMainController& controller, ZRMovieRepresentationPrototype& movie)
{
    ZRImageWell* well = controller.infoPreviewImageWell();
    const ZRArray edited = controller.infoMovieRepresentations();
    if (!controller.infoWindow() || !controller.infoWindow()->isVisible() || !well || well->tag() > 0
        || edited.count() != 1)
        return;
    const auto shown = movieAt(edited, 0);
    // The underlying movies are compared, as either side may be a proxy for the same one.
    if (shown && shown->unproxiedMovie() == movie.unproxiedMovie())
        well->setImage(movie.cacheCircumventingPosterImageWithMaximumSizeApplied(false, true));
}

// --- Tag rows ---

bool ZRMainControllerInfoEditor::canDeleteTag(const ZRDictionary& row) const
{
    return !row.isNil() && ZRInfoTagRows::canDeleteTag(row);
}

// The tag list stands for row 0 of m_infoTags, and the property list begins at row 1, so its row 2
// is index 3. A selection in the tag list comes first; with none in either table the result is
// nil.
ZRDictionary ZRMainControllerInfoEditor::selectedTagListItem() const
{
    if (m_infoTagTagList && m_infoTagTagList->selectedRow() >= 0)
        return m_infoTags.objectAtIndex(0).toDictionary();
    if (m_infoTagPropertyList) {
        const int row = m_infoTagPropertyList->selectedRow();
        if (row >= 0)
            return m_infoTags.objectAtIndex(row + 1).toDictionary();
    }
    return {};
}

bool ZRMainControllerInfoEditor::canDeleteSelectedTagListItem() const
{
    const ZRDictionary row = selectedTagListItem();
    return !row.isNil() && canDeleteTag(row);
}

bool ZRMainControllerInfoEditor::canClearTagList() const { return ZRInfoTagRows::canClear(m_infoTags); }

// Deletes the row through ZRInfoTagRows and stores the persistent names if a row was really
// removed. The tables are not reloaded here; that is left to the caller. False means that the
// deletion was refused and nothing was stored.
bool ZRMainControllerInfoEditor::deleteTag(const ZRDictionary& row)
{
    ZRDictionary persistentNames = controllerOf(this).infoPersistentTagNames();
    const ZRInfoTagRows::Deletion deletion = ZRInfoTagRows::deleteTag(m_infoTags, row, persistentNames);
    if (deletion == ZRInfoTagRows::Deletion::Refused)
        return false;
    // A persistent name goes for good, even when the panel is cancelled.
    if (deletion == ZRInfoTagRows::Deletion::Removed && !persistentNames.isNil())
        defaults().setObject(persistentNames, QStringLiteral("Persistent Tags"));
    return true;
}

// --- Actions ---

void ZRMainControllerInfoEditor::infoAddTag(QObject* sender)
{
    Q_UNUSED(sender);
    // Moving the focus to the window ends an edit running in a cell before the rows are sorted
    // underneath it.
    if (m_infoWindow)
        m_infoWindow->setFocus();
    if (m_infoTags.isNil())
        m_infoTags = ZRArray::create();
    const ZRDictionary row
        = Row::emptyAgreedRow(uniqueTagName(m_infoTags, ZRLocalizedString("New Property"), ZRDictionary()));
    m_infoTags.addObject(row);
    ZRInfoTagRows::sort(m_infoTags);
    reload(m_infoTagPropertyList);
    updateInfoTagNotesFieldAndFixAttributes(false);
    // Sorting can put the new row anywhere, so it is found again by identity. One is taken off
    // because the property list leaves out row 0: index 4 in the array is row 3 in the table.
    const int index = int(m_infoTags.indexOfObjectIdenticalTo(row)) - 1;
    if (ZRPropertyEditorTableView* list = m_infoTagPropertyList) {
        list->selectRow(index);
        updateInfoTagDeleteButtonForAlternateFunctionality(false);
        // The list gets the focus before the edit starts. In the other order, the new editor would
        // lose the focus and close at once.
        list->setFocus();
        if (list->model())
            list->edit(list->model()->index(index, 1));
    }
}

void ZRMainControllerInfoEditor::infoDeleteTag(QObject* sender)
{
    // Only a click on the delete button itself is widened to all rows by the keys. Any other
    // sender deletes the selected row, whatever is held.
    if (sender && sender == m_infoTagDeleteButton.data() && alternateFunctionalityHeld()) {
        infoClearTags(sender);
        return;
    }
    if (m_infoTagTagList && m_infoTagTagList->selectedRow() >= 0) {
        deleteTag(m_infoTags.objectAtIndex(0).toDictionary());
        reload(m_infoTagTagList);
    } else if (ZRPropertyEditorTableView* list = m_infoTagPropertyList; list && list->selectedRow() >= 0) {
        // The row is read before deselectAll, which would lose it. For table row 3, array index 4
        // is deleted and row 2 is selected next, so repeated deletions move upwards; after row 0
        // nothing is selected.
        const int row = list->selectedRow();
        list->deselectAll();
        deleteTag(m_infoTags.objectAtIndex(row + 1).toDictionary());
        reload(list);
        updateInfoTagNotesFieldAndFixAttributes(false);
        if (row > 0)
            list->selectRow(row - 1);
    }
    // Asked again at the end, because the selection is now on another row or gone.
    if (m_infoTagDeleteButton)
        m_infoTagDeleteButton->setEnabled(canDeleteSelectedTagListItem());
}

// Runs each row through deleteTag, so a row that it refuses stays, and persistent names are
// dropped as they would be one by one.
void ZRMainControllerInfoEditor::infoClearTags(QObject* sender)
{
    for (ZRTagEditorTableView* table : { static_cast<ZRTagEditorTableView*>(m_infoTagTagList),
             static_cast<ZRTagEditorTableView*>(m_infoTagPropertyList) }) {
        if (table)
            table->deselectAll();
    }
    // The loop walks a copy, because deleteTag changes m_infoTags meanwhile.
    for (const ZRValue& row : m_infoTags.copy())
        deleteTag(row.toDictionary());
    // At once: a cancelled panel keeps this.
    for (const ZRValue& value : m_infoMovieRepresentations) {
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            movie->userSettings().removeObjectForKey(QStringLiteral("Auto-Tag XML Items"));
    }
    infoTagRowsChanged();
    // The click came with Shift or Alt held, so the button keeps its role of clearing all and is
    // enabled only if there is still something to clear.
    if (sender && sender == m_infoTagDeleteButton.data())
        updateInfoTagDeleteButtonForAlternateFunctionality(true);
    updateInfoTagNotesFieldAndFixAttributes(false);
}

// Only marks the well: 1 when it holds an image, 2 when it was emptied. The movie itself is
// changed by absorbSingleMovieInfo, so Cancel drops the change. The well is taken from the sender,
// which lets the preview image use the same method.
void ZRMainControllerInfoEditor::infoChangeCoverImage(QObject* sender)
{
    if (auto* well = qobject_cast<ZRImageWell*>(sender)) {
        well->setTag(well->image().isNull() ? 2 : 1);
        well->update();
    }
}

void ZRMainControllerInfoEditor::infoChangePreviewImage(QObject* sender) { infoChangeCoverImage(sender); }

void ZRMainControllerInfoEditor::infoChangeApplication(QObject* sender)
{
    if (auto* popUp = qobject_cast<QComboBox*>(sender)) {
        // This marks the choice as the user's. The path is read from the pop-up when the edits are
        // applied.
        popUp->setProperty("tag", 1);
        popUp->adjustSize();
    }
}

void ZRMainControllerInfoEditor::infoChangeBatchRenameAction(QObject* sender)
{
    auto* popUp = qobject_cast<QComboBox*>(sender);
    if (!popUp)
        return;
    const int index = popUp->currentIndex();
    // The choice is stored at once and so outlasts a cancelled panel.
    defaults().setInteger(index, QStringLiteral("Batch Rename Action"));
    if (m_infoBatchRenameOptionsTabView)
        m_infoBatchRenameOptionsTabView->setCurrentIndex(index);
    // Choosing an action is taken as a wish to rename, so the switch is turned on too.
    if (m_infoBatchRenameSwitch)
        m_infoBatchRenameSwitch->setChecked(true);
    popUp->adjustSize();
}

// Serves the rating menus and the control in the panel. The rating is written straight away, not
// when the panel is confirmed.
void ZRMainControllerInfoEditor::setRating(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    const auto* item = qobject_cast<QAction*>(sender);
    const ZRValue represented = item ? representedObject(item) : ZRValue();
    // A menu item without its movies (the menu bar's Rating menu) rates the movies
    // such items apply to; the panel's own control rates the panel's movies.
    const ZRArray movies = represented.isArray() ? represented.toArray()
        : item                                   ? controller.actionMovieRepresentations()
                                                 : m_infoMovieRepresentations;
    if (movies.isEmpty() || containsOnlineItem(movies)) {
        QApplication::beep();
        return;
    }
    // The number comes from the sender's tag, so the tag of a menu item has to be the rating it
    // stands for.
    const float rating = float(tagOfItem(sender));
    // All the movies are rated first and the library is refreshed once for them together, with the
    // selections frozen until that is done.
    controller.freezeSelections();
    for (const ZRValue& value : movies) {
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            movie->setRatingFloatValue(rating);
    }
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    controller.unfreezeSelections();
}

// Gives the button the look and state of one of its two roles: clearing all rows when alternate,
// otherwise deleting the selected one. Without rows it is disabled in both. What a click does is
// decided in infoDeleteTag, which reads the keys itself.
void ZRMainControllerInfoEditor::updateInfoTagDeleteButtonForAlternateFunctionality(bool alternate)
{
    ZRContextButton* button = m_infoTagDeleteButton;
    if (!button)
        return;
    setButtonImageNamed(button, alternate ? QStringLiteral("ZRStopProgress") : QStringLiteral("ZRRemove"));
    button->setEnabled(!m_infoTags.isEmpty() && (alternate ? canClearTagList() : canDeleteSelectedTagListItem()));
}

// Updates the buttons whose action depends on the modifier keys. It also works without an event,
// when the current state is to be picked up.
void ZRMainControllerInfoEditor::flagsChanged(QKeyEvent* event)
{
    ZRMainController& controller = controllerOf(this);
    // Without an event the system is asked which keys are down now, since the state Qt keeps from
    // the last event may be out of date.
    const Qt::KeyboardModifiers modifiers = event ? event->modifiers() : QGuiApplication::queryKeyboardModifiers();
    const bool option = modifiers & Qt::AltModifier;
    // Shift and Alt both count for the rotate and delete buttons, while the add button below looks
    // at Alt alone.
    const bool alternate = option || (modifiers & Qt::ShiftModifier);
    if (QAbstractButton* rotate = controller.rotateButton()) {
        // A held key reverses the stored direction. Equal values mean clockwise: default off with
        // no key, or default on with a key held.
        setButtonImageNamed(rotate, defaults().boolForKey(QStringLiteral("Rotate Counterclockwise")) == alternate
                ? QStringLiteral("ZRRotateClockwise")
                : QStringLiteral("ZRRotateCounterclockwise"));
    }
    if (QAbstractButton* add = controller.libraryAddButton())
        setButtonImageNamed(add, option ? QStringLiteral("ZRSmartBadge") : QStringLiteral("ZRAddPlaylist"));
    updateInfoTagDeleteButtonForAlternateFunctionality(alternate);
    // The observer comes last and gets the event as it was passed in, which may be null.
    if (m_flagsChangedObserver)
        m_flagsChangedObserver(event);
}
