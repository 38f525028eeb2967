// Batch rename in the real info panel over an organised library folder on disk:
// the status line and the preview follow the rename controls, and OK renames the
// movies and moves their files without ever replacing one.

#include "app/ZRAppTestFixture.h"

#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "support/ZRScreenshot.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
const QString kChildren = QStringLiteral("Children");

// Drives the one info panel of the program with an empty library in a temporary folder. A test
// adds movies, opens the panel with openNames, sets the controls, and then either waits for the
// preview to settle or presses OK. Because controller and panel outlive the test, TearDown has to
// undo what was set.
class ZRBatchRenameEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        libraryFolder = folder->path() + QStringLiteral("/Library Folder");
        QDir().mkpath(libraryFolder);
        // The path must be set before the library is loaded, so that organising works in the
        // temporary folder and not in a folder from the defaults.
        appDefaults().setObject(libraryFolder, QStringLiteral("Library Path"));
        // Answers each alert with 0 at once; a real dialog would block the test.
        controller->setLibraryAlertRunner([](const QString&, const QString&, const QStringList&) { return 0; });
        controller->loadLibraryWithDatabase({}, false);
        comedy = ZRLibraryContainer::create(QStringLiteral("Comedy")).record();
        // addMovie appends to this array through the comedy handle, so it has to exist before the
        // first movie comes.
        comedy.setObject(ZRArray::create(), kChildren);
        controller->libraryStorageMoviesSection().arrayForKey(kChildren).addObject(comedy);
    }
    void TearDown() override
    {
        // The panel is closed while its movies are still in the library; the library is emptied
        // further down.
        if (controller->infoWindow() && controller->infoWindow()->isVisible())
            controller->infoCancel(nullptr);
        clearRenameControls();
        controller->setLibraryAlertRunner({});
        controller->setLibrary(ZRArray());
        // The refresh takes the movies of this test out of the controller's indexes, which the
        // next test uses again.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // Comes last, as the steps above go through the controller and its panel; choosing an
        // action, for one, writes to the defaults.
        ZRTestEnvironment::resetUserDefaults();
    }

    // The panel is made once per program; its controls keep what a test set.
    void clearRenameControls()
    {
        // The panel does not exist until a test has opened it, and then there is nothing to clear.
        if (!controller->infoWindow())
            return;
        for (QCheckBox* box : { controller->infoBatchRenameNPrependNameSwitch(), controller->infoBatchRenameNAppendNameSwitch(),
                 controller->infoBatchRenameFIgnoreCaseSwitch(), controller->infoBatchRenameFRegExSwitch() })
            box->setChecked(false);
        for (QLineEdit* field : { controller->infoBatchRenameNPrefixField(), controller->infoBatchRenameNSuffixField(),
                 controller->infoBatchRenameAPrefixField(), controller->infoBatchRenameASuffixField(),
                 controller->infoBatchRenameFFindField(), controller->infoBatchRenameFReplaceField() })
            field->clear();
        // Index 0 is the first entry of each pop-up. The action pop-up is not touched, so tests
        // choose their action themselves.
        for (QComboBox* popUp : { controller->infoBatchRenameNStartSelector(), controller->infoBatchRenameNIncrementSelector(),
                 controller->infoBatchRenameNDigitsSelector() })
            popUp->setCurrentIndex(0);
    }
    QString inComedy(const QString& fileName) const { return libraryFolder + QStringLiteral("/Comedy/") + fileName; }
    // A movie of the group Comedy, its file in place in the organised folder and
    // holding the given bytes.
    Movie addMovie(const QString& name, const QByteArray& content)
    {
        // The file is written before the movie is made from its path. Tests then count on the
        // display name being the file name without .mov.
        writeFile(inComedy(name + QStringLiteral(".mov")), content);
        Movie movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(inComedy(name + QStringLiteral(".mov")));
        // Goes straight into the group's record; the indexes learn of the movie at the refresh in
        // openNames.
        comedy.arrayForKey(kChildren).addObject(ZRValue(movie));
        return movie;
    }
    // Opens the panel on the "Names" chapter for the movies, in this order.
    void openNames(const QList<Movie>& movies)
    {
        // Brings the movies added since SetUp into the indexes before the panel opens on them.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        ZRArray list = ZRArray::create();
        for (const Movie& movie : movies)
            list.addObject(ZRValue(movie));
        // Stands in the place of the menu item the user would pick: the tag chooses the chapter,
        // the represented object carries the movies. List order is numbering order.
        QAction item;
        item.setProperty("tag", 1);
        setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
        controller->showMovieInfo(&item);
        // A failed ASSERT in a helper leaves the helper, not the test, so the lines after
        // openNames still run.
        ASSERT_TRUE(controller->infoWindow() && controller->infoWindow()->isVisible());
        ASSERT_TRUE(controller->infoBatchRenameSwitch()->isChecked());
    }
    // The action chosen as the user chooses it from the pop-up.
    void chooseAction(int action)
    {
        // Setting the index from code does not emit the activated signal of a QComboBox, so the
        // slot is called by hand. That slot also switches batch renaming on.
        controller->infoBatchRenameActionSelector()->setCurrentIndex(action);
        controller->infoChangeBatchRenameAction(controller->infoBatchRenameActionSelector());
    }
    void findAndReplace(const QString& find, const QString& replace, bool regularExpression)
    {
        // Action 1 is find and replace. The ignore-case switch is left alone, so it keeps what the
        // test set before.
        chooseAction(1);
        controller->infoBatchRenameFRegExSwitch()->setChecked(regularExpression);
        controller->infoBatchRenameFFindField()->setText(find);
        controller->infoBatchRenameFReplaceField()->setText(replace);
    }
    // Numbering "Take <n>" from 1 with automatic digits.
    void numberTakes()
    {
        chooseAction(0);
        controller->infoBatchRenameNPrefixField()->setText(QStringLiteral("Take "));
        // Index 1 of the start pop-up means 1, while index 0 of the increment pop-up means a step
        // of 1. Three movies thus become Take 1, Take 2 and Take 3.
        controller->infoBatchRenameNStartSelector()->setCurrentIndex(1);
        controller->infoBatchRenameNIncrementSelector()->setCurrentIndex(0);
        controller->infoBatchRenameNDigitsSelector()->setCurrentIndex(0);
    }
    QString status() const { return controller->infoBatchRenameStatusField()->text(); }
    bool settled() const
    {
        // A change of a control schedules this request on the controller. Once none is pending,
        // status line and preview match the controls.
        return !ZRDelayedPerformer::hasPendingPerformRequest(controller, QStringLiteral("updateBatchRenamePreview"));
    }
    QStringList filesInComedy() const { return QDir(libraryFolder + QStringLiteral("/Comedy")).entryList(QDir::Files, QDir::Name); }

    ZRMainController* controller = nullptr;
    // Made with the fixture object, so SetUp can use its path, and kept until the fixture is
    // destroyed after TearDown.
    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
    QString libraryFolder;
    // A handle on the group's record in the library: what is added to its children is added to the
    // library.
    ZRDictionary comedy;
};
} // namespace

