// Index images of a clip made by ffmpeg: the layout, the pictures against
// ffmpeg's own frames, the kept frames, the panel's settings, the progress sheet
// with its Cancel button, the panel's frame and saving.

#include "app/ZRMainController.h"
#include "app/preferences/ZRColorWell.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/movies/ZRIndexImageLayout.h"
#include "library/movies/ZRIndexImageSettings.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/indeximages/ZRIndexImageView.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Settings = ZRIndexImageSettings;

// Blocks for up to two minutes (120000 ms). A nonzero exit code gives a null string, so callers
// that run ffmpeg for its output files ignore the result and check the files instead; the ffprobe
// caller compares the text itself.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

// The mean difference of the colour channels of two images of one size.
double meanDifference(const QImage& a, const QImage& b, const QRect& area)
{
    // Both images go to one pixel format first, so that the result doesn't depend on how each was
    // stored; alpha takes no part. The area must be non-empty and lie inside both images. The
    // result runs from 0 to 255 per channel: one pixel that differs by 30 in red alone gives 30 /
    // 3 = 10.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

// The clip and ffmpeg's frames, made once for the program.
class ZRIndexImageTest : public ::testing::Test {
protected:
    static constexpr int kRate = 10;
    // 62 is 2 x 31, so thirty pictures spread evenly inside the clip fall on whole times: 62 x i /
    // 31 = 2i, from 2 to 60 seconds. At 10 frames a second these are frames 20, 40 and so on to
    // 600.
    static constexpr double kDuration = 62.0;

    static void SetUpTestSuite()
    {
        // The folder has to outlive the single tests, so ownership leaves the smart pointer here
        // and TearDownTestSuite deletes it.
        folder = ZRTestEnvironment::makeTemporaryFolder().release();
        clip = folder->filePath(QStringLiteral("Test Pattern.mp4"));
        // testsrc2 in 16:9, every frame a keyframe of its own tenth of a second.
        runTool(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=320x180:rate=%1:duration=%2").arg(kRate).arg(kDuration), "-c:v",
                "libx264", "-g", "10", "-pix_fmt", "yuv420p", clip });
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        // The tests write their settings to the user defaults, so these are reset before a test
        // reads or changes any.
        ZRTestEnvironment::resetUserDefaults();
        // Stops the test here when ffmpeg made no clip, or when an earlier test moved it and did
        // not put it back.
        ASSERT_TRUE(QFile::exists(clip));
        // A new movie object for each test, so frames kept by one test's object are not at hand in
        // the next.
        movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(clip);
        movie->setUniqueLibraryID(QStringLiteral("M-pattern"));
        movie->setDuration(kDuration);
        controller = ZRMainController::defaultController();
        // The default controller is shared between the tests; the interface files are loaded just
        // once, while it has no main window.
        if (!controller->mainWindow()) {
            ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), controller);
            ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), controller);
        }
    }
    void TearDown() override
    {
        // The panel belongs to the shared controller and would stay open into the next test. The
        // pointer is null as long as no test has loaded the panel.
        if (controller->indexImagePanel())
            controller->indexImagePanel()->close();
    }

    void setSetting(const QString& key, const ZRValue& value)
    {
        // Reads the whole dictionary, changes one key and saves it all back, so several calls in a
        // row add up.
        ZRDictionary settings = Settings::mutableIndexImageSettings(true);
        settings.setObject(value, key);
        Settings::saveIndexImageSettings(settings);
    }
    // Shows the panel for the movie as its menu item does.
    void showIndexImage()
    {
        // The action lives just for this call and carries the movie as its represented object. The
        // call returns after the sheet is built or cancelled, so tests look at the image straight
        // afterwards.
        QAction item;
        setRepresentedObject(&item, ZRValue(std::static_pointer_cast<ZRObject>(movie)));
        controller->showIndexImage(&item);
    }
    ZRIndexImageView* view() { return controller->indexImageWell(); }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString clip;
    std::shared_ptr<ZRMovieRepresentationOriginal> movie;
    ZRMainController* controller = nullptr;
};

QString framePath(const QString& pattern, int index)
{
    // QString::replace changes the string in place, so it works on a copy. The index is padded to
    // three digits as ffmpeg writes it: 3 gives "ffmpeg-003.png".
    QString path = pattern;
    return path.replace(QStringLiteral("%03d"), QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0')));
}
} // namespace

