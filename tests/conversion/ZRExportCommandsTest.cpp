// The save, convert and export commands with their panels and dialogs answered by
// the test: the exporters' list and the format selector, one settings dialog for
// several conversions, refusals before any alert, exports and saves written by
// the real converter (checked with ffprobe), names in a folder, and copying under
// the progress sheet with its Cancel button.

#include "ZRConversionTestFixture.h"

#include "../movie/ZRMovieFixture.h"
#include "acquisition/export/ZRConversionComponentList.h"
#include "acquisition/export/ZRExportPanels.h"
#include "foundation/gui/ZRFileDialogExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"
#include "support/ZRScreenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Settings = ZRMovieUserSettings;

// Menus, panels and stored settings go by the exporter's name, so tests turn the identifier into
// it here. The result is empty when no exporter has the identifier.
QString nameOfExporter(const QString& identifier)
{
    const ZRDictionary components = ZRMovieConversion::availableExportComponents();
    for (const QString& name : components.allKeys()) {
        if (ZRExportComponentInfo::identifier(components.dictionaryForKey(name)) == identifier)
            return name;
    }
    return {};
}

ZRArray listOf(const QList<Movie>& movies)
{
    ZRArray list = ZRArray::create();
    for (const Movie& movie : movies)
        list.addObject(ZRValue(std::static_pointer_cast<ZRObject>(movie)));
    return list;
}

// What a test answers for the user in a file dialog: the exporter to choose in
// the format selector (none: leave it), the file or folder to choose (empty:
// cancel), and what it saw.
struct PanelAnswer {
    // Matched as a prefix, because the selector's entries carry the extension too: "Matroska" is
    // enough for an entry that ends in " (.mkv)".
    QString exporter;
    QString path;
    // The name under which to save a picture of the panel; when empty, the panel is answered
    // without being shown.
    QString screenshot;
    // Read before the answer is applied, so these hold what the command itself put into the panel.
    QString seenTitle, seenName, seenSelected;
    QStringList seenFilters;
    bool seenSelector = false;
    int panels = 0;
};

