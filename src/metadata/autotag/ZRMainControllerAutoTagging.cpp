// The info panel's auto-tag menu, the new-name sheet, applying matches and the
// batch for several movies.

#include "metadata/autotag/ZRMainControllerAutoTagging.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRRichTextMenuItem.h"
#include "foundation/images/ZRImageLoadRequest.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "metadata/autotag/ZRAutoTagApplication.h"
#include "metadata/autotag/ZRAutoTagBatch.h"
#include "metadata/autotag/ZRAutoTagItemReader.h"
#include "metadata/autotag/ZRAutoTagLookup.h"
#include "metadata/autotag/ZRAutoTagMatch.h"
#include "metadata/autotag/ZRAutoTagMenuLines.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRBeep.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// The cast holds because this class is a base of ZRMainController; it must not be used on an
// object that is not part of one.
ZRMainController& controllerOf(ZRMainControllerAutoTagging* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Remembers the state of the sheet's check box from one use to the next.
const QString kAdoptKey = QStringLiteral("Adopt New Auto-Tag Name");
// Travels in the load request's user info, so that an answer can be told from those to earlier
// requests.
const QString kCoverSerialKey = QStringLiteral("Auto-Tag Cover Serial");
// The cover well's tag while it shows no image of the user's (empty, emptied, or
// the cover of a match).
constexpr int kReplaceableCoverTag = 2;

template <class T>
bool take(QPointer<T>& field, QObject* object)
{
    // An object of another type casts to null, which empties the field and reports failure.
    field = qobject_cast<T*>(object);
    return field != nullptr;
}

} // namespace

// --- The menu ---

QMenu* ZRMainControllerAutoTagging::infoAutoTagMenu()
{
    auto* menu = new QMenu(ZRLocalizedString("Auto-Tag"));
    // Filling is left to a callback, so the menu follows the movies and names of the moment. The
    // search runs inside that callback and blocks it for as long as the fetch takes.
    setMenuNeedsUpdate(menu, [this](QMenu* opening) { fillInfoAutoTagMenu(opening); });
    return menu;
}

// Returns false only when the menu is to close in favour of the new-name sheet. Several movies get
// a warning and a single action. One movie is searched for, and its matches become the items; if
// none were added, one line shows the error.
bool ZRMainControllerAutoTagging::fillInfoAutoTagMenu(QMenu* menu)
{
    ZRMainController& controller = controllerOf(this);
    removeAllItems(menu);
    const ZRArray movies = controller.infoMovieRepresentations();
    if (movies.count() > 1) {
        for (const char* line : { "You're about to edit several movies at once.",
                 "Movra will automatically choose the best match", "for each movie. This step cannot be undone." })
            addNonActionItemWithSmallTitle(menu, ZRLocalizedString(line));
        addSeparator(menu);
        addActionItem(menu, ZRLocalizedString("Auto-Properties"), &controller, QStringLiteral("infoAutoTag"),
            &ZRMainControllerAutoTagging::infoAutoTag);
        return true;
    }
    QString error;
    const auto movie = movies.firstObject().objectAs<ZRMovieRepresentationPrototype>();
    if (movie) {
        // The sheet's name goes before the panel's, so that a search started from the sheet uses
        // what was typed there even if it was not adopted. This is why Cancel clears the field:
        // text left in it would go on taking the place of the panel's name.
        QLineEdit* newNameField = m_infoAutoTagNewNameField;
        QString name = newNameField ? newNameField->text() : QString();
        if (name.isEmpty() && controller.infoNameField())
            name = controller.infoNameField()->text();
        name = ZRMovieRepresentationPrototype::displayNameWithExtensionIncludeExtension(
            name, movie->fileExtension(), false);
        populateMenu(menu, movies.firstObject(), name, &error);
        // "No Matches" with an empty menu means that the service answered but nothing passed the
        // filters, so another name may help. After a failed connection it would not, and that case
        // falls through to the error line.
        if (menu->actions().isEmpty() && error == ZRAutoTagLookup::NoMatchesError) {
            // The menu does not show: it closes as it opens, and the sheet asks
            // for another name.
            QTimer::singleShot(0, &controller, [this, shown = QPointer<QMenu>(menu), name] {
                // The guarded pointer is null if the menu was deleted before the timer fired; the
                // sheet opens all the same.
                if (shown)
                    shown->close();
                promptForNewAutoTagNameForName(name);
            });
            return false;
        }
    }
    // The error is still empty when there was no movie to search for, and the connection text then
    // takes its place.
    if (menu->actions().isEmpty())
        addNonActionItemWithTitle(menu, ZRLocalizedString(error.isEmpty() ? ZRAutoTagLookup::ConnectionFailedError : error));
    return true;
}

