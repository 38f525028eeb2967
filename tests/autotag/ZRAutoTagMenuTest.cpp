// The info panel's auto-tag menu, the new-name sheet, applying matches to the
// panel's rows and straight to movies, and the batch, with the real controller
// and the "Meta" panel against the local product-search server.

#include "ZRProductSearchServer.h"

#include "app/ZRAppTestFixture.h"

#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRRichTextMenuItem.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/tags/ZRTagDictionary.h"
#include "library/tags/ZRTagEntry.h"
#include "metadata/autotag/ZRAutoTagItemReader.h"
#include "metadata/autotag/ZRAutoTagMatch.h"
#include "metadata/autotag/ZRAutoTagNameInterfaceFile.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "platform/gui/ZRBeep.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"

#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Row = ZRInfoTagRow;

const QString kFiveCast = QStringLiteral("Ana Brand; Ben Cole; Cara Dunn; Dev Ellis; Eva Frost");

class ZRAutoTagMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ASSERT_TRUE(server->isRunning());
        server->useForSearches();
        controller = &controllerWithMainWindow();
        // Reviews are auto-tagged only when the user names their tag.
        controller->setAutoTagName(QStringLiteral("Review"), ZRAutoTagItemReader::ReviewAttribute);
        folder = ZRTestEnvironment::makeTemporaryFolder();
        setBeepObserver([this] { ++beeps; });
    }
    void TearDown() override
    {
        setBeepObserver({});
        if (QDialog* sheet = controller->infoAutoTagNewNamePanel())
            sheet->hide();
        if (controller->infoWindow() && controller->infoWindow()->isVisible())
            controller->infoCancel(nullptr);
        ZRProductSearchServer::forgetSettings();
    }

    // A new movie of the name (each in a folder of its own).
    Movie movie(const QString& name)
    {
        return makeMovie(folder->path() + QStringLiteral("/%1").arg(++movieCount), name);
    }
    // Opens the panel for the movies as a menu item with an info record does.
    void open(const QList<Movie>& movies)
    {
        ZRArray list = ZRArray::create();
        for (const Movie& movie : movies)
            list.addObject(movie);
        QAction item;
        setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
        controller->showMovieInfo(&item);
        ASSERT_TRUE(controller->infoWindow()->isVisible());
    }
    // The auto-tag menu as it is when it opens.
    std::unique_ptr<QMenu> filledMenu(bool* shows = nullptr)
    {
        std::unique_ptr<QMenu> menu(controller->infoAutoTagMenu());
        const bool filled = controller->fillInfoAutoTagMenu(menu.get());
        if (shows)
            *shows = filled;
        return menu;
    }
    static QStringList titles(const QMenu& menu)
    {
        QStringList titles;
        for (const QAction* item : menu.actions())
            titles.append(item->isSeparator() ? QStringLiteral("---") : item->text());
        return titles;
    }
    static QAction* itemTitled(const QMenu& menu, const QString& title)
    {
        for (QAction* item : menu.actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }
    ZRDictionary row(const QString& name)
    {
        for (const ZRValue& value : controller->infoTags()) {
            if (Row::name(value.toDictionary()).compare(name, Qt::CaseInsensitive) == 0)
                return value.toDictionary();
        }
        return {};
    }
    static QString tag(const Movie& movie, const QString& name)
    {
        return ZRTagDictionary::valueForKey(movie->tags(), name.toLower());
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ZRProductSearchServer> server = std::make_unique<ZRProductSearchServer>();
    int beeps = 0;
    int movieCount = 0;
};

TEST_F(ZRAutoTagMenuTest, TheMenuListsEachMatchWithItsTagLines)
{
    open({ movie(QStringLiteral("Harbor Lights")) });
    bool shows = false;
    const auto menu = filledMenu(&shows);
    EXPECT_TRUE(shows);
    EXPECT_EQ(menu->title(), QStringLiteral("Auto-Tag"));
    // Tag lines sorted by name; five cast members show three and an ellipsis, a
    // long review its first 50 characters.
    EXPECT_EQ(titles(*menu),
        (QStringList { "Return to harbor lights & <More>", QString::fromUtf8("Cast · Jon Kirk"),
            QString::fromUtf8("Director · Ida Jones"), QString::fromUtf8("Year · 2004"), "---", "Harbor Lights",
            QString::fromUtf8("Cast · Ana Brand; Ben Cole; Cara Dunn…"), QString::fromUtf8("Director · Gil Hart"),
            QString::fromUtf8("Genre · Drama"),
            QString::fromUtf8("Review · A quiet fishing town waits out the longest winter …"),
            QString::fromUtf8("Year · 1999") }));

    const QList<QAction*> items = menu->actions();
    // The match items apply their match; the searched name is set off in bold
    // wherever its case, and outside text is escaped.
    auto* sequel = qobject_cast<ZRRichTextMenuItem*>(items[0]);
    ASSERT_TRUE(sequel);
    EXPECT_EQ(sequel->html(), QStringLiteral("Return to <b>harbor lights</b> &amp; &lt;More&gt;"));
    EXPECT_TRUE(sequel->isEnabled());
    EXPECT_EQ(actionNameOfItem(sequel), QStringLiteral("infoAutoTag"));
    EXPECT_EQ(representedObject(sequel).toDictionary().stringForKey(ZRAutoTagMatch::TitleKey), sequel->text());
    auto* original = qobject_cast<ZRRichTextMenuItem*>(items[5]);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->html(), QStringLiteral("<b>Harbor Lights</b>"));
    // The tag lines cannot be chosen; their tag names are in italics.
    auto* cast = qobject_cast<ZRRichTextMenuItem*>(items[6]);
    ASSERT_TRUE(cast);
    EXPECT_FALSE(cast->isEnabled());
    EXPECT_TRUE(cast->html().startsWith(QLatin1String("<i>Cast</i>")));
}