// Replaces file dialogs, alerts and the settings dialog with runners that answer at once, so a
// command runs through without a user. A test fills in answer, alertAnswer and dialogSettings
// before it calls the command, and afterwards reads the seen fields, the alerts and the counters.
class ZRExportCommandsTest : public ZRConversionTest {
protected:
    void SetUp() override
    {
        ZRConversionTest::SetUp();
        // The format selector and the progress sheet's window come with the main window.
        if (!controller().mainWindow())
            ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller());
        ASSERT_TRUE(controller().exportFormatSelector());
        // The earlier runner is kept so that TearDown can put it back.
        previousPanelRunner = setModalFileDialogRunner([this](QFileDialog& panel) { return answerPanel(panel); });
        controller().setLibraryAlertRunner([this](const QString& message, const QString& text, const QStringList&) {
            // Message and text are joined into one string, so a test can check the start for the
            // message and search the whole for the details.
            alerts.append(message + QLatin1Char('\n') + text);
            return alertAnswer;
        });
        ZRMovieConversion::setSettingsDialogRunner(
            [this](const ZRDictionary&, const ZRDictionary& settings, const ZRPlatformMovie&) {
                // Counted before the answer is looked at, so a cancelled dialog counts too.
                ++settingsDialogs;
                if (!dialogSettings)
                    return std::optional<ZRDictionary>();
                // The test's values are laid over a copy of the settings offered: a key in both
                // takes the test's value, and the other settings stay as they were.
                ZRDictionary edited = settings.copy();
                for (const auto& [key, value] : dialogSettings->entries())
                    edited.setObject(value, key);
                return std::optional<ZRDictionary>(edited);
            });
    }
    void TearDown() override
    {
        // The runners capture this fixture, so they must be taken out before it is destroyed.
        setModalFileDialogRunner(previousPanelRunner);
        controller().setLibraryAlertRunner({});
        ZRMovieConversion::setSettingsDialogRunner({});
        ZRConversionTest::TearDown();
    }

    // Plays the user for one file dialog: it notes what the panel shows, makes the choices in
    // answer, then accepts or rejects. The observations come first because the choices change the
    // same controls.
    int answerPanel(QFileDialog& panel)
    {
        ++answer.panels;
        answer.seenTitle = panel.windowTitle();
        answer.seenSelector = controller().exportFormatSelector()
            && ZRExportPanels::isFormatSelectorInstalled(controller().exportFormatSelector(), panel);
        // The selector is used only when it sits in this very panel; otherwise a choice would
        // alter a control the user couldn't reach from here.
        QComboBox* selector = answer.seenSelector ? controller().exportFormatSelector() : nullptr;
        if (selector) {
            // Taken before the index changes, so it tells which exporter was preselected.
            answer.seenSelected = selector->currentText();
            if (!answer.exporter.isEmpty())
                selector->setCurrentIndex(selector->findText(answer.exporter, Qt::MatchStartsWith));
        }
        // This is the object name of the name field in Qt's own file dialog; if the field isn't
        // found, seenName stays as it was.
        if (auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            answer.seenName = field->text();
        answer.seenFilters = panel.nameFilters();
        if (!answer.screenshot.isEmpty()) {
            panel.resize(760, 480);
            panel.show();
            ZRSaveScreenshot(answer.screenshot);
        }
        if (answer.path.isEmpty()) {
            panel.reject();
            return QDialog::Rejected;
        }
        // A folder panel is pointed at the folder itself, while a save panel needs the path in two
        // parts: "out/short" becomes the directory "out" and the name "short".
        if (ZRExportPanels::isFolderPanel(panel)) {
            panel.setDirectory(answer.path);
        } else {
            panel.setDirectory(QFileInfo(answer.path).path());
            panel.selectFile(QFileInfo(answer.path).fileName());
            // The user agrees to replace a file that is there.
            panel.setOption(QFileDialog::DontConfirmOverwrite, true);
        }
        // The cast is needed because accept() is public in QDialog but protected in QFileDialog;
        // the call is virtual, so QFileDialog's version still runs.
        static_cast<QDialog&>(panel).accept(); // the dialog's own checks run
        return QDialog::Accepted;
    }

    // A movie of a copy of the 4 s clip.
    Movie clipMovie(const QString& name)
    {
        // The copy must come before movieAt(), which would otherwise fill the missing file with a
        // few bytes that are no movie.
        QFile::copy(ZRMovieFixture::clipPath(), path(name));
        return movieAt(name);
    }
    // The item of the Convert menu that converts the movies with the exporter.
    QAction* convertItem(QMenu& menu, const QString& identifier, const QList<Movie>& movies)
    {
        // Fills the menu through the controller, so the item carries what a real Convert item
        // would. The result is null if the exporter isn't offered.
        controller().addConvertMenuItemsToMenu(&menu, listOf(movies));
        for (QAction* item : menu.actions()) {
            if (ZRConversionComponentList::componentName(item) == nameOfExporter(identifier))
                return item;
        }
        return nullptr;
    }
    // Makes the sender a command reads its movies from. The tag picks a variant of the command:
    // the copying test passes 1 to exportMovies, while the other tests leave it at 0.
    static QAction* itemRepresenting(QObject* parent, const ZRValue& represented, int tag = 0)
    {
        auto* item = new QAction(parent);
        setRepresentedObject(item, represented);
        item->setProperty("tag", tag);
        return item;
    }

    ZRModalFileDialogRunner previousPanelRunner;
    PanelAnswer answer;
    QStringList alerts;
    // With 0 the convert command goes ahead; the refusal test sets 1 to cancel.
    int alertAnswer = 0;
    int settingsDialogs = 0;
    // Starts as an empty dictionary, which accepts the dialog with its settings unchanged. Without
    // a value the dialog counts as cancelled.
    std::optional<ZRDictionary> dialogSettings = ZRDictionary::create();
};
} // namespace

