// Deleting library items with the real controller over a library folder of real
// files: the confirmations and the Trash question answered as a user would, files
// in the desktop Trash of the test's XDG_DATA_HOME, the fallback when no Trash can
// be made, Cancel leaving everything as it was, and the Delete keys of the views.

#include "app/ZRAppTestFixture.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLog.h"
#include "support/ZRScreenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return appDefaults(); }

// An alert as the user saw it: "title|button|button..." with the buttons in
// alphabetical order (the platform's style lays them out).
QString describe(QMessageBox& alert)
{
    // Only buttons are listed; a check box such as the Trash fallback's does not show up in the
    // description.
    QStringList buttons;
    for (QAbstractButton* button : alert.buttons())
        buttons << button->text();
    buttons.sort();
    return (QStringList { alert.text() } + buttons).join(QLatin1Char('|'));
}

// Compares the whole text. A title the alert does not have gives null, which the runners pass on
// just like a missing answer.
QAbstractButton* buttonTitled(QMessageBox& alert, const QString& title)
{
    for (QAbstractButton* button : alert.buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

QString trashPath() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }

// The names in a folder and below it, sorted, each with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // Keyed by relative path, so two listings compare equal whatever order the iterator walks the
    // folders in.
    QMap<QString, QByteArray> files;
    // Hidden files are included, but folders are not: an empty folder that appears or vanishes
    // goes unnoticed here.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// SetUp writes a small library with its index to disk and loads it through the controller. The
// alert runners stand in for the user: they note each alert in alerts and press the button named
// by the next entry of answers. SetUp and TearDown also run between the cases of the table test,
// so both must work repeatedly on one fixture object.
class ZRDeletingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the keys below are set, and drops what an earlier case or an "Always"
        // answer stored.
        ZRTestEnvironment::resetUserDefaults();
        // The fixture object is reused by the table test, so the lists still hold the previous
        // case's entries here.
        answers.clear();
        alerts.clear();
        logged.clear();
        duringAlert = nullptr;
        defaults().setBool(true, QStringLiteral("Do Not Play On Open"));
        defaults().setBool(true, QStringLiteral("Do Not Check For Non-Library Files"));
        // Two removals for the two things that may stand at this path: the folder of a used Trash,
        // or the plain file that breakTrash() puts there. Each call leaves the other kind alone.
        QDir(trashPath()).removeRecursively();
        QFile::remove(trashPath());
        library = temporary->filePath(QStringLiteral("Movra"));
        outside = temporary->filePath(QStringLiteral("Elsewhere"));
        // Writes a small text file and returns the record for it. That is enough for deleting; the
        // playback test replaces the files with real clips.
        auto movie = [](const QString& path, const char* id) {
            writeFile(path, QByteArray("movie ") + id);
            return movieRecord(path, QString::fromLatin1(id));
        };
        // The Movies section holds Comedy with two movies, Drama with one and an empty group, so a
        // deletion can hit a group with several files, one file or none.
        ZRDictionary section = containerRecord(QStringLiteral("Movies"), QStringLiteral("S-movies"),
            ZRArray { containerRecord(QStringLiteral("Comedy"), QStringLiteral("G-comedy"),
                          ZRArray { movie(library + "/Comedy/Farce.mov", "M-farce"),
                              movie(library + "/Comedy/Parody.mov", "M-parody") }),
                containerRecord(QStringLiteral("Drama"), QStringLiteral("G-drama"),
                    ZRArray { movie(library + "/Drama/Tragedy.mov", "M-tragedy") }),
                containerRecord(QStringLiteral("Empty"), QStringLiteral("G-empty"), ZRArray::create()) });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        ZRDictionary favourites = containerRecord(QStringLiteral("Favourites"), QStringLiteral("P-fav"), ZRArray::create());
        // The playlist names its movie by ID only. The child that stands for it,
        // "P-fav:M-tragedy", is made by the controller.
        favourites.setObject(ZRArray { "M-tragedy" }, QStringLiteral("Static Proxies"));
        ZRDictionary all = containerRecord(QStringLiteral("All"), QStringLiteral("P-all"), ZRArray::create());
        all.setBool(true, QStringLiteral("Smart"));
        // Every movie: none is rated 100 stars.
        all.setObject(ZRDictionary { { "Rating", ZRDictionary { { "Enabled", true }, { "Action", 2 }, { "Value", 100 } } } },
            QStringLiteral("Criteria"));
        // Home.mov lies outside the library folder, which is what the case about files that stay
        // relies on.
        const ZRArray index { storageRecord(QStringLiteral("Library"), QStringLiteral("T-library"), ZRArray { section }),
            storageRecord(QStringLiteral("Temporary"), QStringLiteral("T-temporary"),
                ZRArray { movie(outside + "/Home.mov", "M-home") }),
            storageRecord(QStringLiteral("Conversions"), QStringLiteral("T-conversions"), ZRArray::create()),
            storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("T-smart"), ZRArray { favourites, all }) };
        QDir().mkpath(library + QStringLiteral("/Movra.library"));
        ZRPropertyList::writeFile(index, library + QStringLiteral("/Movra.library/Movra.libraryindex"));
        // The load below is given no path, so the default has to name the folder, and the index
        // has to be on disk, before it runs.
        defaults().setObject(library, QStringLiteral("Library Path"));
        controller.loadLibraryWithDatabase({}, false);
        // Builds the children of playlists and smart groups as well as the ID tables that item()
        // and container() look in.
        controller.updateLibraryAndInvalidateDependencies(true, false, false);

        // The alert is noted first, then duringAlert acts while the question is still open, and
        // only then is an answer taken. With no answers left the runner returns null, as if the
        // alert had been closed.
        previousAlertRunner = setModalAlertRunner([this](QMessageBox& alert) -> QAbstractButton* {
            alerts << describe(alert);
            if (duringAlert)
                duringAlert(alert);
            return answers.isEmpty() ? nullptr : buttonTitled(alert, answers.takeFirst());
        });
        // The alert for a failing Trash has its own runner. It ticks the check box before
        // answering, so each answer given here also means "Apply to all"; duringAlert is not
        // called.
        setTrashAlertRunner([this](QMessageBox& alert) -> QAbstractButton* {
            alerts << describe(alert);
            if (alert.checkBox())
                alert.checkBox()->setChecked(true);
            return answers.isEmpty() ? nullptr : buttonTitled(alert, answers.takeFirst());
        });
        previousLog = ZRSetLogHandler([this](const QString& line) { logged << line; });
    }

    void TearDown() override
    {
        // The handlers capture this fixture, so they must be gone before it is.
        ZRSetLogHandler(previousLog);
        setModalAlertRunner(previousAlertRunner);
        setTrashAlertRunner({});
        // Cleared before events are processed below: a test's hook refers to local variables that
        // no longer exist once the test body has returned.
        controller.setRefreshInterfaceHook({});
        QFile::remove(trashPath());
        QDir(trashPath()).removeRecursively();
        // Closes the current movie while its library is still loaded.
        controller.chooseNoMovie();
        QTest::qWait(0); // the refresh the deletion asked for
        // Freezes can be nested, so a single release may not be enough.
        while (controller.isSelectionFrozen())
            controller.releaseFrozenSelections();
        // Empties the tree and updates at once, so the next SetUp loads into a controller that
        // holds no items of this one.
        controller.setLibrary(ZRArray());
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // An item by its unique ID; "P-fav:M-tragedy" is the playlist's proxy of the movie.
    ZRValue item(const QString& name)
    {
        // Checked first, because in "P-all:M-parody" the container decides what deleting means:
        // the same movie can be a group's child, a playlist's entry or a conversion's row.
        if (name.contains(QLatin1Char(':'))) {
            const QStringList parts = name.split(QLatin1Char(':'));
            for (const ZRValue& child : ZRLibraryContainer::childrenOfRecord(container(parts[0]))) {
                // A proxy reports the ID of its movie, so the part after the colon is simply the
                // movie's ID.
                if (ZRLibraryItemFromValue(child)->uniqueLibraryID() == parts[1])
                    return child;
            }
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and an empty value returned.
            ADD_FAILURE() << "no " << name.toStdString();
            return {};
        }
        if (name == QLatin1String("iTunes track")) {
            // Another media library's movie: its file is never touched.
            writeFile(outside + QStringLiteral("/Track.mov"), "track");
            // Made on its own and never put into the library tree; the "iTunes" entry in its
            // settings is what sets it apart.
            auto track = ZRMovieRepresentationOriginal::movieRepresentationWithPath(outside + QStringLiteral("/Track.mov"));
            track->userSettings().setObject(ZRDictionary::create(), QStringLiteral("iTunes"));
            return ZRValue(std::static_pointer_cast<ZRObject>(track));
        }
        // Gives the movie itself, not one of the proxies that playlists and smart groups hold for
        // it.
        if (name.startsWith(QLatin1String("M-")))
            return controller.nonProxyFilteredMovieRepresentationsByID().objectForKey(name);
        return container(name);
    }
    ZRDictionary container(const QString& id) { return controller.containersByID().objectForKey(id).toDictionary(); }
    ZRArray items(const QStringList& names)
    {
        ZRArray list = ZRArray::create();
        for (const QString& name : names)
            list.addObject(item(name));
        return list;
    }
    // Membership is read from the ancestors: an item that has been taken out of the tree has none.
    bool isInTree(const ZRValue& node) { return !controller.ancestorsOfLibraryItem(node).isNil(); }
    QStringList trashed() const
    {
        // Looks in the Trash's "files" folder; when there is no Trash yet the list is simply
        // empty.
        QStringList names = QDir(trashPath() + QStringLiteral("/files")).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // A plain file takes the place of the Trash folder, so the folder cannot be created. Call it
    // after SetUp, which clears that path.
    void breakTrash()
    {
        QDir().mkpath(stringByDeletingLastPathComponent(trashPath()));
        writeFile(trashPath(), "not a folder");
    }

    // What Cancel must leave alone: the index as the save writes it, the files of
    // the library and outside it, the Trash and the user defaults that deleting sets.
    struct Snapshot {
        QByteArray index;
        QMap<QString, QByteArray> files;
        QStringList trash;
        QString defaults;
        // Member by member, so a single changed byte in the index or in one file makes two
        // snapshots differ.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        // Saves first, so the index read below shows the tree as it is now and not as it was last
        // written.
        EXPECT_TRUE(controller.saveLibrary());
        // The defaults are joined to one text of "key=value;" parts, in which an unset key also
        // leaves its mark.
        QString settings;
        for (const char* key : { "Blacklist", "Delete Items Without Confirmation", "Delete Containers Without Confirmation",
                 "Delete Smart Group Children Without Confirmation" })
            settings += QString::fromLatin1(key) + '=' + defaults().objectForKey(QString::fromLatin1(key)).debugDescription() + ';';
        return { readFile(library + QStringLiteral("/Movra.library/Movra.libraryindex")), filesBelow(temporary->path()),
            QDir(trashPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), settings };
    }

    ZRMainController& controller = controllerWithMainWindow();
    std::unique_ptr<QTemporaryDir> temporary = ZRTestEnvironment::makeTemporaryFolder();
    QString library;
    QString outside;
    QStringList answers;
    QStringList alerts;
    QStringList logged;
    // Lets a test act or look around while an ordinary alert is open; left empty it does nothing.
    std::function<void(QMessageBox&)> duringAlert;
    ZRModalAlertRunner previousAlertRunner;
    ZRLogHandler previousLog;
};

// The title comes first, then the buttons as describe() sorts them, which need not be their order
// on screen.
const QString kConfirmMovies = QStringLiteral(
    "Remove Items?|Always remove without asking for confirmation|Cancel|Remove");
const QString kConfirmProxied = kConfirmMovies; // the same buttons; the text differs (checked below)
const QString kConfirmContainers = QStringLiteral(
    "Delete Items?|Always delete without asking for confirmation|Cancel|Delete");
const QString kTrashQuestion = QStringLiteral("Move Files to Trash?|Keep Files|Move Files to Trash");
// Cancel is offered when a preference skipped the confirmation that was due. After a confirmation,
// or when the caller wanted none, as in clearing, the question comes without it.
const QString kTrashQuestionWithCancel = QStringLiteral("Move Files to Trash?|Cancel|Keep Files|Move Files to Trash");
} // namespace