TEST_F(ZRAutoTagMenuTest, WithoutAnswerOrForSeveralMoviesTheMenuSaysSo)
{
    open({ movie(QStringLiteral("Throttled")) });
    bool shows = false;
    auto menu = filledMenu(&shows);
    EXPECT_TRUE(shows);
    EXPECT_EQ(titles(*menu), QStringList { "Internet Connection Failed" });
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    controller->infoCancel(nullptr);

    open({ movie(QStringLiteral("One")), movie(QStringLiteral("Two")) });
    menu = filledMenu(&shows);
    EXPECT_TRUE(shows);
    EXPECT_EQ(titles(*menu),
        (QStringList { "You're about to edit several movies at once.", "Movra will automatically choose the best match",
            "for each movie. This step cannot be undone.", "---", "Auto-Properties" }));
    EXPECT_TRUE(menu->actions().last()->isEnabled());
    // Nothing was searched for the several movies.
    EXPECT_EQ(server->titles(), QStringList { "Throttled" });
}

TEST_F(ZRAutoTagMenuTest, ChoosingAMatchFillsThePanelsRowsAndOKWritesThem)
{
    // clash behaviour, then the Director value expected in the row and the movie
    const std::pair<int, const char*> cases[] = { { 0, "Own Director" }, { 1, "Gil Hart" } };
    for (const auto& [clash, director] : cases) {
        appDefaults().setInteger(clash, QStringLiteral("Auto-Tag Clash Behavior"));
        const Movie harbor = movie(QStringLiteral("Harbor Lights"));
        harbor->setValueForTag(QStringLiteral("Own Director"), QStringLiteral("Director"));
        open({ harbor });
        const auto menu = filledMenu();
        QAction* original = itemTitled(*menu, QStringLiteral("Harbor Lights"));
        ASSERT_TRUE(original);
        original->trigger();

        EXPECT_EQ(Row::value(row(QStringLiteral("Director"))), QLatin1String(director)) << clash;
        // The menu shows three of the five; the row gets all of them.
        EXPECT_EQ(Row::value(row(QStringLiteral("Cast"))), kFiveCast);
        EXPECT_EQ(Row::value(row(QStringLiteral("Year"))), QStringLiteral("1999"));
        EXPECT_TRUE(Row::isEnabled(row(QStringLiteral("Cast"))));
        // Nothing reaches the movie before OK.
        EXPECT_EQ(tag(harbor, QStringLiteral("Cast")), QString());
        controller->infoOK(nullptr);
        EXPECT_EQ(tag(harbor, QStringLiteral("Director")), QLatin1String(director)) << clash;
        EXPECT_EQ(tag(harbor, QStringLiteral("Cast")), kFiveCast);
        const QStringList raw = harbor->userSettings().arrayForKey(QStringLiteral("Auto-Tag XML Items")).stringList();
        ASSERT_EQ(raw.size(), 1);
        EXPECT_TRUE(raw.first().contains(QLatin1String("<ASIN>H2</ASIN>")));
    }
}