TEST_F(ZRIndexImageTest, TheDefaultsMakeASheetOfThirtyFramesCloseToFFmpegsOwn)
{
    // With false the sheet is made if need be; with true, as in the cancelling test, the movie
    // returns what it has kept and makes nothing.
    const QImage sheet = movie->indexImageInstanceOnly(false, nullptr);
    ASSERT_EQ(sheet.size(), QSize(927, 464)); // 6 x (9 + 4 + 140) + 9 by 5 x (9 + 4 + 78) + 9
    EXPECT_TRUE(movie->indexImageHasSettings(Settings::indexImageSettings()));
    const ZRIndexImageLayout layout = ZRIndexImageLayout::make(Settings::indexImageSettings(), QSizeF(320, 180));
    EXPECT_EQ(layout.columns, 6);
    EXPECT_EQ(layout.rows, 5);

    QStringList picks;
    // Builds the frame numbers 20, 40 ... 600. The tiny addend keeps a product that lands just
    // under a whole number from being floored to the frame before. The comma is escaped because
    // ffmpeg separates filters by commas.
    for (int i = 1; i <= 30; ++i)
        picks << QStringLiteral("eq(n\\,%1)").arg(int(std::floor(kDuration * i / 31 * kRate + 1e-9)));
    const QString pattern = folder->filePath(QStringLiteral("ffmpeg-%03d.png"));
    // The terms are joined with +, so a frame passes when one of them matches. "-vsync 0" keeps
    // ffmpeg from filling the gaps between the chosen frames with duplicates, so the files number
    // 1 to 30 in step with the picks.
    runTool(QStringLiteral("ffmpeg"), { "-v", "error", "-y", "-i", clip, "-vf",
                                          QStringLiteral("select='%1'").arg(picks.join(QLatin1Char('+'))), "-vsync", "0",
                                          pattern });
    for (int i = 0; i < 30; ++i) {
        // The sheet counts its pictures from 0, ffmpeg its files from 1.
        const QImage reference = QImage(framePath(pattern, i + 1));
        ASSERT_FALSE(reference.isNull()) << i;
        const QRect rect = layout.pictureRect(i);
        // The expected picture: ffmpeg's frame scaled, with the frame's time drawn
        // as the sheet draws it.
        QImage expected(rect.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(expected.rect(), reference);
            // The label shows the time in whole seconds: 62 x 1 / 31 = 2 for the first picture, 60
            // for the last.
            const qint64 seconds = qint64(std::floor(kDuration * (i + 1) / 31));
            drawAsBezelTextInRect(painter, ZRDurationStringFromTimeInterval(double(seconds), false, false),
                expected.rect(), std::nullopt, 0.0, 0.0, 8.0, 8.0, false);
        }
        const QImage picture = sheet.copy(rect);
        EXPECT_LT(meanDifference(picture, expected, expected.rect()), 6.0) << "frame " << i + 1;
        // Another frame of the clip is far off: the comparison tells frames apart.
        if (i > 0) {
            // File number i is the picture before this one, two seconds earlier; the first picture
            // has none, hence the check for i > 0. The limit is the same 6.0 as above, so a sheet
            // shifted by one picture could not pass both checks.
            const QImage other = QImage(framePath(pattern, i)).scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_GT(meanDifference(picture, other, QRect(0, 0, rect.width(), rect.height() / 2)), 6.0) << i;
        }
    }
    // The frame behind the first picture: white, with a shadow below it.
    EXPECT_EQ(QColor(sheet.pixel(9, 9)), QColor(Qt::white));
    // The first frame is 78 + 4 = 82 high and starts at row 9, so it ends at row 90. Row 92 lies
    // in the gap before the second row of frames, which starts at 9 + 91 = 100, so what is drawn
    // there is the shadow.
    EXPECT_GT(qAlpha(sheet.pixel(60, 9 + 82 + 1)), 20); // just below the first frame
    EXPECT_EQ(qAlpha(sheet.pixel(3, 3)), 0);            // the sheet's corner is clear
}