TEST_F(ZRDeletingTest, ConfirmationsAndTheTrashQuestionAsAnswered)
{
    // One deletion and what must come of it. Trailing fields a case leaves out keep their
    // defaults: both questions allowed, a change expected, and nothing removed, trashed or
    // blacklisted.
    struct Case {
        // Also read by the loop: names that begin with "a static" or "Always" get extra checks, so
        // renaming such a case drops them silently.
        const char* name;
        QStringList items;
        bool confirm = true;
        // False leaves out the Trash question but not the move: the case "no questions at all"
        // still finds its file in the Trash.
        bool confirmTrash = true;
        // User defaults switched on before the deletion, as if the user had chosen them earlier.
        QStringList setKeys;
        QStringList answers;
        QStringList alerts;
        // The expected return value of deleteItems(). False also means that the snapshots before
        // and after must be equal.
        bool changed = true;
        // Can differ from the items given: deleting "P-all:M-parody" removes the movie M-parody
        // itself, while a static playlist's entry removes no movie at all.
        QStringList removed;
        QStringList trashed;
        QStringList blacklisted; // relative to the library folder
    };
    // Blacklisted paths are relative to the folder "Movra", which is why the track in its sibling
    // "Elsewhere" reads "../Elsewhere/Track.mov".
    const Case cases[] = {
        { "confirmed, files to the Trash", { "M-farce" }, true, true, {}, { "Remove", "Move Files to Trash" },
            { kConfirmMovies, kTrashQuestion }, true, { "M-farce" }, { "Farce.mov" } },
        { "confirmed, Keep Files blacklists them", { "M-farce" }, true, true, {}, { "Remove", "Keep Files" },
            { kConfirmMovies, kTrashQuestion }, true, { "M-farce" }, {}, { "Comedy/Farce.mov" } },
        { "Cancel at the confirmation", { "M-farce", "P-fav:M-tragedy" }, true, true, {}, { "Cancel" },
            { kConfirmMovies }, false },
        { "without confirmation the Trash question offers Cancel", { "M-farce" }, true, true,
            { "Delete Items Without Confirmation" }, { "Cancel" }, { kTrashQuestionWithCancel }, false },
        { "without confirmation, moved to the Trash", { "M-farce" }, true, true,
            { "Delete Items Without Confirmation" }, { "Move Files to Trash" }, { kTrashQuestionWithCancel }, true,
            { "M-farce" }, { "Farce.mov" } },
        { "Always remove sets the key", { "M-parody" }, true, true, {},
            { "Always remove without asking for confirmation", "Move Files to Trash" },
            { kConfirmMovies, kTrashQuestion }, true, { "M-parody" }, { "Parody.mov" } },
        { "containers alone", { "G-empty" }, true, true, {}, { "Delete" }, { kConfirmContainers }, true,
            { "G-empty" } },
        { "containers without confirmation", { "G-empty" }, true, true, { "Delete Containers Without Confirmation" },
            {}, {}, true, { "G-empty" } },
        { "smart group children without confirmation", { "P-all:M-parody" }, true, true,
            { "Delete Smart Group Children Without Confirmation" }, { "Move Files to Trash" },
            { kTrashQuestionWithCancel }, true, { "M-parody" }, { "Parody.mov" } },
        { "a group's movies", { "G-drama" }, true, true, {}, { "Remove", "Keep Files" },
            { kConfirmMovies, kTrashQuestion }, true, { "G-drama" }, {}, { "Drama/Tragedy.mov" } },
        { "a smart group's child", { "P-all:M-parody" }, true, true, {}, { "Remove", "Move Files to Trash" },
            { kConfirmProxied, kTrashQuestion }, true, { "M-parody" }, { "Parody.mov" } },
        { "Cancel at a smart group's child", { "P-all:M-parody" }, true, true, {}, { "Cancel" },
            { kConfirmProxied }, false },
        { "a static playlist's entry asks nothing", { "P-fav:M-tragedy" }, true, true, {}, {}, {}, true },
        { "clearing: the Trash question alone, without Cancel", { "M-farce" }, false, true, {},
            { "Move Files to Trash" }, { kTrashQuestion }, true, { "M-farce" }, { "Farce.mov" } },
        { "clearing, Keep Files", { "M-farce" }, false, true, {}, { "Keep Files" }, { kTrashQuestion }, true,
            { "M-farce" }, {}, { "Comedy/Farce.mov" } },
        { "no questions at all", { "M-farce" }, false, false, {}, {}, {}, true, { "M-farce" }, { "Farce.mov" } },
        { "Trash without confirmation", { "M-farce" }, true, true, { "Move Files To Trash Without Confirmation" },
            { "Remove" }, { kConfirmMovies }, true, { "M-farce" }, { "Farce.mov" } },
        { "library folder not organised: no Trash step", { "M-farce" }, true, true,
            { "Do Not Organize Library Folder" }, { "Remove" }, { kConfirmMovies }, true, { "M-farce" } },
        { "a file outside the library folders stays", { "M-home" }, true, true, {}, { "Remove" }, { kConfirmMovies },
            true, { "M-home" } },
        { "storages are skipped", { "T-temporary" }, false, false, {}, {}, {}, false },
        { "another media library's movie is blacklisted", { "iTunes track" }, true, true, {}, { "Delete" },
            { kConfirmContainers }, true, {}, {}, { "../Elsewhere/Track.mov" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh library. The pair starts with TearDown because the framework has
        // already run SetUp once, and it tears down the last case itself.
        TearDown();
        SetUp();
        // Only after SetUp, which resets the defaults.
        for (const QString& key : c.setKeys)
            defaults().setBool(true, key);
        // Taken with the case's keys already set, so they do not count as a change made by the
        // deletion.
        const Snapshot before = snapshot();
        const ZRArray given = items(c.items);
        // Looked up before the deletion, because afterwards the IDs no longer lead to the removed
        // items.
        QList<ZRValue> removedItems;
        for (const QString& name : c.removed)
            removedItems << item(name);
        const ZRValue tragedy = item("M-tragedy");
        answers = c.answers;

        EXPECT_EQ(controller.deleteItems(given, c.confirm, c.confirmTrash, true), c.changed);
        EXPECT_EQ(alerts, c.alerts);
        if (!c.changed) {
            // Taking the second snapshot saves again, so equality also needs an unchanged library
            // to be written with the same bytes.
            EXPECT_TRUE(snapshot() == before);
            EXPECT_TRUE(isInTree(tragedy));
            continue;
        }
        for (const ZRValue& removed : removedItems)
            EXPECT_FALSE(isInTree(removed));
        // trashed() is sorted, so a case has to list its names in alphabetical order.
        EXPECT_EQ(trashed(), c.trashed);
        for (const QString& name : c.trashed) {
            // The desktop's Trash keeps a record beside each file with the path it came from,
            // which restoring the file depends on.
            const QString info = trashPath() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
            EXPECT_TRUE(readFile(info).contains("Path=")) << name.toStdString();
        }
        QStringList blacklisted;
        // Entries may be stored with a tilde for the home folder, so they are expanded before
        // being made relative to the library.
        for (const QString& entry : defaults().stringArrayForKey(QStringLiteral("Blacklist")))
            blacklisted << QDir(library).relativeFilePath(stringByExpandingTildeInPath(entry));
        EXPECT_EQ(blacklisted, c.blacklisted);
        // Kept files stay where they were.
        for (const QString& name : c.blacklisted)
            EXPECT_TRUE(QFileInfo::exists(QDir(library).absoluteFilePath(name)));
        // Only the playlist forgets the movie's ID; the movie stays in its group.
        if (QString(c.name).startsWith("a static")) {
            EXPECT_TRUE(container("P-fav").arrayForKey(QStringLiteral("Static Proxies")).isEmpty());
            EXPECT_TRUE(isInTree(tragedy));
        }
        if (QString(c.name).startsWith("Always")) {
            EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Delete Items Without Confirmation")));
        }
    }
}

TEST_F(ZRDeletingTest, TheAlertsSayWhatIsRemovedAndTheAlwaysAnswerUnchecksItsPreference)
{
    // The preferences are opened first, so that the switch exists and has to follow a change made
    // elsewhere.
    controller.showPreferences(nullptr);
    auto* check = qobject_cast<QAbstractButton*>(controller.preferencesControl(QStringLiteral("confirmSmartGroupChildrenRemovalSwitch")));
    ASSERT_TRUE(check);
    // The switch says "ask", the default says "do not ask": it is checked as long as the key is
    // not set.
    EXPECT_TRUE(check->isChecked());
    QStringList texts;
    QStringList escapes;
    // Runs once per alert, so index 0 belongs to the confirmation and index 1 to the Trash
    // question.
    duringAlert = [&](QMessageBox& alert) {
        texts << alert.informativeText();
        escapes << (alert.escapeButton() ? alert.escapeButton()->text() : QString());
        // The runner answers without showing the alert, so it is shown here for the picture and
        // hidden again.
        if (texts.size() == 1) {
            alert.show();
            ZRSaveScreenshot(QStringLiteral("delete-confirmation"));
            alert.hide();
        }
    };
    answers = { "Always remove without asking for confirmation", "Move Files to Trash" };
    EXPECT_TRUE(controller.deleteItems(items({ "P-all:M-parody" }), true, true, true));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0],
        "Removing an item from a smart playlist also removes it from all other groups it is listed in. Are you sure "
        "you want to remove the selected items from your Movra library?");
    EXPECT_TRUE(texts[1].startsWith("Movra is currently configured to keep your library folder organized."));
    // The question lists the files' movies by title, each behind a bullet.
    EXPECT_TRUE(texts[1].contains("\u2022 M-parody")) << texts[1].toStdString();
    // Without Cancel, escaping the Trash question keeps the files.
    EXPECT_EQ(escapes, (QStringList { "Cancel", "Keep Files" }));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Delete Smart Group Children Without Confirmation")));
    EXPECT_FALSE(check->isChecked());

    // An alert closed without an answer is its Cancel: nothing happens.
    alerts.clear();
    // With no answers left the runner returns null, which stands for closing the alert.
    answers.clear();
    EXPECT_FALSE(controller.deleteItems(items({ "G-empty" }), true, true, true));
    EXPECT_EQ(alerts, QStringList { kConfirmContainers });
    EXPECT_TRUE(isInTree(item("G-empty")));
}