TEST_F(ZRAutoTagMenuTest, ApplyingAMatchToAMovieDirectly)
{
    const ZRDictionary match { { "Title", "Harbor Lights" },
        { "Tags",
            ZRDictionary { { "Director", ZRArray::fromStringList({ "Gil Hart" }) },
                { "Cast", ZRArray::fromStringList({ "Ana Brand", "Ben Cole" }) } } },
        { "Cover URL", "https://images.example.com/harbor.jpg" }, { "Raw XML Items", ZRArray::fromStringList({ "<Item/>" }) } };
    struct Case {
        int clash;
        bool requireEmptyTags;
        bool applied;
        const char* director;
    };
    const Case cases[] = { { 0, false, true, "Own Director" }, { 1, false, true, "Gil Hart" },
        { 1, true, false, "Own Director" } };
    for (const Case& c : cases) {
        appDefaults().setInteger(c.clash, QStringLiteral("Auto-Tag Clash Behavior"));
        const Movie harbor = movie(QStringLiteral("Harbor Lights"));
        // A tag of its own under another spelling of the name.
        harbor->setValueForTag(QStringLiteral("Own Director"), QStringLiteral("DIRECTOR"));
        EXPECT_EQ(controller->autoTagItem(harbor, match, QStringLiteral(" / "), c.requireEmptyTags), c.applied) << c.clash;
        EXPECT_EQ(tag(harbor, QStringLiteral("Director")), QLatin1String(c.director)) << c.clash;
        EXPECT_EQ(tag(harbor, QStringLiteral("Cast")), c.applied ? QStringLiteral("Ana Brand / Ben Cole") : QString());
        EXPECT_EQ(harbor->coverImageOnlineURLString(),
            c.applied ? QStringLiteral("https://images.example.com/harbor.jpg") : QString());
        if (c.applied) {
            // A missing tag goes in under its lower-case name.
            EXPECT_EQ(harbor->tags().dictionaryForKey(QStringLiteral("cast")).stringForKey(ZRTagEntry::TagKey),
                QStringLiteral("Cast"));
            EXPECT_EQ(harbor->userSettings().arrayForKey(QStringLiteral("Auto-Tag XML Items")).stringList(),
                QStringList { "<Item/>" });
        }
    }

    // Without a match the movie is looked up and gets its first match, joined
    // with "; "; a cover that is no web address is not kept.
    const Movie solaris = movie(QStringLiteral("Solaris"));
    ZRDictionary fileCover = match.deeplyMutableCopy();
    fileCover.setObject(QStringLiteral("file:///etc/passwd"), ZRAutoTagMatch::CoverURLKey);
    EXPECT_TRUE(controller->autoTagItem(solaris, fileCover, QString(), true));
    EXPECT_EQ(solaris->coverImageOnlineURLString(), QString());
    const Movie unknown = movie(QStringLiteral("Nothing Here"));
    EXPECT_FALSE(controller->autoTagItem(unknown, ZRDictionary(), QString(), true));
    EXPECT_EQ(unknown->tags().count(), 0);
    const Movie looked = movie(QStringLiteral("Harbor Lights"));
    EXPECT_TRUE(controller->autoTagItem(looked, ZRDictionary(), QString(), true));
    EXPECT_EQ(tag(looked, QStringLiteral("Director")), QStringLiteral("Ida Jones"));
    EXPECT_EQ(server->titles(), (QStringList { "Nothing Here", "Harbor Lights" }));
}