TEST_F(ZRExportCommandsTest, ExportersAreListedInTheirThreeGroups)
{
    const auto info = [](const char* identifier) {
        return ZRExportComponentInfo::make(QString(), QString::fromLatin1(identifier));
    };
    // Given out of order on purpose, with one identifier that belongs to no exporter, so the menu
    // has to do the sorting and grouping.
    const ZRDictionary components { { QStringLiteral("WebM (VP9)"), info("webm-vp9") },
        { QStringLiteral("Gone"), info("no-such-exporter") }, { QStringLiteral("iPhone"), info("mp4-h264") },
        { QStringLiteral("AVI (MPEG-4 Part 2)"), info("avi-mpeg4") } };
    QMenu menu;
    ZRArray movies = ZRArray::create();
    movies.addObject(QStringLiteral("a movie"));
    ZRConversionComponentList::addToMenu(&menu, ZRConversionComponentList::entries(components), movies, {});
    QStringList shown;
    for (const QAction* item : menu.actions())
        shown.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    // The player preset comes first, then the file formats by name, then the unknown exporter,
    // which has no extension to show.
    EXPECT_EQ(
        shown, (QStringList { "iPhone (.mp4)", "-", "AVI (MPEG-4 Part 2) (.avi)", "WebM (VP9) (.webm)", "-", "Gone" }));
    const QAction* first = menu.actions().constFirst();
    // The item keeps the bare name, without the " (.mp4)" of its text, because the name is the key
    // into the components.
    EXPECT_EQ(ZRConversionComponentList::componentName(first), QStringLiteral("iPhone"));
    EXPECT_EQ(representedObject(first).toDictionary().arrayForKey(QStringLiteral("Movies")).count(), 1);
    EXPECT_TRUE(menu.actions().constLast()->icon().isNull());

    // The selector preselects the exporter last chosen, else "iPhone", else
    // "MPEG-4", else the first one.
    QComboBox popUp;
    ZRConversionComponentList::fillPopUp(&popUp, ZRConversionComponentList::entries(components));
    // Turns the preferred index back into a name, so the checks don't depend on positions in the
    // list.
    const auto preselected = [&](const QString& lastChosen) {
        return ZRConversionComponentList::componentNameAt(
            &popUp, ZRConversionComponentList::preferredIndex(&popUp, lastChosen));
    };
    EXPECT_EQ(preselected(QStringLiteral("WebM (VP9)")), QStringLiteral("WebM (VP9)"));
    EXPECT_EQ(preselected(QStringLiteral("Uninstalled")), QStringLiteral("iPhone"));
    // With "iPhone" absent, the choice falls to "MPEG-4", although the dictionary names another
    // exporter first.
    const ZRDictionary withoutPlayers { { QStringLiteral("Zeta"), info("wav-pcm") },
        { QStringLiteral("MPEG-4"), info("mp4-h264") } };
    ZRConversionComponentList::fillPopUp(&popUp, ZRConversionComponentList::entries(withoutPlayers));
    EXPECT_EQ(preselected(QStringLiteral("Uninstalled")), QStringLiteral("MPEG-4"));
    ZRConversionComponentList::fillPopUp(&popUp,
        ZRConversionComponentList::entries(ZRDictionary {
            { QStringLiteral("Zeta"), info("wav-pcm") }, { QStringLiteral("Beta"), info("mkv-h264") } }));
    // Neither preferred name is present, so the first entry wins; that is "Beta", though it was
    // given second.
    EXPECT_EQ(preselected(QString()), QStringLiteral("Beta"));
}

TEST_F(ZRExportCommandsTest, ConvertingThreeMoviesAsksForSettingsOnceAndStoresThem)
{
    const QList<Movie> movies { clipMovie(QStringLiteral("one.mov")), clipMovie(QStringLiteral("two.mov")),
        clipMovie(QStringLiteral("three.mov")) };
    // The rate reaches the command only through the settings dialog, so finding it in the runs and
    // in the defaults shows that the dialog's result was used.
    dialogSettings = ZRDictionary { { QStringLiteral("Video Bit Rate"), 500000 } };
    QMenu menu;
    QAction* item = convertItem(menu, QStringLiteral("mp4-h264"), movies);
    ASSERT_TRUE(item);
    controller().convert(item);
    // One alert covers the whole selection and gives the number of movies as a word.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Convert: ") + nameOfExporter(QStringLiteral("mp4-h264"))));
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("three"))) << alerts[0].toStdString();
    EXPECT_EQ(settingsDialogs, 1);
    // The runs are logged by other processes, so the log is complete only once all the orders have
    // ended.
    ASSERT_TRUE(waitUntilAllEnded(movies));
    // Three equal rates after a single dialog show that its answer was applied to each movie.
    EXPECT_EQ(runBitRates(), (QStringList { "500000", "500000", "500000" }));
    EXPECT_EQ(runIDs().size(), 3);
    const ZRDictionary stored = ZRUserDefaults::standardUserDefaults().dictionaryForKey(
        QStringLiteral("Conversion Settings: ") + nameOfExporter(QStringLiteral("mp4-h264")));
    EXPECT_EQ(stored.integerForKey(QStringLiteral("Video Bit Rate")), 500000);
    // The stand-in's output took each file's place.
    EXPECT_EQ(movies[2]->path(), path(QStringLiteral("three.mp4")));
}