TEST_F(ZRIndexImageTest, LayoutsFollowTheSettings)
{
    // Starts from the defaults and changes just the listed keys, without touching the stored
    // settings. The movie size is the clip's 320 x 180.
    const auto layoutOf = [](std::initializer_list<std::pair<const char*, ZRValue>> changes) {
        ZRDictionary settings = Settings::defaultSettings();
        for (const auto& [key, value] : changes)
            settings.setObject(value, QLatin1String(key));
        return ZRIndexImageLayout::make(settings, QSizeF(320, 180));
    };
    // Ten columns are allowed, but four images fill no more than four, in one row.
    const ZRIndexImageLayout four = layoutOf({ { "Maximum Number of Columns", 10 }, { "Number of Images", 4 } });
    EXPECT_EQ(four.columns, 4);
    EXPECT_EQ(four.rows, 1);
    const ZRIndexImageLayout narrow = layoutOf({ { "Single Image Width", 60.0 } });
    EXPECT_FALSE(narrow.drawsTimes);
    // A width below the minimum is raised to 10 instead of being refused.
    EXPECT_EQ(layoutOf({ { "Single Image Width", 5.0 } }).pictureWidth, 10);
    // Zero columns lets the layout choose: the square root of 30 is 5.47, cut to 5.
    EXPECT_EQ(layoutOf({ { "Maximum Number of Columns", 0 } }).columns, 5); // the square root of 30
    // Stored values from elsewhere stay bounded: no sheet of gigabytes.
    const ZRIndexImageLayout huge = layoutOf({ { "Single Image Width", 1e9 }, { "Spacing", -40.0 }, { "Border", 1e6 } });
    EXPECT_EQ(huge.pictureWidth, 1000);
    EXPECT_EQ(huge.spacing, 0);
    EXPECT_EQ(huge.border, 100);
    // Each value is within its limits here, but a thousand pictures of about 562 rows in one
    // column make a sheet over half a million pixels high. The layout is still computed;
    // isBuildable() is what tells callers not to allocate it.
    const ZRIndexImageLayout tall = layoutOf({ { "Number of Images", 1000 }, { "Maximum Number of Columns", 1 },
        { "Single Image Width", 1000.0 } });
    EXPECT_FALSE(tall.isBuildable());

    // Spacing 0: no frames, only the pictures.
    setSetting(Settings::kSpacing, 0.0);
    setSetting(Settings::kNumberOfImages, 4);
    setSetting(Settings::kMaximumColumns, 10);
    const QImage sheet = movie->indexImageInstanceOnly(false, nullptr);
    // Without spacing there is neither a gap nor an outer margin: a cell is 140 + 4 = 144 wide and
    // 78 + 4 = 82 high. The border still takes up room but stays clear.
    ASSERT_EQ(sheet.size(), QSize(4 * 144, 82));
    EXPECT_EQ(qAlpha(sheet.pixel(0, 0)), 0); // where the frame's border would be
    // Column 144 is the first of the second cell, so it belongs to that picture's empty border.
    EXPECT_EQ(qAlpha(sheet.pixel(144, 40)), 0);
    EXPECT_EQ(qAlpha(sheet.pixel(10, 10)), 255);
}

TEST_F(ZRIndexImageTest, ATooLargeSheetIsNotMade)
{
    // The capture has to exist before the sheet is asked for, or the message would be missed.
    ZRLogCapture log;
    setSetting(Settings::kNumberOfImages, 1000);
    setSetting(Settings::kMaximumColumns, 1);
    setSetting(Settings::kSingleImageWidth, 1000.0);
    // The same settings as the unbuildable layout above, now taken through the movie: the failure
    // comes back as a null image and one line in the log.
    EXPECT_TRUE(movie->indexImageInstanceOnly(false, nullptr).isNull());
    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot make index image <%1>").arg(movie->displayName())));
}