TEST_F(ZRDeletingTest, ATrashThatCannotBeMadeBringsTheFallbackAlert)
{
    breakTrash();
    // "Keep File" with "Apply to all": one alert for both files, both kept.
    answers = { "Keep File" };
    EXPECT_TRUE(controller.deleteItems(items({ "G-comedy" }), false, false, true));
    // The group has two files, so a single alert shows that the ticked answer was used for the
    // second one too.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("Cannot Move \"")) << alerts[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(library + "/Comedy/Farce.mov"));
    EXPECT_TRUE(QFileInfo::exists(library + "/Comedy/Parody.mov"));
    // The remembered answer lasted that one deletion.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Keep If Trashing Fails (Apply To All)")).isNil());

    // "Delete File" deletes for good; the emptied folder inside the library folder goes too.
    alerts.clear();
    // This deletion has to ask again, which also shows that the earlier "Keep File" was not
    // carried over.
    answers = { "Delete File" };
    EXPECT_TRUE(controller.deleteItems(items({ "G-drama" }), false, false, true));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(library + "/Drama/Tragedy.mov"));
    EXPECT_FALSE(QFileInfo::exists(library + "/Drama"));
    EXPECT_TRUE(QFileInfo::exists(library));
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Delete If Trashing Fails (Apply To All)")).isNil());
    // This deletion cannot be undone through the Trash, so the log must name the file with its
    // full path.
    EXPECT_TRUE(logged.contains("deleted <" + library + "/Drama/Tragedy.mov>")) << logged.join('\n').toStdString();
}