TEST_F(ZRAutoTagMenuTest, NoMatchesAsksForAnotherNameOnASheet)
{
    // The sheet's interface file missing: logged, a beep, no sheet.
    if (!controller->infoAutoTagNewNamePanel()) {
        ASSERT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("AutoTagName")));
        ZRLogCapture log;
        controller->promptForNewAutoTagNameForName(QStringLiteral("Anything"));
        EXPECT_EQ(log.lines, QStringList { "cannot load <AutoTagName.nib>" });
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(controller->infoAutoTagNewNamePanel(), nullptr);
        ZRRegisterAutoTagInterfaceFile();
        beeps = 0;
    }

    open({ movie(QStringLiteral("Nothing Here")) });
    bool shows = true;
    const auto menu = filledMenu(&shows);
    EXPECT_FALSE(shows);
    EXPECT_TRUE(menu->actions().isEmpty());
    QDialog* sheet = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (sheet = controller->infoAutoTagNewNamePanel()) && sheet->isVisible(); }));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parentWidget(), controller->infoWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(controller->infoAutoTagNewNameField()->text(), QStringLiteral("Nothing Here"));
    EXPECT_EQ(controller->infoAutoTagNewNameExplanationField()->text(),
        QStringLiteral("Could not find any database entry for \"Nothing Here\". If you want to search again using a "
                       "different movie name, please enter that name above."));

    // OK with an empty field does nothing.
    controller->infoAutoTagNewNameField()->clear();
    controller->infoAutoTagNewNameOK(nullptr);
    EXPECT_TRUE(sheet->isVisible());

    // OK searches again with the new name, which the movie adopts when asked to:
    // the button is clicked and its menu opens with the new matches.
    controller->infoAutoTagNewNameField()->setText(QStringLiteral("Harbor Lights"));
    controller->infoAutoTagNewNameAdoptSwitch()->setChecked(true);
    QStringList reopened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            reopened = titles(*open);
            open->close();
        }
    });
    closer.start(20);
    controller->infoAutoTagNewNameOK(nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(controller->infoNameField()->text(), QStringLiteral("Harbor Lights"));
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Adopt New Auto-Tag Name")));
    EXPECT_TRUE(waitUntil([&] { return !reopened.isEmpty(); }));
    EXPECT_EQ(reopened.value(0), QStringLiteral("Return to harbor lights & <More>"));
    EXPECT_EQ(server->titles(), (QStringList { "Nothing Here", "Harbor Lights" }));

    // Cancel closes the sheet and empties its field; the check box comes back as
    // it was left.
    controller->promptForNewAutoTagNameForName(QStringLiteral("Again"));
    EXPECT_TRUE(controller->infoAutoTagNewNameAdoptSwitch()->isChecked());
    controller->infoAutoTagNewNameCancel(nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(controller->infoAutoTagNewNameField()->text(), QString());
}

TEST_F(ZRAutoTagMenuTest, TheCoverOfAChosenMatchFillsOnlyAWellWithoutTheUsersImage)
{
    const auto choose = [this](const QString& title) {
        const auto menu = filledMenu();
        if (QAction* item = itemTitled(*menu, title))
            item->trigger();
    };
    const auto well = [this] { return controller->infoCoverImageWell(); };

    // An empty well gets the cover, marked as the match's.
    open({ movie(QStringLiteral("Harbor Lights")) });
    choose(QStringLiteral("Harbor Lights"));
    EXPECT_TRUE(controller->infoAutoTagCoverURL().path().endsWith(QLatin1String("/cover.png")));
    EXPECT_TRUE(waitUntil([&] { return !well()->image().isNull(); }));
    EXPECT_EQ(well()->tag(), 2);
    EXPECT_TRUE(controller->infoAutoTagCoverURL().isEmpty());
    controller->infoCancel(nullptr);

    // The user's own image stays: the cover is not asked for; put in while the
    // cover loads, it stays too.
    QImage own(8, 8, QImage::Format_RGB32);
    own.fill(Qt::blue);
    open({ movie(QStringLiteral("Harbor Lights")) });
    well()->setImage(own);
    well()->setTag(1);
    choose(QStringLiteral("Harbor Lights"));
    EXPECT_TRUE(controller->infoAutoTagCoverURL().isEmpty());
    controller->infoCancel(nullptr);
    open({ movie(QStringLiteral("Harbor Lights")) });
    choose(QStringLiteral("Harbor Lights"));
    well()->setImage(own);
    well()->setTag(1);
    QTest::qWait(300);
    EXPECT_EQ(well()->image(), own);

    // Another match chosen meanwhile: only its cover fills the well, although
    // the first one's arrives before it.
    controller->infoCancel(nullptr);
    open({ movie(QStringLiteral("Harbor Lights")) });
    choose(QStringLiteral("Harbor Lights"));
    choose(QStringLiteral("Return to harbor lights & <More>"));
    EXPECT_TRUE(waitUntil([&] { return !well()->image().isNull(); }));
    QTest::qWait(200);
    EXPECT_EQ(well()->image().pixelColor(20, 30), QColor(20, 60, 230));
    EXPECT_TRUE(controller->infoAutoTagCoverURL().isEmpty());
}

class ZRAutoTagBatchTest : public ZRAutoTagMenuTest {
protected:
    void SetUp() override
    {
        // Each answer takes a while, so that the test sees each status and can
        // cancel during a lookup.
        server = std::make_unique<ZRProductSearchServer>(0.25);
        ZRAutoTagMenuTest::SetUp();
    }
    // "Auto-Properties" of the menu for several movies.
    void chooseAutoProperties()
    {
        const auto menu = filledMenu();
        QAction* item = itemTitled(*menu, QStringLiteral("Auto-Properties"));
        ASSERT_TRUE(item);
        item->trigger();
    }
};

TEST_F(ZRAutoTagBatchTest, EachMovieGetsItsFirstMatchUnderTheProgressSheet)
{
    const Movie harbor = movie(QStringLiteral("Harbor Lights"));
    const Movie nothing = movie(QStringLiteral("Nothing Here"));
    const Movie solaris = movie(QStringLiteral("Solaris"));
    open({ harbor, nothing, solaris });
    // The main thread waits for each answer, so the watcher sees the sheet each
    // time the batch handles the pending events, before each lookup.
    QList<std::pair<QString, int>> statuses;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!controller->progressPanel() || !controller->progressPanel()->isVisible())
            return;
        const std::pair<QString, int> status { controller->progressText()->text(), controller->progressBar()->value() };
        if (statuses.isEmpty() || statuses.last() != status)
            statuses.append(status);
    });
    watcher.start(0);
    chooseAutoProperties();
    watcher.stop();

    EXPECT_EQ(statuses,
        (QList<std::pair<QString, int>> { { "Processing movie 1 of 3: Harbor Lights", 33 },
            { "Processing movie 2 of 3: Nothing Here", 66 }, { "Processing movie 3 of 3: Solaris", 100 } }));
    EXPECT_FALSE(controller->progressPanel()->isVisible());
    EXPECT_EQ(controller->progressPanel()->parentWidget(), controller->infoWindow());
    EXPECT_EQ(beeps, 0);
    // Written at once, joined with "; ", the movie without match left alone.
    EXPECT_EQ(tag(harbor, QStringLiteral("Director")), QStringLiteral("Ida Jones"));
    EXPECT_EQ(tag(solaris, QStringLiteral("Director")), QStringLiteral("Andrei Tarkov"));
    EXPECT_EQ(nothing->tags().count(), 0);
    // The rows show the movies' tags now.
    EXPECT_FALSE(row(QStringLiteral("Director")).isNil());
}