void ZRMainControllerAutoTagging::populateMenu(QMenu* menu, const ZRValue& movie, const QString& name, QString* error)
{
    const ZRArray matches = controllerOf(this).autoTagMatchesForItem(movie, name, error);
    for (const ZRValue& match : matches)
        addItem(match.toDictionary(), name, menu);
}

// A match becomes one title item that can be chosen, followed by disabled lines for its tags. The
// title item carries the whole match as its represented object, which infoAutoTag reads back from
// the sender.
void ZRMainControllerAutoTagging::addItem(const ZRDictionary& match, const QString& searchName, QMenu* menu)
{
    ZRMainController& controller = controllerOf(this);
    addSeparatorIfNecessary(menu);
    const ZRAutoTagMenuLines::Line title = ZRAutoTagMenuLines::titleLine(match, searchName);
    auto* item = new ZRRichTextMenuItem(title.plainText, title.html, smallMenuAttributes().font, menu);
    setItemAction(item, &controller, QStringLiteral("infoAutoTag"), &ZRMainControllerAutoTagging::infoAutoTag);
    setRepresentedObject(item, match);
    menu->addAction(item);
    // The tag that holds reviews depends on the keyword map, so its name is looked up; tagLines
    // shortens that tag in its own way.
    const QString reviewTag = controller.autoTagNameForKeyword(ZRAutoTagItemReader::ReviewAttribute);
    for (const ZRAutoTagMenuLines::Line& line : ZRAutoTagMenuLines::tagLines(match, reviewTag)) {
        auto* tagLine = new ZRRichTextMenuItem(line.plainText, line.html, disabledSmallMenuAttributes().font, menu);
        tagLine->setEnabled(false);
        menu->addAction(tagLine);
    }
}

// --- The new-name sheet ---

void ZRMainControllerAutoTagging::promptForNewAutoTagNameForName(const QString& name)
{
    ZRMainController& controller = controllerOf(this);
    // Loaded on first use and kept for later ones. The panel is tested again after loading,
    // because a load can succeed without setting this outlet.
    if (!m_infoAutoTagNewNamePanel
        && (!ZRInterfaceFile::loadNibNamed(QStringLiteral("AutoTagName"), &controller) || !m_infoAutoTagNewNamePanel))
        return;
    if (m_infoAutoTagNewNameAdoptSwitch)
        m_infoAutoTagNewNameAdoptSwitch->setChecked(defaults().boolForKey(kAdoptKey));
    if (m_infoAutoTagNewNameField) {
        m_infoAutoTagNewNameField->setText(name);
        // Typing then replaces the name that found nothing.
        m_infoAutoTagNewNameField->selectAll();
        m_infoAutoTagNewNameField->setFocus();
    }
    if (m_infoAutoTagNewNameExplanationField) {
        // The name is inserted after localization, so that the lookup key stays constant and a
        // translation can place "%@" where it needs it.
        m_infoAutoTagNewNameExplanationField->setText(
            ZRLocalizedString("Could not find any database entry for \"%@\". If you want to search again using a "
                              "different movie name, please enter that name above.")
                .replace(QLatin1String("%@"), name));
    }
    // A sheet on the info panel: modal to it alone.
    m_infoAutoTagNewNamePanel->setParent(controller.infoWindow(), m_infoAutoTagNewNamePanel->windowFlags() | Qt::Sheet);
    // Has to come before show, since Qt does not apply a change of modality to a visible window.
    // setParent also hides the panel, so it needs show each time.
    m_infoAutoTagNewNamePanel->setWindowModality(Qt::WindowModal);
    m_infoAutoTagNewNamePanel->show();
}