TEST_F(ZRDeletingTest, TrashedFilesTakeTheirEmptiedFolderAlong)
{
    // Neither question is allowed, so no answers are prepared; both files must go before their
    // folder counts as empty.
    EXPECT_TRUE(controller.deleteItems(items({ "G-comedy" }), false, false, true));
    EXPECT_EQ(trashed(), (QStringList { "Farce.mov", "Parody.mov" }));
    EXPECT_FALSE(QFileInfo::exists(library + "/Comedy"));
    EXPECT_TRUE(QFileInfo::exists(library + "/Drama/Tragedy.mov"));
}

TEST_F(ZRDeletingTest, DeletedMoviesTakeTheirSavedCoverAndPosterFilesAlong)
{
    const QString covers = controller.coverImagesPath();
    const QString posters = controller.posterImagesPath();
    // Of a movie's image files only the first of .jpg, .tiff and the old archive
    // (no extension) counts; the other movies' files stay.
    const QStringList files { covers + "/M-farce.jpg", covers + "/M-farce.tiff", covers + "/M-parody",
        covers + "/M-tragedy.jpg", posters + "/M-farce.tiff", posters + "/M-parody.jpg", posters + "/M-tragedy.jpg" };
    // Of the covers, M-farce loses its .jpg and keeps the .tiff, and M-parody loses the old
    // archive as it has nothing earlier. Of the posters, M-farce loses the .tiff, since its .jpg
    // is a folder, and M-parody its .jpg. Both M-tragedy files stay, which leaves three of seven.
    for (const QString& file : files)
        writeFile(file, "image");
    QDir().mkpath(posters + "/M-farce.jpg"); // a folder is no image file
    EXPECT_TRUE(controller.deleteItems(items({ "G-comedy" }), false, false, true));
    // Collected in the order of files, with the folder's name in front because covers and posters
    // share file names.
    QStringList left;
    for (const QString& file : files)
        if (QFileInfo(file).isFile())
            left << QFileInfo(file).dir().dirName() + "/" + QFileInfo(file).fileName();
    EXPECT_EQ(left, (QStringList { QFileInfo(covers).fileName() + "/M-farce.tiff", QFileInfo(covers).fileName() + "/M-tragedy.jpg",
                        QFileInfo(posters).fileName() + "/M-tragedy.jpg" }));
    EXPECT_TRUE(QFileInfo(posters + "/M-farce.jpg").isDir());
}

