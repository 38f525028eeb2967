// The tag browser ("Similar Movies") with the real controller and real movies: the
// movies sharing a component of a tag's value, by tag and by component.

#include "app/ZRAppTestFixture.h"
#include "menubrowsers/ZRMenuLines.h"

#include "app/menus/browsers/ZRTagBrowser.h"
#include "foundation/ZRStringExtensions.h"
#include "library/tags/ZRTagValueIndex.h"

#include <gtest/gtest.h>

namespace {
using Tags = QList<QPair<QString, QString>>;

// Builds a library around one clicked movie, fills its "Similar Movies" submenu through the
// controller and compares the lines. makeLibrary() must come first, since it ends in the refresh
// after which the browser sees the tag values; similarMovies() then builds and opens the menu for
// the movie it returned. The last submenu and its action stay in members, where the tests reach
// what the items carry. After an edit to a tag, the tests refresh and call similarMovies() again.
class ZRTagBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = ZRMainController::defaultController();
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    void TearDown() override
    {
        controller->setLibrary(ZRArray());
        // Refreshes after the library is emptied, so that nothing derived from its movies is left
        // for the next test.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // The movie "Clicked" with its tags, and the other movies with theirs, in one
    // group of the library, refreshed.
    std::shared_ptr<ZRMovieRepresentationOriginal> makeLibrary(
        const Tags& clickedTags, const QList<QPair<QString, Tags>>& others)
    {
        ZRArray children = ZRArray::create();
        auto add = [&](const QString& name, const Tags& tags) {
            auto movie = makeMovie(folder->path(), name);
            for (const auto& [tag, value] : tags)
                movie->setValueForTag(value, tag);
            // Stored as a pointer to the prototype class, the type that the tests ask for again
            // with objectAs() and compare by identity.
            children.addObject(ZRValue(std::static_pointer_cast<ZRMovieRepresentationPrototype>(movie)));
            return movie;
        };
        auto clicked = add(QStringLiteral("Clicked"), clickedTags);
        for (const auto& [name, tags] : others)
            add(name, tags);
        // The levels are storage, section, group and movies; the key set below marks the section.
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { makeGroup(QStringLiteral("All"), children) });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        return clicked;
    }