TEST_F(ZRAutoTagBatchTest, CancelStopsBeforeTheNextLookup)
{
    const QList<Movie> movies { movie(QStringLiteral("Harbor Lights")), movie(QStringLiteral("Solaris")),
        movie(QStringLiteral("Nothing Here")) };
    open(movies);
    // Clicked while the first movie is looked up: the click waits until the
    // batch handles the pending events, before the second lookup.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (controller->progressText()->text().startsWith(QLatin1String("Processing movie 1 of 3"))) {
            watcher.stop();
            QTimer::singleShot(100, [this] { QTest::mouseClick(controller->progressCancelButton(), Qt::LeftButton); });
        }
    });
    watcher.start(0);
    chooseAutoProperties();
    EXPECT_EQ(server->titles(), QStringList { "Harbor Lights" });
    EXPECT_EQ(tag(movies[0], QStringLiteral("Director")), QStringLiteral("Ida Jones"));
    EXPECT_EQ(movies[1]->tags().count(), 0);
    EXPECT_FALSE(controller->progressPanel()->isVisible());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ZRAutoTagBatchTest, TaggingNothingBeeps)
{
    // No matches: every movie is looked up. No connection first: the batch stops.
    const std::pair<QStringList, QStringList> cases[] = {
        { { "Nothing Here", "Nothing There" }, { "Nothing Here", "Nothing There" } },
        { { "Throttled", "Nothing Here" }, { "Throttled" } },
    };
    int expectedBeeps = 0;
    QStringList searched;
    for (const auto& [names, lookedUp] : cases) {
        QList<Movie> movies;
        for (const QString& name : names)
            movies.append(movie(name));
        open(movies);
        chooseAutoProperties();
        searched += lookedUp;
        EXPECT_EQ(server->titles(), searched);
        EXPECT_EQ(beeps, ++expectedBeeps);
        controller->infoCancel(nullptr);
    }
}

TEST_F(ZRAutoTagMenuTest, TheButtonOpensTheMenuAndTheMouseChoosesAMatch)
{
    open({ movie(QStringLiteral("Harbor Lights")) });
    controller->infoWindow()->raise();
    // The menu as the button opens it; a click on a match's line chooses it.
    int shownItems = 0;
    QTimer::singleShot(200, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open)
            return;
        shownItems = int(open->actions().size());
        QAction* original = itemTitled(*open, QStringLiteral("Harbor Lights"));
        if (!original)
            return;
        open->setActiveAction(original); // shown highlighted
        ZRSaveScreenshot(QStringLiteral("auto-tag-menu"));
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(original).center());
        open->close();
    });
    QTest::mouseClick(controller->infoAutoTagButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shownItems > 0; }));
    EXPECT_EQ(shownItems, 11);
    EXPECT_EQ(Row::value(row(QStringLiteral("Cast"))), kFiveCast);

    controller->promptForNewAutoTagNameForName(QStringLiteral("Nothing Here"));
    EXPECT_TRUE(controller->infoAutoTagNewNamePanel()->isVisible());
    ZRSaveScreenshot(QStringLiteral("auto-tag-name-sheet"));
}

} // namespace