void ZRMainControllerAutoTagging::infoAutoTagNewNameOK(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    const QString name = m_infoAutoTagNewNameField ? m_infoAutoTagNewNameField->text() : QString();
    // Without a name the sheet stays open and nothing is saved.
    if (name.isEmpty())
        return;
    // Hidden and not deleted: the field keeps its text, which fillInfoAutoTagMenu reads when the
    // click below opens the menu.
    m_infoAutoTagNewNamePanel->hide();
    const bool adopt = m_infoAutoTagNewNameAdoptSwitch && m_infoAutoTagNewNameAdoptSwitch->isChecked();
    if (adopt && controller.infoNameField())
        controller.infoNameField()->setText(name);
    // Saved whether on or off, so the next sheet opens with the last choice.
    defaults().setBool(adopt, kAdoptKey);
    // The menu opens again and searches for the new name.
    if (ZRAutoTagButton* button = controller.infoAutoTagButton())
        button->performClick(sender);
}

void ZRMainControllerAutoTagging::infoAutoTagNewNameCancel(QObject*)
{
    // Also reached through the dialog's rejected signal, with a null sender; the sender is not
    // used.
    if (m_infoAutoTagNewNamePanel)
        m_infoAutoTagNewNamePanel->hide();
    if (m_infoAutoTagNewNameField)
        m_infoAutoTagNewNameField->clear();
}

// --- Choosing a match ---

void ZRMainControllerAutoTagging::infoAutoTag(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    const ZRArray movies = controller.infoMovieRepresentations();
    if (movies.count() > 1) {
        // False means that the batch counted no movie as tagged; the beep says so and the rows are
        // left alone.
        if (!batchAutoTagItems(movies)) {
            ZRBeep();
            return;
        }
        // The batch writes to the movies and not to the panel's rows, so the editor has to be
        // prepared anew.
        controller.prepareInfoTagEditorIncludingRating(false);
        return;
    }
    const auto* item = qobject_cast<QAction*>(sender);
    // A sender that is no menu action gives a nil match, and nothing is applied.
    const ZRDictionary match = item ? representedObject(item).toDictionary() : ZRDictionary();
    if (!match.isNil() && movies.count() == 1)
        applyMatchToInfoRows(match);
}

// The order matters here. The selected row is remembered and the open editor is closed before the
// rows change; the selection is restored only after the list has been told of the new rows. The
// cover comes last, since it may arrive long after this method has returned.
void ZRMainControllerAutoTagging::applyMatchToInfoRows(const ZRDictionary& match)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray rows = controller.infoTags();
    if (rows.isNil())
        return;
    ZRPropertyEditorTableView* list = controller.infoTagPropertyList();
    const int selected = list ? list->selectedRow() : -1;
    // List row n stands for rows index n + 1, so list row 2 is index 3; the search below takes the
    // 1 off again. The row itself is remembered and not its number, so the selection can follow
    // when the match shifts the rows.
    const ZRDictionary selectedRow = selected >= 0 ? rows.objectAtIndex(selected + 1).toDictionary() : ZRDictionary();
    controller.cleanUpCurrentEditorForControls({ controller.infoTagTagList(), list });

    // The rows are the panel's own: the match reaches the movie on OK.
    ZRAutoTagApplication::applyToRows(
        rows, match, ZRAutoTagApplication::separator(), ZRAutoTagApplication::overwritesValues());
    controller.infoTagRowsChanged();
    controller.updateInfoTagNotesFieldAndFixAttributes(false);
    if (list) {
        // Compared by identity, because another row may have equal contents.
        const qsizetype index = selectedRow.isNil() ? -1 : rows.indexOfObjectIdenticalTo(selectedRow) - 1;
        if (index >= 0)
            list->selectRow(int(index));
        controller.updateInfoTagDeleteButtonForAlternateFunctionality(false);
        list->setFocus();
    }
    controller.setInfoAutoTagXMLValues(match.arrayForKey(ZRAutoTagMatch::RawXMLItemsKey));
    // Read before it is cleared: loadAutoTagCover needs it to tell a repeated choice from a new
    // one. Clearing it means that a match without a cover leaves none awaited, and a late image of
    // the previous match is refused.
    const QUrl awaited = controller.infoAutoTagCoverURL();
    controller.setInfoAutoTagCoverURL(QUrl());
    loadAutoTagCover(match, awaited);
}