TEST_F(ZRBatchRenameEditorTest, TheStatusLineAndThePreviewFollowTheControls)
{
    const QList<Movie> movies { addMovie(QStringLiteral("Alpha"), "a"), addMovie(QStringLiteral("Bravo"), "b"),
        addMovie(QStringLiteral("Charlie"), "c") };
    openNames(movies);
    chooseAction(1);

    // Typing in a field recomputes the names once the keys are handled.
    QTest::keyClicks(controller->infoBatchRenameFFindField(), QStringLiteral("r"));
    EXPECT_TRUE(waitUntil([this] { return settled(); }));
    // With an empty replacement Bravo loses its r and becomes Bavo, Charlie becomes Chalie; Alpha
    // has no r and stays.
    EXPECT_EQ(status(), QStringLiteral("2 of 3 names affected"));
    EXPECT_EQ(controller->infoBatchRenameNewNames(), (ZRArray { "Alpha", "Bavo", "Chalie" }));

    // Several changes at once make one computation, after them.
    findAndReplace(QStringLiteral("zz"), QString(), false);
    controller->infoBatchRenameFIgnoreCaseSwitch()->setChecked(true);
    EXPECT_FALSE(settled());
    // Still the result of the search for r: the new names wait for the event loop, which has not
    // run since the changes.
    EXPECT_EQ(status(), QStringLiteral("2 of 3 names affected"));
    EXPECT_TRUE(waitUntil([this] { return settled(); }));

    // The last expression shows that blanks in it are ignored: taken literally, neither side of
    // the bar would match a name. So Alpha becomes X, Bravo BXavo and Charlie ChaXlie. The
    // switch-off case searches for r, which does match, so its status comes from the switch alone.
    const struct {
        const char* what;
        bool switchOn;
        const char* find;
        bool regularExpression;
        const char* status;
    } cases[] = {
        { "nothing found", true, "zz", false, "No effect" },
        { "an expression that does not compile", true, "(", true, "No effect" },
        { "the switch off", false, "r", false, "Batch renaming not checked" },
        { "an expression with alternatives", true, "^Alpha$ | r", true, "3 of 3 names affected" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Choosing the action turns the switch on, so the switch comes last.
        findAndReplace(QString::fromUtf8(c.find), QStringLiteral("X"), c.regularExpression);
        controller->infoBatchRenameSwitch()->setChecked(c.switchOn);
        EXPECT_TRUE(waitUntil([this] { return settled(); }));
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
    }

    // The preview: a name the rename empties in red, changed names in bold.
    findAndReplace(QStringLiteral("^Alpha$ | r"), QString(), true);
    EXPECT_TRUE(waitUntil([this] { return settled(); }));
    // Alpha is matched as a whole and would become empty. Such a name is not counted as affected,
    // which leaves Bravo and Charlie.
    EXPECT_EQ(status(), QStringLiteral("2 of 3 names affected"));
    QAbstractItemModel* preview = controller->infoBatchRenameList()->model();
    // Column 2 of the preview holds the new names; the role delivers text colour and font of a
    // cell.
    auto appearance = [preview](int row) {
        return preview->data(preview->index(row, 2), ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
    };
    // A name that would end up empty is shown as the old one, in red and not in bold.
    EXPECT_EQ(preview->data(preview->index(0, 2)).toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(appearance(0).textColor, QColor(Qt::red));
    EXPECT_EQ(preview->data(preview->index(1, 2)).toString(), QStringLiteral("Bavo"));
    // Both fonts are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(appearance(0).font && appearance(1).font);
    EXPECT_TRUE(appearance(1).font->bold());
    EXPECT_FALSE(appearance(0).font->bold());
    ZRSaveScreenshot(QStringLiteral("batch-rename-names"));
}

TEST_F(ZRBatchRenameEditorTest, EveryRenameControlReachesTheOptions)
{
    // Both defaults are set before the panel opens, which takes the identifier field from them.
    appDefaults().setObject(QStringLiteral("<?meta:series?>"), QStringLiteral("Batch Rename Sequence Identifier"));
    appDefaults().setBool(true, QStringLiteral("Batch Rename Sequences Suppress Single Items"));
    openNames({ addMovie(QStringLiteral("Alpha"), "a"), addMovie(QStringLiteral("Bravo"), "b") });
    // The identifier's default shows in its field and switches sequences on.
    EXPECT_EQ(controller->infoBatchRenameNIdentifierField()->text(), QStringLiteral("<?meta:series?>"));
    // Index and value differ between the pop-ups: start index 3 means 3, increment index 4 means
    // 5, digits index 2 means 2.
    controller->infoBatchRenameNStartSelector()->setCurrentIndex(3);
    controller->infoBatchRenameNIncrementSelector()->setCurrentIndex(4);
    controller->infoBatchRenameNDigitsSelector()->setCurrentIndex(2);
    controller->infoBatchRenameNPrependNameSwitch()->setChecked(true);
    controller->infoBatchRenameNAppendNameSwitch()->setChecked(true);
    // Each field gets its own text, so a control wired to the wrong option shows up in the
    // comparison.
    controller->infoBatchRenameNPrefixField()->setText(QStringLiteral("np"));
    controller->infoBatchRenameNSuffixField()->setText(QStringLiteral("ns"));
    controller->infoBatchRenameAPrefixField()->setText(QStringLiteral("ap"));
    controller->infoBatchRenameASuffixField()->setText(QStringLiteral("as"));
    controller->infoBatchRenameFFindField()->setText(QStringLiteral("f"));
    controller->infoBatchRenameFReplaceField()->setText(QStringLiteral("r"));
    controller->infoBatchRenameFIgnoreCaseSwitch()->setChecked(true);
    controller->infoBatchRenameFRegExSwitch()->setChecked(true);
    chooseAction(5);
    // The options carry the values of all actions, not just of the chosen one: numbering, affixes
    // and search texts are filled in although the action is Capitalized.
    const ZRBatchRenameOptions options = controller->batchRenameOptions();
    EXPECT_EQ(options.action, ZRBatchRenameOptions::Capitalized);
    EXPECT_EQ(appDefaults().integerForKey(QStringLiteral("Batch Rename Action")), 5);
    EXPECT_EQ(options.sequenceIdentifier, QStringLiteral("<?meta:series?>"));
    EXPECT_TRUE(options.suppressSingleItems);
    EXPECT_EQ(options.start, 3);
    EXPECT_EQ(options.increment, 5);
    EXPECT_EQ(options.digits, 2);
    EXPECT_TRUE(options.prependName && options.appendName);
    EXPECT_EQ(QStringList({ options.numberPrefix, options.numberSuffix, options.prefix, options.suffix }),
        (QStringList { "np", "ns", "ap", "as" }));
    EXPECT_EQ(QStringList({ options.find, options.replace }), (QStringList { "f", "r" }));
    EXPECT_TRUE(options.ignoreCase && options.regularExpression);
    // Sequences only while their switch is on.
    controller->infoBatchRenameNIdentifierSwitch()->setChecked(false);
    // The text stays in the identifier field; an empty identifier in the options is how
    // switched-off sequences are expressed.
    EXPECT_TRUE(controller->batchRenameOptions().sequenceIdentifier.isEmpty());
}

TEST_F(ZRBatchRenameEditorTest, MoviesSwappingNamesSwapTheirFiles)
{
    const Movie one = addMovie(QStringLiteral("Take 1"), "first take");
    const Movie two = addMovie(QStringLiteral("Take 2"), "second take");
    const Movie three = addMovie(QStringLiteral("Take 3"), "third take");
    // Numbered in this order, Take 2 becomes Take 1 and Take 1 becomes Take 2.
    openNames({ two, one, three });
    numberTakes();
    EXPECT_TRUE(waitUntil([this] { return settled(); }));
    // Take 3 is third in the list and gets the name it has, so it does not count.
    EXPECT_EQ(status(), QStringLiteral("2 of 3 names affected"));
    ZRSaveScreenshot(QStringLiteral("batch-rename-numbering"));
    // Each of the two targets is occupied by the other movie's file, so moving one straight to its
    // new path would replace the other.
    controller->infoOK(nullptr);

    EXPECT_EQ(two->displayName(), QStringLiteral("Take 1"));
    EXPECT_EQ(one->displayName(), QStringLiteral("Take 2"));
    EXPECT_EQ(two->path(), inComedy(QStringLiteral("Take 1.mov")));
    EXPECT_EQ(one->path(), inComedy(QStringLiteral("Take 2.mov")));
    // The contents tell the files apart: names alone would look the same before and after the
    // swap.
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Take 1.mov"))), QByteArray("second take"));
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Take 2.mov"))), QByteArray("first take"));
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Take 3.mov"))), QByteArray("third take"));
    // No helper name from the swap may stay behind in the folder.
    EXPECT_EQ(filesInComedy(), (QStringList { "Take 1.mov", "Take 2.mov", "Take 3.mov" }));
}

TEST_F(ZRBatchRenameEditorTest, ANameTakenByAnUnrelatedFileGetsAnAvailablePath)
{
    const Movie alpha = addMovie(QStringLiteral("Alpha"), "alpha movie");
    const Movie bravo = addMovie(QStringLiteral("Bravo"), "bravo movie");
    // The length 36 covers 33 characters of text, two control bytes and the closing zero, so the
    // later comparison would notice a change in any of them.
    const QByteArray unrelated("a file the library does not know \x01\x02", 36);
    writeFile(inComedy(QStringLiteral("Charlie.mov")), unrelated);
    openNames({ alpha, bravo });
    findAndReplace(QStringLiteral("Alpha"), QStringLiteral("Charlie"), false);
    // Pressed without waiting for the preview, so OK has to work while a recomputation may still
    // be pending.
    controller->infoOK(nullptr);

    EXPECT_EQ(alpha->displayName(), QStringLiteral("Charlie"));
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Charlie.mov"))), unrelated);
    // The movie gets the wanted name, its file another one. The checks ask for the beginning
    // Charlie and the same folder, and leave open how the name is made available.
    EXPECT_NE(alpha->path(), inComedy(QStringLiteral("Charlie.mov")));
    EXPECT_TRUE(QFileInfo(alpha->path()).fileName().startsWith(QLatin1String("Charlie"))) << alpha->path().toStdString();
    EXPECT_EQ(QFileInfo(alpha->path()).absolutePath(), libraryFolder + QStringLiteral("/Comedy"));
    EXPECT_EQ(readFile(alpha->path()), QByteArray("alpha movie"));
    EXPECT_EQ(bravo->path(), inComedy(QStringLiteral("Bravo.mov")));
    // The unrelated file, Alpha's file under its new name, and Bravo.mov: nothing was lost or left
    // over.
    EXPECT_EQ(filesInComedy().size(), 3);
}

TEST_F(ZRBatchRenameEditorTest, WithoutOrganisingOnlyTheNamesChange)
{
    // Set before OK is pressed, since it decides whether files follow their movies' names.
    appDefaults().setBool(true, QStringLiteral("Do Not Organize Library Folder"));
    const Movie one = addMovie(QStringLiteral("Take 1"), "first take");
    const Movie two = addMovie(QStringLiteral("Take 2"), "second take");
    openNames({ two, one });
    numberTakes();
    controller->infoOK(nullptr);

    EXPECT_EQ(two->displayName(), QStringLiteral("Take 1"));
    EXPECT_EQ(one->displayName(), QStringLiteral("Take 2"));
    // The movie named Take 2 keeps its file Take 1.mov, so name and file name differ from here on.
    EXPECT_EQ(one->path(), inComedy(QStringLiteral("Take 1.mov")));
    EXPECT_EQ(two->path(), inComedy(QStringLiteral("Take 2.mov")));
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Take 1.mov"))), QByteArray("first take"));
    EXPECT_EQ(readFile(inComedy(QStringLiteral("Take 2.mov"))), QByteArray("second take"));
    EXPECT_EQ(filesInComedy(), (QStringList { "Take 1.mov", "Take 2.mov" }));
}