    // The "Similar Movies" submenu of the movie, opened with everything below it.
    QStringList similarMovies(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
    {
        submenu = std::make_unique<QMenu>();
        similar = std::make_unique<QAction>(QStringLiteral("Similar Movies"));
        similar->setMenu(submenu.get());
        // Gets the action as well as its menu, because with a single tag the description is put on
        // the action itself.
        controller->addTagMatchesMenuItemsForMovieRepresentation(
            ZRValue(std::static_pointer_cast<ZRMovieRepresentationPrototype>(movie)), submenu.get(), similar.get());
        // menuLines() asks just the submenus to fill, not the menu it is given, so this one is
        // opened by hand.
        Q_EMIT submenu->aboutToShow();
        return menuLines(submenu.get());
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QMenu> submenu;
    std::unique_ptr<QAction> similar;
};

const QString dash = spacedDashString();
} // namespace

TEST_F(ZRTagBrowserTest, ListsTheMoviesSharingEachValueComponent)
{
    const QString check = checkMarkString();
    // Matching ignores case and outer blanks: "drama" and " DRAMA " both match "Drama". Zulu is
    // given before Bravo, so the order by name comes from the browser, not from the library.
    // "Horror" gets no submenu, since Delta has it under another tag, and components keep the
    // order of the value, Drama before Comedy. With several tags, those after "Tags" are sorted:
    // given as Year, Tags, Genre, they come out as Tags, Genre, Year.
    const struct {
        const char* label;
        Tags clicked;
        QList<QPair<QString, Tags>> others;
        QStringList lines;
    } cases[] = {
        { "one value: the heading, then the matches by name",
            { { "Genre", "Drama" } },
            { { "Zulu", { { "Genre", "drama" } } }, { "Bravo", { { "Genre", " DRAMA " } } },
                { "Other", { { "Genre", "War" } } } },
            { "Genre" + dash + "Drama (off)", "Bravo", "Zulu" } },
        { "two components: the tag's heading and a submenu per component with matches",
            { { "Genre", "Drama; Comedy; Horror" } },
            { { "Bravo", { { "Genre", "comedy;war" } } }, { "Charlie", { { "Genre", "Drama" } } },
                { "Delta", { { "Mood", "Horror" } } } },
            { "Genre (off)", "Drama >", "  Charlie", "Comedy >", "  Bravo" } },
        { "a movie whose value repeats a component is listed once for each",
            { { "Genre", "Drama" } }, { { "Bravo", { { "Genre", "drama; Drama" } } } },
            { "Genre" + dash + "Drama (off)", "Bravo", "Bravo" } },
        { "no match: one line with the tag's name",
            { { "Genre", "Drama; Comedy" } }, { { "Bravo", { { "Genre", "War" } } } },
            { "Genre" + dash + "No Matches (off)" } },
        { "a boolean tag: its matches under its name alone",
            { { "Seen", check } }, { { "Bravo", { { "Seen", check } } }, { "Charlie", { { "Seen", "" } } } },
            { "Seen (off)", "Bravo" } },
        { "several tags: a submenu per tag, \"Tags\" first; its values without a heading of the tag",
            { { "Year", "1999" }, { "Tags", "Noir" }, { "Genre", "Drama; War" } },
            { { "Bravo", { { "Genre", "war" }, { "Year", "1999" } } }, { "Charlie", { { "Tags", "noir" } } } },
            { "Tags >", "  Noir (off)", "  Charlie", "Genre >", "  War >", "    Bravo", "Year >", "  1999 (off)",
                "  Bravo" } },
        { "several tags, one without matches",
            { { "Genre", "Drama" }, { "Seen", check } }, { { "Bravo", { { "Genre", "War" } } } },
            { "Genre >", "  Drama" + dash + "No Matches (off)", "Seen >", "  No Matches (off)" } },
    };
    for (const auto& c : cases) {
        // Replaces the whole library, so matches from the previous row cannot appear.
        auto clicked = makeLibrary(c.clicked, c.others);
        EXPECT_EQ(similarMovies(clicked), c.lines) << c.label;
    }
}

TEST_F(ZRTagBrowserTest, ItemsPlayTheirMovieAndCarryIt)
{
    // The item is triggered below and opens its movie, so this one needs a real clip; it is
    // written before the library is made.
    ASSERT_TRUE(writeClip(folder->path() + QStringLiteral("/Bravo.mov")));
    auto clicked = makeLibrary({ { "Genre", "Drama" } }, { { "Bravo", { { "Genre", "Drama" } } } });
    similarMovies(clicked);
    // A single tag: the "Similar Movies" item itself carries the description.
    const ZRDictionary description = representedObject(similar.get()).toDictionary();
    EXPECT_EQ(description.stringForKey(QStringLiteral("Header")), QStringLiteral("Genre"));
    // Identity, not equality: the description holds the clicked movie object itself.
    EXPECT_TRUE(description.objectForKey(QStringLiteral("_TagBrowserMenuDelegate_"))
                    .isIdenticalTo(ZRValue(std::static_pointer_cast<ZRMovieRepresentationPrototype>(clicked))));
    QAction* bravo = findItem(submenu.get(), QStringLiteral("Bravo"));
    ASSERT_NE(bravo, nullptr);
    auto item = ZRLibraryItemFromValue(representedObject(bravo));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->displayName(), QStringLiteral("Bravo"));
    EXPECT_FALSE(bravo->icon().isNull());
    bravo->trigger();
    ASSERT_TRUE(ZRLibraryItemFromValue(controller->currentMovieRepresentation()));
    EXPECT_EQ(ZRLibraryItemFromValue(controller->currentMovieRepresentation())->displayName(), QStringLiteral("Bravo"));
    // Closes the movie while its library and the temporary folder with the clip still exist;
    // TearDown() empties the one and the fixture's end deletes the other.
    controller->chooseNoMovie();
}

TEST_F(ZRTagBrowserTest, AnEditEndingInARefreshIsSeenAtTheNextOpening)
{
    auto clicked = makeLibrary({ { "Genre", "Drama" } }, { { "Bravo", { { "Genre", "War" } } } });
    EXPECT_EQ(similarMovies(clicked), QStringList { "Genre" + dash + "No Matches (off)" });
    // makeLibrary() returns just the clicked movie, so Bravo is looked up by name in the
    // controller's list.
    for (const ZRValue& movie : controller->nonProxyFilteredMovieRepresentations()) {
        auto prototype = movie.objectAs<ZRMovieRepresentationPrototype>();
        if (prototype && prototype->displayName() == QLatin1String("Bravo"))
            prototype->setValueForTag(QStringLiteral("Drama"), QStringLiteral("Genre"));
    }
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    // The same clicked movie gets a new menu: one value with a match, so heading and match replace
    // the single "No Matches" line.
    EXPECT_EQ(similarMovies(clicked), (QStringList { "Genre" + dash + "Drama (off)", "Bravo" }));
}