// The address tells whether a cover is awaited at all, the serial which request may deliver it. If
// cover A is requested with serial 1 and then cover B with serial 2, A's image arriving late still
// carries 1 and is refused by takeAutoTagCoverImage.
void ZRMainControllerAutoTagging::loadAutoTagCover(const ZRDictionary& match, const QUrl& awaited)
{
    ZRMainController& controller = controllerOf(this);
    ZRImageWell* well = controller.infoCoverImageWell();
    const QUrl url = ZRAutoTagApplication::coverURL(match);
    if (!well || url.isEmpty() || !(well->image().isNull() || well->tag() == kReplaceableCoverTag))
        return;
    // Set even when this address was awaited already, because the caller has just cleared it. The
    // serial then stays as it is, so the running request's answer is still accepted.
    controller.setInfoAutoTagCoverURL(url);
    // The loader answers a receiver once per address in flight: the same cover
    // chosen again goes on waiting for the request it has.
    if (url == awaited)
        return;
    // Only the answer to this request may fill the well: a match chosen later
    // makes a request of its own.
    const qint64 serial = ++m_infoAutoTagCoverSerial;
    // Captures nothing and finds the controller through the request, so it does nothing when the
    // request has no such receiver.
    const ZRImageLoadCallback callback = [](const QImage& image, const ZRImageLoadRequest& request) {
        if (auto* receiver = request.callbackReceiverAs<ZRMainController>())
            receiver->storeAutoTagCoverImage(image, request);
    };
    const QImage cached = ZRBackgroundMovieRepresentationImageLoader::sharedLoader()->loadImageAtURL(
        url, false, static_cast<QObject*>(&controller), callback, ZRDictionary { { kCoverSerialKey, serial } });
    // An image the loader returns at once passes the same checks as one delivered later.
    if (!cached.isNull())
        takeAutoTagCoverImage(cached, serial);
}

void ZRMainControllerAutoTagging::storeAutoTagCoverImage(const QImage& image, const ZRImageLoadRequest& request)
{
    takeAutoTagCoverImage(image, request.backgroundImageLoaderUserInfoObjectForKey(kCoverSerialKey).longLongValue());
}

void ZRMainControllerAutoTagging::takeAutoTagCoverImage(const QImage& image, qint64 serial)
{
    ZRMainController& controller = controllerOf(this);
    // The panel closed, the rows were rebuilt or another match was chosen since.
    if (serial != m_infoAutoTagCoverSerial || controller.infoAutoTagCoverURL().isEmpty() || !controller.infoWindow()
        || !controller.infoWindow()->isVisible() || image.isNull())
        return;
    ZRImageWell* well = controller.infoCoverImageWell();
    // An image the user put in meanwhile stays.
    if (!well || !(well->image().isNull() || well->tag() == kReplaceableCoverTag))
        return;
    well->setImage(image);
    // Marks the image as that of a match, so that the next match chosen may replace it.
    well->setTag(kReplaceableCoverTag);
    // With no address awaited, a second answer with the same serial is refused.
    controller.setInfoAutoTagCoverURL(QUrl());
}

ZRDictionary ZRMainControllerAutoTagging::tagWithName(const QString& name, const ZRArray& collection)
{
    return ZRAutoTagApplication::tagWithName(name, collection);
}

// --- Applying a match to a movie ---

bool ZRMainControllerAutoTagging::autoTagItem(
    const ZRValue& movie, const ZRDictionary& match, const QString& separator, bool requireEmptyTags)
{
    // False means that the movie was left unchanged: it is no movie, it has tags where none are
    // allowed, or no match was found. Unlike applyMatchToInfoRows, this writes to the movie
    // directly.
    const auto representation = movie.objectAs<ZRMovieRepresentationPrototype>();
    if (!representation)
        return false;
    // Tags of the movie's own; those of an external media library do not count.
    if (requireEmptyTags && representation->hasOwnTags())
        return false;
    // A nil match asks for a search. The null name makes it use the movie's own, and the first
    // match found is taken without asking the user.
    ZRDictionary chosen = match;
    if (chosen.isNil()) {
        QString error;
        const ZRArray matches = controllerOf(this).autoTagMatchesForItem(movie, QString(), &error);
        if (matches.isEmpty())
            return false;
        chosen = matches.firstObject().toDictionary();
    }
    // An empty separator would run joined values together; with the default, Action and Drama
    // become "Action; Drama".
    const QString joining = separator.isEmpty() ? QStringLiteral("; ") : separator;
    representation->setTags(ZRAutoTagApplication::tagsWithMatch(
        representation->tags(), chosen, joining, ZRAutoTagApplication::overwritesValues()));
    representation->userSettings().setObject(
        chosen.arrayForKey(ZRAutoTagMatch::RawXMLItemsKey), QStringLiteral("Auto-Tag XML Items"));
    // Only the address is stored here. A match without a cover leaves the one the movie had.
    const QUrl cover = ZRAutoTagApplication::coverURL(chosen);
    if (!cover.isEmpty())
        representation->setCoverImageOnlineURLString(cover.toString());
    return true;
}