TEST_F(ZRIndexImageTest, ThePanelStoresItsSettingsWithinTheirLimits)
{
    showIndexImage();
    ASSERT_NE(view(), nullptr);
    // setText() alone does not emit textEdited, which Qt keeps for typing by the user, so the
    // signal is emitted by hand.
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->textEdited(text);
    };
    type(view()->numberOfFramesField, QStringLiteral("0"));
    EXPECT_EQ(Settings::indexImageSettings().integerForKey(Settings::kNumberOfImages), 1);
    EXPECT_FALSE(view()->hasPendingUpdate()); // a new number of frames waits for the user
    type(view()->numberOfFramesField, QStringLiteral("5000"));
    EXPECT_EQ(Settings::indexImageSettings().integerForKey(Settings::kNumberOfImages), 1000);
    // Fractions are cut, not rounded: 139.7 is stored as 139.
    type(view()->singleImageWidthField, QStringLiteral("139.7"));
    EXPECT_EQ(Settings::indexImageSettings().doubleForKey(Settings::kSingleImageWidth), 139.0);
    EXPECT_TRUE(view()->hasPendingUpdate()); // layout changes rebuild a second later
    type(view()->spacingField, QStringLiteral("-3"));
    EXPECT_EQ(Settings::indexImageSettings().doubleForKey(Settings::kSpacing), 0.0);
    type(view()->borderField, QStringLiteral("400"));
    EXPECT_EQ(Settings::indexImageSettings().doubleForKey(Settings::kBorder), 100.0);
    view()->timeSelector->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated either. The edits above left an update waiting;
    // this change rebuilds at once and clears it.
    emit view()->timeSelector->activated(0);
    EXPECT_EQ(Settings::indexImageSettings().integerForKey(Settings::kShowTime), 0);
    EXPECT_FALSE(view()->hasPendingUpdate()); // rebuilt at once
}

TEST_F(ZRIndexImageTest, AColourChangeRecomposesFromTheKeptFramesAtOnce)
{
    showIndexImage();
    ASSERT_EQ(view()->image().size(), QSize(927, 464));
    EXPECT_FALSE(controller->isProgressSheetVisible());
    // Without its file the movie cannot be decoded again: what follows comes from
    // the kept frames.
    const QString moved = clip + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(clip, moved));
    // A marker: a progress sheet would write its own status over this text.
    controller->progressText()->setText(QStringLiteral("untouched"));
    // Replaces the colour dialog by a function that answers at once, so the click below does not
    // wait for a user. The replacement is static and is taken out again right after the click.
    ZRColorWell::setColorPanel([](QWidget*, const QColor&) { return QColor(200, 30, 40); });
    view()->borderColorWell->click();
    ZRColorWell::setColorPanel({});
    const QImage recolored = view()->image();
    ASSERT_EQ(recolored.size(), QSize(927, 464));
    EXPECT_EQ(QColor(recolored.pixel(9, 9)), QColor(200, 30, 40));
    EXPECT_EQ(controller->progressText()->text(), "untouched"); // no progress sheet
    // A column change too: a second later, from the same frames.
    view()->numberOfColumnsField->setText(QStringLiteral("10"));
    emit view()->numberOfColumnsField->textEdited(QStringLiteral("10"));
    // Ten columns make 10 x 153 + 9 = 1539 pixels in width, and 30 images then need three rows, 3
    // x 91 + 9 = 282. The wait leaves room for the delay of a second.
    EXPECT_TRUE(ZRWaitUntil([this] { return view()->image().width() == 10 * 153 + 9; }, 3000));
    EXPECT_EQ(view()->image().height(), 3 * 91 + 9);
    // The suite shares this clip and SetUp demands it at its old path.
    ASSERT_TRUE(QFile::rename(moved, clip));
}

TEST_F(ZRIndexImageTest, CancellingAtTheThirdFrameClosesThePanel)
{
    controller->showProgressSheetWithStatus(QString(), false, nullptr, true); // loads the sheet
    controller->hideProgressSheetIfVisible();
    QStringList statuses;
    // The status text is set before the bar's value changes, so the text read here belongs to the
    // frame in hand. The click comes from inside the build, while showIndexImage() is still
    // running.
    QObject::connect(controller->progressBar(), &QProgressBar::valueChanged, controller, [this, &statuses] {
        statuses << controller->progressText()->text();
        if (controller->progressText()->text() == QLatin1String("Processing frame 3 of 30"))
            controller->progressCancelButton()->click();
    });
    showIndexImage();
    // The bar outlives this test, while the lambda refers to the local list; left connected, it
    // would write to a list that is gone.
    QObject::disconnect(controller->progressBar(), nullptr, controller, nullptr);
    EXPECT_FALSE(controller->indexImagePanel()->isVisible());
    EXPECT_TRUE(view()->image().isNull());
    EXPECT_FALSE(controller->isProgressSheetVisible());
    EXPECT_TRUE(movie->indexImageInstanceOnly(true, nullptr).isNull()); // nothing was kept
    ASSERT_GE(statuses.size(), 3);
    EXPECT_EQ(statuses.at(0), "Processing frame 1 of 30");
    // The bar stays where the third frame left it: 400 / 31 in whole numbers is 12.
    EXPECT_EQ(controller->progressBar()->value(), (3 * 100 + 100) / 31);
}

