/*
 * Drives the export settings dialog without a user. One test edits the dialog's widgets directly
 * and reads the settings back; the other installs it as the runner for settings requests and
 * closes it from a timer while the request is blocked in the modal dialog. The timer must
 * therefore be started before the request is made.
 */
#include "foundation/gui/ZRExportSettingsDialog.h"
#include "export/ZRExportTestFixture.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "movie/ZRMovieFixture.h"
#include "platform/movie/ZRMovieExporter.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Once the modal dialog is up, changes it and closes it.
void whenTheDialogShows(const std::function<void(ZRExportSettingsDialog*)>& action)
{
    // Created on the heap because it has to outlive this function, which returns before the dialog
    // exists.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Until a dialog of this type is the active modal widget the cast gives null, and the
        // timer tries again 10 ms later.
        if (auto* dialog = qobject_cast<ZRExportSettingsDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action so that it cannot run twice. The deletion is deferred
            // because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start(10);
}

} // namespace

TEST(ZRExportSettingsDialog, ShowsAndEditsTheExportersSettings)
{
    const ZRDictionary component = ZRListedComponentWithIdentifier("mp4-h264");
    const ZRDictionary defaults = ZRMovieExporter::exporterWithIdentifier("mp4-h264")->defaultSettings();
    ZRExportSettingsDialog dialog(component, defaults);
    // Opening and reading without an edit must not change a value.
    EXPECT_EQ(dialog.settings(), defaults);

    // The widgets carry the settings keys as object names, which is how they are found here.
    auto* codec = dialog.findChild<QComboBox*>("Video Codec");
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->currentData().toString(), "libx264");
    dialog.findChild<QSpinBox*>("Width")->setValue(640);
    // The box counts in thousands: 96 is stored as 96000.
    dialog.findChild<QSpinBox*>("Audio Bit Rate")->setValue(96);
    auto* channels = dialog.findChild<QComboBox*>("Audio Channels");
    // Chosen by the stored value, so neither the labels nor their order matter.
    channels->setCurrentIndex(channels->findData(1));
    const ZRDictionary edited = dialog.settings();
    EXPECT_EQ(edited.longLongForKey("Width"), 640);
    EXPECT_EQ(edited.longLongForKey("Audio Bit Rate"), 96000);
    EXPECT_EQ(edited.longLongForKey("Audio Channels"), 1);
    EXPECT_EQ(edited.stringForKey("Video Codec"), "libx264");

    // An audio exporter has no picture settings.
    ZRExportSettingsDialog audio(ZRListedComponentWithIdentifier("m4a-aac"), {});
    EXPECT_FALSE(audio.findChild<QComboBox*>("Video Codec"));
    EXPECT_TRUE(audio.findChild<QComboBox*>("Audio Codec"));
}

TEST(ZRExportSettingsDialog, RunsForSettingsRequestsOnceInstalled)
{
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(ZRMovieFixture::clipPath()));
    const ZRDictionary component = ZRListedComponentWithIdentifier("mov-h264");
    ZRExportSettingsDialog::install();

    // Both start with the opposite of what is expected, so the checks prove that the request sets
    // them.
    bool shown = false, cancelled = true;
    whenTheDialogShows([](ZRExportSettingsDialog* dialog) {
        dialog->findChild<QSpinBox*>("Height")->setValue(120);
        dialog->accept();
    });
    ZRDictionary settings
        = ZRMovieConversion::exportSettingsForComponent(movie, component, {}, true, &shown, &cancelled);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(settings.longLongForKey("Height"), 120);

    whenTheDialogShows([](ZRExportSettingsDialog* dialog) { dialog->reject(); });
    settings = ZRMovieConversion::exportSettingsForComponent(movie, component, settings, true, &shown, &cancelled);
    // The runner is shared by the whole process, so it is removed for the tests that follow.
    ZRMovieConversion::setSettingsDialogRunner({});
    EXPECT_TRUE(settings.isNil());
    EXPECT_TRUE(shown && cancelled);
}