TEST_F(ZRDeletingTest, ARefreshAskedForWhileAnAlertIsOpenWaitsAndRunsOnceAfter)
{
    const ZRValue farce = item("M-farce");
    const ZRValue tragedy = item("P-fav:M-tragedy");
    int refreshes = 0;
    int refreshesDuringAlerts = 0;
    bool farceInTreeAtRefresh = true;
    // Counts the refreshes that really run and notes whether the movie was still in the tree at
    // the latest one.
    controller.setRefreshInterfaceHook([&] {
        ++refreshes;
        farceInTreeAtRefresh = isInTree(farce);
    });
    // Two alerts with two requests each make four requests, all of which have to wait.
    duringAlert = [&](QMessageBox&) {
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        refreshesDuringAlerts = refreshes;
    };
    answers = { "Remove", "Keep Files" };
    // The playlist's proxy would be made anew by a refresh: it is still the one given.
    EXPECT_TRUE(controller.deleteItems(ZRArray { farce, tragedy }, true, true, true));
    EXPECT_EQ(refreshesDuringAlerts, 0);
    // The four requests are merged into one refresh, and it runs after the movie has left the
    // tree.
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(farceInTreeAtRefresh);
    EXPECT_TRUE(container("P-fav").arrayForKey(QStringLiteral("Static Proxies")).isEmpty());
    // The deletion's own refresh follows once the event loop is idle.
    EXPECT_TRUE(waitUntil([&] { return refreshes == 2; }));
    EXPECT_FALSE(controller.isSelectionFrozen());
}