TEST_F(ZRIndexImageTest, ThePanelFitsTheSheetIntoTheScreen)
{
    showIndexImage();
    QWidget* panel = controller->indexImagePanel();
    // What the panel needs in height besides the view; a fitted frame is the scaled sheet plus
    // this.
    const int chrome = panel->height() - view()->height();
    const QRect visible = panel->screen()->availableGeometry();
    const QRect fitted = controller->windowFrameForIndexImageSize(QSize(400, 200));
    EXPECT_EQ(fitted.width(), panel->minimumWidth()); // never narrower than its minimum
    EXPECT_EQ(fitted.height(), 200 + chrome);
    const QSize wide(visible.width() * 3, 300);
    const QRect scaled = controller->windowFrameForIndexImageSize(wide);
    EXPECT_EQ(scaled.width(), visible.width());
    // The width is cut to a third, so the height of 300 becomes 100, plus the chrome.
    EXPECT_EQ(scaled.height(), std::max(100, chrome + 100));
    EXPECT_EQ(scaled.left(), visible.left());
    // Too tall: the visible height, the width scaled alike, at least the minimum.
    const int sheetHeight = visible.height() - chrome + 30;
    const QRect tall = controller->windowFrameForIndexImageSize(QSize(visible.width(), sheetHeight));
    EXPECT_EQ(tall.height(), visible.height());
    // The height left for the sheet sets the scale. With a visible area of 1440 x 900 and a chrome
    // of 100, the sheet is 830 high and gets 800, so the width is 1440 x 800 / 830 = 1387, rounded
    // down.
    EXPECT_EQ(tall.width(), std::max(panel->minimumWidth(),
                                int(std::floor(double(visible.height() - chrome) * visible.width() / sheetHeight))));
    // Four screens high, the sheet shrinks to a quarter or less, so its 600 pixels become at most
    // 150 and the minimum width takes over.
    EXPECT_EQ(controller->windowFrameForIndexImageSize(QSize(600, visible.height() * 4)).width(), panel->minimumWidth());
}

TEST_F(ZRIndexImageTest, TheSavedSheetIsAPNGOfTheSheetsSize)
{
    showIndexImage();
    const auto target = ZRTestEnvironment::makeTemporaryFolder();
    QString written;
    // The caller gives the directory and gets back the file name that was chosen, here the clip's
    // name with the new extension.
    ASSERT_TRUE(view()->saveImageAsPNGToDirectory(target->path(), &written));
    EXPECT_EQ(written, "Test Pattern.png");
    const QString probe = runTool(QStringLiteral("ffprobe"), { "-v", "error", "-select_streams", "v:0", "-show_entries",
                                                                   "stream=width,height,codec_name", "-of", "csv=p=0",
                                                                   target->filePath(written) });
    // ffprobe prints the fields in its own order, not the requested one, so the codec comes first.
    EXPECT_EQ(probe.trimmed(), "png,927,464");
}

TEST_F(ZRIndexImageTest, ThePanelShowsTheSheetBelowItsControls)
{
    showIndexImage();
    QWidget* panel = controller->indexImagePanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Index Image: Test Pattern");
    EXPECT_EQ(view()->image().size(), QSize(927, 464));
    // Both rectangles are measured from the parent widget, and y grows downwards, so a larger top
    // means further down.
    EXPECT_GT(view()->geometry().top(), view()->saveButton->geometry().bottom());
    // Under scripts/screenshot the panel is also saved as a picture.
    ZRSaveScreenshot(QStringLiteral("index-image-panel"), 600);
}
