// The metadata export through the controller's command, read back by Python's
// csv module.

#include "app/ZRMainController.h"
#include "foundation/gui/ZRFileDialogExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/tags/ZRTagEntry.h"
#include "platform/gui/ZRBeep.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Rows = QList<QStringList>;

ZRMainController& controller() { return *ZRMainController::defaultController(); }

// The rows as Python's csv.reader reads the file (newline='', as its manual asks).
Rows pythonRows(const QString& path)
{
    // Python does the parsing, so the export is judged by a reader that shares no code with it.
    // The rows travel as JSON because fields may hold line breaks; json.dumps escapes non-ASCII
    // characters, so the encoding of standard output does not matter.
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"),
        QStringLiteral("import csv, json, sys\n"
                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                       "    print(json.dumps(list(csv.reader(f))))"),
        path });
    // A missing interpreter, a Python error or a timeout leaves no usable JSON. The array is then
    // empty and no rows come back, which fails the caller's comparison.
    python.waitForFinished(10000);
    Rows rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields.append(field.toString());
        rows.append(fields);
    }
    return rows;
}

// Plays the user's part: the file dialog is answered from answerPath and beeps are counted. A test
// builds movies, installs them with useLibraryWith, calls exportMovies and then inspects the file,
// the beep count and what the panel was given.
class ZRMetadataCSVTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousLibrary = controller().library();
        // This runner and the beep observer below capture the fixture, so they must not stay
        // installed once it is gone. An empty answerPath plays a cancelled panel; otherwise the
        // panel gets folder and name and counts as accepted without being shown.
        previousRunner = setModalFileDialogRunner([this](QFileDialog& panel) {
            seenTitle = panel.windowTitle();
            seenFilters = panel.nameFilters();
            if (answerPath.isEmpty())
                return int(QDialog::Rejected);
            panel.setDirectory(QFileInfo(answerPath).path());
            panel.selectFile(QFileInfo(answerPath).fileName());
            panel.setOption(QFileDialog::DontConfirmOverwrite, true);
            return int(QDialog::Accepted);
        });
        previousObserver = setBeepObserver([this] { ++beeps; });
        // The comma makes every location need quotes, and the place under the home folder lets the
        // tests see the path shortened to ~.
        moviesFolder = QDir::homePath() + QStringLiteral("/Movies, Mine");
        QDir().mkpath(moviesFolder);
        answerPath = folder.path() + QStringLiteral("/Metadata.csv");
    }
    void TearDown() override
    {
        setModalFileDialogRunner(previousRunner);
        setBeepObserver(previousObserver);
        // The old library goes back before the refresh, so that the refresh works on it and not on
        // the test's movies.
        controller().setLibrary(previousLibrary);
        controller().updateLibraryWhileKeepingSelections();
    }

    // Only the path is given; no movie file is created on disk. A null name keeps the display name
    // the movie starts with, and a rating of 0 is left unset, which the export writes as 0.
    Movie movie(const QString& file, const QString& name, int rating, const QList<std::pair<QString, QString>>& tags)
    {
        Movie movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(moviesFolder + u'/' + file);
        if (!name.isNull())
            movie->setDisplayName(name);
        if (rating > 0)
            movie->setRating(rating);
        ZRDictionary entries = ZRDictionary::create();
        // The key is the lower-case tag while the entry keeps the spelling given, so Genre in one
        // movie and genre in another meet under the key genre.
        for (const auto& [tag, value] : tags)
            entries.setObject(ZRTagEntry::entryWithTag(tag, value), tag.toLower());
        movie->setTags(entries);
        return movie;
    }
    // The movies in a library, so that the refresh takes the tag census.
    void useLibraryWith(const QList<Movie>& movies)
    {
        ZRLibraryContainer storage = ZRLibraryContainer::create(QStringLiteral("Library"));
        storage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
        ZRLibraryContainer section = ZRLibraryContainer::create(QStringLiteral("Movies"));
        section.record().setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        storage.rawChildren().addObject(section.record());
        for (const Movie& movie : movies)
            section.rawChildren().addObject(ZRValue(movie));
        controller().setLibrary(ZRArray { storage.record() });
        controller().updateLibraryWhileKeepingSelections();
    }
    // The command as a menu item sends it, for the movies given.
    void exportMovies(const QList<Movie>& movies)
    {
        ZRArray list = ZRArray::create();
        for (const Movie& movie : movies)
            list.addObject(ZRValue(movie));
        // A local item suffices because the command is called directly and the item outlives the
        // call. Nothing is returned: tests judge the outcome by the beeps and the file.
        QAction item;
        setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
        controller().exportMetadataCSV(&item);
    }

    QTemporaryDir folder;
    QString moviesFolder, answerPath, seenTitle;
    QStringList seenFilters;
    int beeps = 0;
    ZRArray previousLibrary;
    ZRModalFileDialogRunner previousRunner;
    ZRBeepObserver previousObserver;
};