// --- The batch ---

bool ZRMainControllerAutoTagging::batchAutoTagItems(const ZRArray& movies)
{
    // The batch runs within this call, on the calling thread. ZRAutoTagBatch goes through the
    // movies, while the steps below supply what touches the panel and the movies: progress, search
    // and tagging.
    ZRMainController& controller = controllerOf(this);
    controller.showProgressSheetWithStatus(QString(), false, controller.infoWindow(), true);
    bool cancelled = false;
    // The handlers hold a reference to the local flag, so their connections are cut before the
    // method returns; a later click would otherwise write to a variable that is gone.
    QList<QMetaObject::Connection> cancels;
    if (QPushButton* cancel = controller.progressCancelButton())
        cancels.append(QObject::connect(cancel, &QPushButton::clicked, &controller, [&cancelled] { cancelled = true; }));
    if (QDialog* panel = controller.progressPanel())
        cancels.append(QObject::connect(panel, &QDialog::rejected, &controller, [&cancelled] { cancelled = true; }));

    ZRAutoTagBatch::Steps steps;
    // Reports the progress for a movie and returns false once the user has cancelled.
    steps.willLookUp = [this, &cancelled](int index, int count, const ZRValue& movie) {
        return showBatchProgress(index, count, movie, cancelled);
    };
    steps.lookUp = [&controller](const ZRValue& movie, QString* error) {
        return controller.autoTagMatchesForItem(movie, QString(), error);
    };
    // The last argument is false, so movies that already have tags are tagged too.
    steps.apply = [this](const ZRValue& movie, const ZRDictionary& match) {
        autoTagItem(movie, match, QStringLiteral("; "), false);
    };
    const int tagged = ZRAutoTagBatch::run(movies, steps);

    for (const QMetaObject::Connection& cancel : cancels)
        QObject::disconnect(cancel);
    controller.hideProgressSheetIfVisible();
    return tagged > 0;
}

bool ZRMainControllerAutoTagging::showBatchProgress(int index, int count, const ZRValue& movie, const bool& cancelled)
{
    ZRMainController& controller = controllerOf(this);
    const auto representation = movie.objectAs<ZRMovieRepresentationPrototype>();
    if (QLabel* text = controller.progressText()) {
        text->setText(ZRAutoTagBatch::status(index, count, representation ? representation->displayName() : QString()));
        // Drawn at once and not left to the event loop, which the blocking search would hold up.
        text->repaint();
    }
    if (QProgressBar* bar = controller.progressBar()) {
        bar->setValue(ZRAutoTagBatch::progress(index, count));
        bar->repaint();
    }
    // The events of the moment, once: the sheet is modal over the modal info
    // panel, so its Cancel is all that takes input.
    QCoreApplication::processEvents();
    // Read after the events were processed, since that is when a click on Cancel sets the flag. A
    // click made during a search therefore takes effect at the next call of this method.
    return !cancelled;
}

// --- Outlets ---

bool ZRMainControllerAutoTagging::setAutoTagOutlet(const QString& name, QObject* object)
{
    // These are the object names given in ZRBuildAutoTagNameInterfaceFile. False means an unknown
    // name or an object of the wrong type.
    if (name == QLatin1String("infoAutoTagNewNamePanel"))
        return take(m_infoAutoTagNewNamePanel, object);
    if (name == QLatin1String("infoAutoTagNewNameField"))
        return take(m_infoAutoTagNewNameField, object);
    if (name == QLatin1String("infoAutoTagNewNameExplanationField"))
        return take(m_infoAutoTagNewNameExplanationField, object);
    if (name == QLatin1String("infoAutoTagNewNameAdoptSwitch"))
        return take(m_infoAutoTagNewNameAdoptSwitch, object);
    return false;
}