TEST_F(ZRExportCommandsTest, ConvertRefusesBeforeAskingWhenOneMovieCannotBeConverted)
{
    const Movie movable = clipMovie(QStringLiteral("movable.mov"));
    const Movie library = clipMovie(QStringLiteral("in another library.mov"));
    // A movie of another media library may be exported, not moved.
    library->userSettings().setObject(ZRDictionary::create(), Settings::ITunes);
    QMenu menu;
    // One movie that can't be moved stops the whole selection: no alert appears and the movable
    // one isn't converted either.
    controller().convert(convertItem(menu, QStringLiteral("mp4-h264"), { movable, library }));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("cannot convert: ")));
    EXPECT_FALSE(movable->isConverting());

    // A cancelled alert converts nothing either; so does an unknown exporter.
    alertAnswer = 1;
    QMenu other;
    controller().convert(convertItem(other, QStringLiteral("mp4-h264"), { movable }));
    // The refused selection raised no alert, so this one comes from the cancelled conversion.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(movable->isConverting());
    // Built by hand so that the item can carry a name that isn't among the exporters.
    QAction* unknown = itemRepresenting(
        &other, ZRConversionComponentList::representedObject(QStringLiteral("Gone"), listOf({ movable })));
    controller().convert(unknown);
    EXPECT_TRUE(logged(QStringLiteral("missing component: Gone")));
}