TEST_F(ZRDeletingTest, ConversionsAreCancelledOnlyOnceConfirmed)
{
    const auto farce = item("M-farce").objectAs<ZRMovieRepresentationPrototype>();
    ASSERT_TRUE(farce->setConversion(ZRDictionary { { "Kind", "Convert" } }));
    // The update makes the movie's row in the Conversions storage, which the next line looks up.
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRValue converting = item("T-conversions:M-farce");
    ASSERT_TRUE(farce->isConverting());

    // The other movie brings up the confirmation. Cancelling it must spare the conversion too, so
    // nothing may be stopped before the answer.
    answers = { "Cancel" };
    EXPECT_FALSE(controller.deleteItems(ZRArray { converting, item("M-parody") }, true, true, true));
    EXPECT_TRUE(farce->isConverting());

    // Alone it asks nothing, cancels the conversion and keeps the movie.
    alerts.clear();
    // Deleting the row means ending the conversion: the movie stays in its group and its file on
    // disk.
    EXPECT_TRUE(controller.deleteItems(ZRArray { converting }, true, true, true));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(farce->isConverting());
    EXPECT_TRUE(isInTree(item("M-farce")));
    EXPECT_TRUE(QFileInfo::exists(farce->path()));
}

TEST_F(ZRDeletingTest, DeleteKeysAndTheRemoveButtonDeleteWhatTheViewsSelect)
{
    controller.mainWindow()->resize(900, 500);
    controller.mainWindow()->show();
    auto* outline = qobject_cast<ZRMovieOutlineView*>(controller.libraryList());
    ASSERT_TRUE(outline);
    QAbstractButton* remove = controller.libraryDeleteButton();
    ASSERT_TRUE(remove);

    // A storage may not be deleted: the key only beeps and the button is off.
    controller.selectLibraryItem(item("T-library"));
    // Called directly, so the button's state follows the new selection before it is checked.
    controller.updateUserInterface();
    EXPECT_FALSE(remove->isEnabled());
    QTest::keyClick(outline, Qt::Key_Backspace);
    EXPECT_TRUE(alerts.isEmpty());

    controller.selectLibraryItem(item("G-empty"));
    controller.updateUserInterface();
    EXPECT_TRUE(remove->isEnabled());
    // The two plain keys, plus the first key of each shortcut the platform binds to Delete. A key
    // that occurs twice does no harm, since each round is cancelled.
    QList<QKeyCombination> keys { Qt::Key_Backspace, Qt::Key_Delete };
    for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Delete))
        keys << binding[0];
    for (const QKeyCombination& key : keys) {
        alerts.clear();
        // Cancel keeps the group and its selection, so the next key meets the same state.
        answers = { "Cancel" };
        QTest::keyClick(outline, key.key(), key.keyboardModifiers());
        EXPECT_EQ(alerts, QStringList { kConfirmContainers }) << QKeySequence(key).toString().toStdString();
    }
    alerts.clear();
    answers = { "Delete" };
    // The button has to lead to the same confirmation as the keys, and this time it is accepted.
    remove->click();
    EXPECT_EQ(alerts, QStringList { kConfirmContainers });
    EXPECT_FALSE(isInTree(item("G-empty")));

    // The group list deletes its selected rows.
    defaults().setInteger(0, QStringLiteral("Group Content Display Mode"));
    // The deletion above leaves the selections frozen until its refresh has run; a new selection
    // waits for that.
    ASSERT_TRUE(waitUntil([&] { return !controller.isSelectionFrozen(); }));
    controller.selectLibraryItem(item("G-drama"));
    controller.updateUserInterface();
    auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList());
    ASSERT_TRUE(list);
    // Drama holds one movie, so row 0 is M-tragedy and the alerts below are those for a movie, not
    // for a container.
    ASSERT_EQ(list->model()->rowCount(), 1);
    list->selectRow(0);
    alerts.clear();
    answers = { "Remove", "Keep Files" };
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(alerts, (QStringList { kConfirmMovies, kTrashQuestion }));
    EXPECT_FALSE(isInTree(item("M-tragedy")));
}