TEST_F(ZRMetadataCSVTest, FieldsReadBackAsWrittenWithOneColumnPerTag)
{
    // The texts bring commas, quotes, three kinds of line break, leading spaces, a formula and
    // non-ASCII letters. An empty Genre and a missing one must both read back as an empty field.
    const QList<Movie> movies {
        movie("a.mov", "Comma, Name", 3, { { "Genre", "Drama, Crime" }, { "Director, Main", "Ann" } }),
        movie("b.mov", "Quote \"Q\"", 0, { { "genre", "Say \"hi\"" }, { "Notes", "Line\nFeed" } }),
        movie("c.mov", "Carriage\r\nReturn", 5, { { "Notes", "Only\rCR" } }),
        movie("d.mov", "   leading spaces", 1, { { "Notes", "=1+1" } }),
        movie("e.mov", "東京", 2, { { "Genre", "" } }),
        movie("f.mov", "Plain", 0, {}),
    };
    useLibraryWith(movies);
    exportMovies(movies);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(seenTitle, QStringLiteral("Export Metadata CSV"));
    EXPECT_EQ(seenFilters, QStringList { QStringLiteral("*.csv") });

    const QString location = QStringLiteral("~/Movies, Mine/");
    // Tag columns in the order of their lower-case names, headed as the first movie spells them.
    const Rows expected {
        { "Name", "Location", "Rating", "Director, Main", "Genre", "Notes" },
        { "Comma, Name", location + "a.mov", "3", "Ann", "Drama, Crime", "" },
        { "Quote \"Q\"", location + "b.mov", "0", "", "Say \"hi\"", "Line\nFeed" },
        { "Carriage\r\nReturn", location + "c.mov", "5", "", "", "Only\rCR" },
        { "   leading spaces", location + "d.mov", "1", "", "", "=1+1" },
        { "東京", location + "e.mov", "2", "", "", "" },
        { "Plain", location + "f.mov", "0", "", "", "" },
    };
    EXPECT_EQ(pythonRows(answerPath), expected);

    // Parsed rows would look the same with a line break at the end of the file or with needless
    // quotes. The raw bytes settle this: a single LF parts the rows, none follows the last, and
    // plain fields such as Name stand without quotes.
    QFile file(answerPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_TRUE(bytes.startsWith("Name,Location,Rating,\"Director, Main\",Genre,Notes\n"));
    EXPECT_TRUE(bytes.endsWith("\nPlain,\"~/Movies, Mine/f.mov\",0,,,"));
}

TEST_F(ZRMetadataCSVTest, ALibraryWithoutTagsGivesThreeColumns)
{
    // With no tags in the library the header stops at Rating. A stray trailing comma would show up
    // as a fourth, empty field.
    const QList<Movie> movies { movie("g.mov", "Untagged", 0, {}) };
    useLibraryWith(movies);
    exportMovies(movies);
    EXPECT_EQ(pythonRows(answerPath),
        (Rows { { "Name", "Location", "Rating" }, { "Untagged", "~/Movies, Mine/g.mov", "0" } }));
}

TEST_F(ZRMetadataCSVTest, FailuresBeepAndLeaveTheOldFile)
{
    const QList<Movie> movies { movie("h.mov", "Kept", 0, {}) };
    useLibraryWith(movies);

    // No movies: a beep, no panel.
    exportMovies({});
    EXPECT_EQ(beeps, 1);
    // The runner records the title before it answers, so an empty one shows that no panel was run.
    EXPECT_EQ(seenTitle, QString());

    // A folder that cannot be written (root may write anywhere): a beep, the file
    // there unchanged.
    int expectedBeeps = 1;
    if (::geteuid() != 0) {
        const QString readOnly = folder.path() + QStringLiteral("/locked");
        ASSERT_TRUE(QDir().mkpath(readOnly));
        answerPath = readOnly + QStringLiteral("/Metadata.csv");
        {
            QFile old(answerPath);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        // Without write permission on the folder no entry can be added or replaced, yet an
        // existing file could still be overwritten in place. The beep expected here therefore also
        // demands that the export does not write straight into the old file.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        exportMovies(movies);
        // Restored before the checks, since a failed ASSERT returns at once and the temporary
        // folder could not delete a file inside a locked one.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The running total grows only when this part runs, so the later checks hold for root as
        // well.
        EXPECT_EQ(beeps, ++expectedBeeps);
        QFile old(answerPath);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    }
    // A name taken by a folder cannot be replaced by the file, not even by root.
    answerPath = folder.path() + QStringLiteral("/Taken.csv");
    ASSERT_TRUE(QDir().mkpath(answerPath));
    exportMovies(movies);
    EXPECT_EQ(beeps, ++expectedBeeps);
    EXPECT_TRUE(QFileInfo(answerPath).isDir());

    // A cancelled panel writes nothing and is no failure.
    answerPath.clear();
    exportMovies(movies);
    EXPECT_EQ(beeps, expectedBeeps);
}

} // namespace