TEST_F(ZRExportCommandsTest, ExportingOneSelectionWritesItWithTheChosenExporter)
{
    useRealConverter();
    const Movie movie = clipMovie(QStringLiteral("holiday.mov"));
    const std::shared_ptr<ZRMovie> opened = movie->movie();
    ASSERT_TRUE(opened);
    // A selection is a start and a duration, not a start and an end: this one runs from 1 s to 3 s
    // of the 4 s clip, hence the 2.0 s expected from the probe.
    opened->setSelection({ ZRMovieTime::fromSeconds(1, 600), ZRMovieTime::fromSeconds(2, 600) });
    answer.exporter = QStringLiteral("Matroska");
    // Given without an extension, so that the command has to add the exporter's.
    answer.path = path(QStringLiteral("out/short"));
    answer.screenshot = QStringLiteral("export-dialog");
    QDir().mkpath(path(QStringLiteral("out")));
    QObject sender;
    controller().exportSelection(itemRepresenting(&sender, ZRValue(std::static_pointer_cast<ZRObject>(movie))));
    EXPECT_EQ(answer.panels, 1);
    EXPECT_TRUE(answer.seenSelector);
    EXPECT_EQ(answer.seenTitle, QStringLiteral("Export..."));
    EXPECT_EQ(answer.seenName, QStringLiteral("holiday"));
    // The selector went back to its holder and remembers the choice.
    EXPECT_FALSE(controller().exportFormatSelector()->window()->inherits("QFileDialog"));
    EXPECT_EQ(ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Export Format")),
        nameOfExporter(QStringLiteral("mkv-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ movie })) << log->lines.join('\n').toStdString();

    // The typed name took the exporter's extension.
    const ZRMovieFixture::Probe probe = ZRMovieFixture::probe(path(QStringLiteral("out/short.mkv")));
    ASSERT_TRUE(probe.ok);
    EXPECT_TRUE(probe.formatName.contains(QStringLiteral("matroska")));
    EXPECT_NEAR(probe.duration, 2.0, 0.1);
    EXPECT_EQ(probe.width, 320);
    // An export keeps the movie and its file.
    EXPECT_EQ(movie->path(), path(QStringLiteral("holiday.mov")));

    // The next export panel preselects the exporter chosen last.
    answer = {};
    controller().exportMovieRepresentations(listOf({ movie }), false);
    EXPECT_EQ(answer.seenSelected, nameOfExporter(QStringLiteral("mkv-h264")) + QStringLiteral(" (.mkv)"));
    EXPECT_FALSE(movie->isConverting()); // cancelled
}

TEST_F(ZRExportCommandsTest, ExportingSeveralMoviesNamesThemInTheFolder)
{
    // Keeps the conversions from ending, so that each movie still has its conversion record when
    // the export paths are read below.
    hold();
    const QList<Movie> movies { clipMovie(QStringLiteral("a.mov")), clipMovie(QStringLiteral("b.mov")),
        clipMovie(QStringLiteral("c.mov")) };
    // Names made only of white space count as missing, while the middle one holds characters that
    // must be replaced in a file name.
    movies[0]->setDisplayName(QStringLiteral("  "));
    movies[1]->setDisplayName(QStringLiteral("a/b: the ..."));
    movies[2]->setDisplayName(QStringLiteral("\t"));
    QDir().mkpath(path(QStringLiteral("exports")));
    answer.exporter = QStringLiteral("MPEG-4 (H.264)");
    answer.path = path(QStringLiteral("exports"));
    EXPECT_TRUE(controller().exportMovieRepresentations(listOf(movies), false));
    EXPECT_EQ(answer.seenTitle, QStringLiteral("Export..."));
    EXPECT_TRUE(answer.seenSelector);
    // As with converting, one settings dialog serves the whole selection.
    EXPECT_EQ(settingsDialogs, 1);
    QStringList exportPaths;
    for (const Movie& movie : movies)
        exportPaths.append(movie->conversion().stringForKey(QStringLiteral("Export Path")));
    // Only the nameless movies are numbered, so the third movie gets 2. In the given name "/"
    // becomes "|", ":" becomes "_" and the last dot becomes "_", so "a/b: the ..." turns into
    // "a|b_ the .._".
    EXPECT_EQ(exportPaths,
        (QStringList { path(QStringLiteral("exports/Exported Movie 1.mp4")),
            path(QStringLiteral("exports/a|b_ the .._.mp4")), path(QStringLiteral("exports/Exported Movie 2.mp4")) }));
    release();
    ASSERT_TRUE(waitUntilAllEnded(movies));
}

TEST_F(ZRExportCommandsTest, SavingTheSelectionAsAndSavingEditsInPlace)
{
    useRealConverter();
    const Movie movie = clipMovie(QStringLiteral("trip.mp4"));
    const std::shared_ptr<ZRMovie> opened = movie->movie();
    ASSERT_TRUE(opened);
    // Starts at 0 s and lasts 1 s, the length expected of the saved file.
    opened->setSelection({ ZRMovieTime::fromSeconds(0, 600), ZRMovieTime::fromSeconds(1, 600) });
    answer.path = path(QStringLiteral("part"));
    QObject sender;
    controller().saveSelectionAs(itemRepresenting(&sender, ZRValue(std::static_pointer_cast<ZRObject>(movie))));
    // The title tells the size of what is saved; the name is the stand-in's.
    EXPECT_TRUE(answer.seenTitle.startsWith(QStringLiteral("Save File (")));
    EXPECT_EQ(answer.seenName, QStringLiteral("Exported Movie"));
    // Saving offers no choice of exporter; the typed "part" becomes a QuickTime file, part.mov.
    EXPECT_FALSE(answer.seenSelector);
    // This order has to end before the next step, so that the isConverting() check further down
    // can only be about the save in place.
    ASSERT_TRUE(waitUntilAllEnded({ movie })) << log->lines.join('\n').toStdString();
    ZRMovieFixture::Probe probe = ZRMovieFixture::probe(path(QStringLiteral("part.mov")));
    ASSERT_TRUE(probe.ok);
    EXPECT_TRUE(probe.formatName.contains(QStringLiteral("mov")));
    EXPECT_NEAR(probe.duration, 1.0, 0.1);

    // Trimmed and saved in place: the edited movie takes the file's place.
    opened->setSelection({ ZRMovieTime::fromSeconds(1, 600), ZRMovieTime::fromSeconds(2, 600) });
    // Keeps the stretch from 1 s to 3 s, which gives the 2.0 s probed at the end.
    ASSERT_TRUE(movie->trimToTimeRange(opened->selection(), true));
    // This starts the conversion that writes the edited movie, as the check right after it shows.
    movie->didSaveRightAway();
    ASSERT_TRUE(movie->isConverting());
    ASSERT_TRUE(waitUntilAllEnded({ movie })) << log->lines.join('\n').toStdString();
    // The save writes a .mov file, so the movie moves from trip.mp4 to trip.mov and the old file
    // goes to the Trash.
    EXPECT_EQ(movie->path(), path(QStringLiteral("trip.mov")));
    EXPECT_TRUE(QFile::exists(trashedFile(QStringLiteral("trip.mp4"))));
    // The new file already contains the trim, so no step may be left to apply to it again.
    EXPECT_TRUE(movie->editingSteps().isEmpty());
    probe = ZRMovieFixture::probe(path(QStringLiteral("trip.mov")));
    ASSERT_TRUE(probe.ok);
    EXPECT_NEAR(probe.duration, 2.0, 0.1);
}

TEST_F(ZRExportCommandsTest, CopyingSeveralMoviesStopsAtTheSheetsCancelButton)
{
    const QList<Movie> movies { clipMovie(QStringLiteral("one.mov")), clipMovie(QStringLiteral("two.mov")),
        clipMovie(QStringLiteral("three.mov")) };
    // A name that would lead out of the chosen folder if it were used as a path.
    movies[0]->setDisplayName(QStringLiteral("../../escape"));
    movies[1]->setDisplayName(QStringLiteral(" "));
    QDir().mkpath(path(QStringLiteral("copies")));
    answer.path = path(QStringLiteral("copies"));

    // A click made while the second movie is copied waits in the queue; the
    // copying sees it when the sheet has moved on to the third.
    QStringList shown;
    // Hands each event to a function object, so the test can write the filter as a lambda over its
    // own variables.
    struct SheetWatcher : QObject {
        std::function<bool(QObject*, QEvent*)> filter;
        bool eventFilter(QObject* object, QEvent* event) override { return filter(object, event); }
    } watcher;
    watcher.filter = [&](QObject*, QEvent* event) {
        // The sheet's text is read when the sheet is painted, which records only what would be on
        // the screen. Repeated paints of the same text are dropped, so the click below is posted
        // once.
        if (event->type() != QEvent::Paint || !controller().progressText())
            return false;
        const QString text = controller().progressText()->text();
        if (!shown.isEmpty() && shown.constLast() == text)
            return false;
        shown.append(text);
        if (text.startsWith(QStringLiteral("Copying movie 3 of 3"))) {
            QPushButton* cancel = controller().progressCancelButton();
            const QPointF at = QRectF(cancel->rect()).center();
            // A button reports a click only after a press and a release inside it. The events are
            // posted rather than sent, so they are handled when the copying next lets events
            // through, not in the middle of this paint. The release lists no button as held, since
            // by then it is up.
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
                QCoreApplication::postEvent(cancel,
                    new QMouseEvent(type, at, cancel->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        }
        // The paint event is only watched, so it goes on to the panel.
        return false;
    };
    // Showing and hiding the sheet once makes sure the panel is there to take the event filter
    // before the command shows it.
    controller().showProgressSheetWithStatus(QString(), false, controller().mainWindow(), true);
    controller().hideProgressSheetIfVisible();
    controller().progressPanel()->installEventFilter(&watcher);

    QObject sender;
    controller().exportMovies(itemRepresenting(&sender, ZRValue(listOf(movies)), 1));
    controller().progressPanel()->removeEventFilter(&watcher);
    EXPECT_EQ(answer.seenTitle, QStringLiteral("Save to..."));
    EXPECT_FALSE(answer.seenSelector);
    // Only a lower bound, because a text is recorded only if a paint happens while it is set.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Copying movie 1 of 3: ../../escape"));
    QStringList copied = QDir(path(QStringLiteral("copies"))).entryList(QDir::Files);
    copied.sort();
    // The third file is missing because of the cancel. The leading dot and the slashes of the
    // first name were replaced, which keeps it inside the folder. The blank name became number 2,
    // though it is the only one without a name.
    EXPECT_EQ(copied, (QStringList { "Untitled Movie 2.mov", "_.|..|escape.mov" }));
    EXPECT_FALSE(controller().isProgressSheetVisible());
    // The same size as the clip, as expected of a plain copy that went through no converter.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("copies/Untitled Movie 2.mov"))).size(),
        QFileInfo(ZRMovieFixture::clipPath()).size());

    // One movie copied onto its own file: nothing happens, nothing is reported.
    answer = {};
    answer.path = movies[2]->path();
    // Remembered so that any line logged by the copy below would show as a difference.
    const qsizetype lines = log->lines.size();
    controller().exportMovies(itemRepresenting(&sender, ZRValue(listOf({ movies[2] })), 1));
    // A single movie gets a save panel for a file name, where several got one for a folder.
    EXPECT_EQ(answer.seenTitle, QStringLiteral("Save as..."));
    EXPECT_EQ(answer.seenName, QStringLiteral("three"));
    EXPECT_EQ(log->lines.size(), lines);
    // The source is also the target here, so an unchanged size shows that it wasn't emptied or
    // removed on the way.
    EXPECT_EQ(QFileInfo(movies[2]->path()).size(), QFileInfo(ZRMovieFixture::clipPath()).size());
}