TEST_F(ZRDeletingTest, APlayingMovieWaitsForTheAnswersAndIsClosedWhenDeleted)
{
    // The files from SetUp hold only a few words of text, so real clips are written to the same
    // paths before anything is played.
    ASSERT_TRUE(writeClip(library + "/Comedy/Farce.mov", 4));
    ASSERT_TRUE(writeClip(library + "/Comedy/Parody.mov", 4));
    showPlayerInMainWindow(controller);
    const ZRValue farce = item("M-farce");
    ASSERT_TRUE(controller.chooseMovieRepresentation(farce, false, true, false));
    ASSERT_TRUE(waitUntil([&] { return controller.isPlaying(); }));
    // Starts as true, so the check below also fails if no alert came up at all.
    bool playingDuringAlert = true;
    duringAlert = [&](QMessageBox&) { playingDuringAlert = controller.isPlaying(); };
    answers = { "Cancel" };
    EXPECT_FALSE(controller.deleteItems(ZRArray { farce }, true, true, true));
    // Playback rests while the question is open and goes on by itself after Cancel, with the same
    // movie still chosen.
    EXPECT_FALSE(playingDuringAlert);
    EXPECT_TRUE(waitUntil([&] { return controller.isPlaying(); }));
    EXPECT_TRUE(controller.currentMovieRepresentation().isIdenticalTo(farce));

    // Deleting its group while presenting leaves presentation mode and closes it.
    controller.togglePresentation(nullptr);
    ASSERT_TRUE(controller.isPresenting());
    // The playing movie is not given itself, only the group it lies in, and it must be closed all
    // the same.
    EXPECT_TRUE(controller.deleteItems(items({ "G-comedy" }), false, false, true));
    EXPECT_FALSE(controller.isPresenting());
    EXPECT_TRUE(controller.currentMovieRepresentation().isNil());
    EXPECT_EQ(trashed(), (QStringList { "Farce.mov", "Parody.mov" }));
    removePlayerFromMainWindowAndEmptyLibrary(controller);
}

TEST_F(ZRDeletingTest, AnEndNobodyAskedForKeepsTheTemporaryMoviesItWouldHaveToAskAbout)
{
    defaults().setBool(true, QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)"));
    // The storage already holds Home.mov from outside the library folder; Clip.mov lies inside, so
    // it is the one the Trash question is about.
    ZRLibraryContainer(controller.temporaryStorage()).rawChildren().addObject(makeMovie(library, QStringLiteral("Clip")));
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    // A termination signal: nobody may answer the Trash question.
    EXPECT_TRUE(controller.applicationShouldTerminate(QCoreApplication::instance()));
    EXPECT_TRUE(alerts.isEmpty());
    // Home and Clip are both still listed: without an answer neither is cleared.
    EXPECT_EQ(ZRLibraryContainer(controller.temporaryStorage()).rawChildren().count(), 2);
    EXPECT_TRUE(QFileInfo::exists(library + "/Clip.mov"));
    // The user's quit asks it and clears the storage.
    answers = { "Move Files to Trash" };
    EXPECT_TRUE(controller.applicationShouldTerminate(nullptr));
    // The question comes without Cancel, as for clearing in the table of cases.
    EXPECT_EQ(alerts, QStringList { kTrashQuestion });
    EXPECT_TRUE(ZRLibraryContainer(controller.temporaryStorage()).rawChildren().isEmpty());
    // Home.mov leaves the storage as well, but its file lies outside the library folder and does
    // not go to the Trash.
    EXPECT_EQ(trashed(), QStringList { "Clip.mov" });
}
