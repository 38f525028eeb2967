/*
 * Shows a dialog for an exporter's video and sound settings and returns the edited dictionary. The
 * constructor looks up the exporter from the component and builds a group for each kind of encoder
 * it offers, filled from a copy of the given settings. After acceptance, settings() writes the
 * fields into another copy, so entries without a field pass through unchanged. install() hands
 * runModal to ZRMovieConversion, which is how the conversion code reaches this dialog.
 */
#include "foundation/gui/ZRExportSettingsDialog.h"

#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "platform/ZRLocalizedString.h"
#include "platform/movie/ZRMovieExporter.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QComboBox* codecChooser(const QStringList& encoders, const QString& current, const QString& name)
{
    auto* chooser = new QComboBox;
    chooser->setObjectName(name);
    for (const QString& encoder : encoders)
        chooser->addItem(encoder, encoder);
    // This entry carries an empty string, which settings() stores as the codec when it is chosen.
    chooser->addItem(ZRLocalizedString("None"), QString());
    // A saved encoder that is not on offer gives -1, which becomes 0 and selects the first entry.
    chooser->setCurrentIndex(qMax(0, chooser->findData(current)));
    return chooser;
}

// A number field in which 0 stands for the automatic choice.
QSpinBox* numberField(qint64 value, int maximum, const char* automaticText, const QString& suffix, const QString& name)
{
    auto* field = new QSpinBox;
    field->setObjectName(name);
    field->setRange(0, maximum);
    // A spin box shows this text in place of its minimum, here 0.
    field->setSpecialValueText(ZRLocalizedString(automaticText));
    field->setSuffix(suffix);
    // Limited while still 64 bits wide, so a huge stored number becomes the maximum instead of
    // wrapping in the conversion to int.
    field->setValue(int(qBound<qint64>(0, value, qint64(maximum))));
    return field;
}

QComboBox* choiceMenu(const QList<std::pair<QString, int>>& choices, qint64 current, const QString& name)
{
    auto* menu = new QComboBox;
    menu->setObjectName(name);
    for (const auto& [title, value] : choices)
        menu->addItem(title, value);
    int index = menu->findData(int(current));
    // A stored value outside the list gets its own entry, so that accepting the dialog unchanged
    // keeps it. A sample rate of 32000, for example, is added as "32000" and selected.
    if (index < 0) {
        menu->addItem(QString::number(current), int(current));
        index = menu->count() - 1;
    }
    menu->setCurrentIndex(index);
    return menu;
}

} // namespace

// Without a matching exporter, neither group is built; the dialog then has just its buttons, and
// accepting it returns the settings as they came. Widgets are made without a parent and become
// owned by the dialog through the layouts they are added to.
ZRExportSettingsDialog::ZRExportSettingsDialog(
    const ZRDictionary& component, const ZRDictionary& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings.isNil() ? ZRDictionary::create() : settings.copy())
{
    const std::optional<ZRMovieExporter> exporter
        = ZRMovieExporter::exporterWithIdentifier(ZRExportComponentInfo::identifier(component));
    setWindowTitle(
        ZRLocalizedString("Export Settings: %1").arg(component.stringForKey(ZRExportComponentInfo::nameKey)));
    auto* layout = new QVBoxLayout(this);

    // The four video fields are created together or not at all, which settings() relies on when it
    // tests only the codec field. The sound group below follows the same rule.
    if (exporter && !exporter->videoEncoders().isEmpty()) {
        auto* box = new QGroupBox(ZRLocalizedString("Video"));
        auto* form = new QFormLayout(box);
        m_videoCodec = codecChooser(exporter->videoEncoders(), m_settings.stringForKey(ZRMovieExporter::videoCodecKey),
            ZRMovieExporter::videoCodecKey);
        // Settings hold bits per second while the field shows kilobits: 1500000 appears as 1500,
        // and settings() multiplies it back. The two factors must stay the same.
        m_videoBitRate = numberField(m_settings.longLongForKey(ZRMovieExporter::videoBitRateKey) / 1000, 1000000,
            "Automatic", ZRLocalizedString(" kbit/s"), ZRMovieExporter::videoBitRateKey);
        m_width = numberField(m_settings.longLongForKey(ZRMovieExporter::widthKey), 16384, "As the movie", QString(),
            ZRMovieExporter::widthKey);
        m_height = numberField(m_settings.longLongForKey(ZRMovieExporter::heightKey), 16384, "As the movie", QString(),
            ZRMovieExporter::heightKey);
        form->addRow(ZRLocalizedString("Encoder:"), m_videoCodec);
        form->addRow(ZRLocalizedString("Bit rate:"), m_videoBitRate);
        form->addRow(ZRLocalizedString("Width:"), m_width);
        form->addRow(ZRLocalizedString("Height:"), m_height);
        layout->addWidget(box);
    }
    if (exporter && !exporter->audioEncoders().isEmpty()) {
        auto* box = new QGroupBox(ZRLocalizedString("Sound"));
        auto* form = new QFormLayout(box);
        m_audioCodec = codecChooser(exporter->audioEncoders(), m_settings.stringForKey(ZRMovieExporter::audioCodecKey),
            ZRMovieExporter::audioCodecKey);
        m_audioBitRate = numberField(m_settings.longLongForKey(ZRMovieExporter::audioBitRateKey) / 1000, 10000,
            "Automatic", ZRLocalizedString(" kbit/s"), ZRMovieExporter::audioBitRateKey);
        // As in the number fields, 0 means no fixed value. The numbers are the item data that
        // settings() reads back, so titles can be translated freely.
        m_audioSampleRate
            = choiceMenu({ { ZRLocalizedString("As the movie"), 0 }, { QStringLiteral("22050 Hz"), 22050 },
                             { QStringLiteral("44100 Hz"), 44100 }, { QStringLiteral("48000 Hz"), 48000 } },
                m_settings.longLongForKey(ZRMovieExporter::audioSampleRateKey), ZRMovieExporter::audioSampleRateKey);
        m_audioChannels = choiceMenu({ { ZRLocalizedString("As the movie"), 0 }, { ZRLocalizedString("Mono"), 1 },
                                         { ZRLocalizedString("Stereo"), 2 } },
            m_settings.longLongForKey(ZRMovieExporter::audioChannelsKey), ZRMovieExporter::audioChannelsKey);
        form->addRow(ZRLocalizedString("Encoder:"), m_audioCodec);
        form->addRow(ZRLocalizedString("Bit rate:"), m_audioBitRate);
        form->addRow(ZRLocalizedString("Sample rate:"), m_audioSampleRate);
        form->addRow(ZRLocalizedString("Channels:"), m_audioChannels);
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Collects the current field values without changing the dialog's own copy, so it can be called
// repeatedly.
ZRDictionary ZRExportSettingsDialog::settings() const
{
    ZRDictionary settings = m_settings.copy();
    // A null field means the exporter offered no video encoders; video entries already in the
    // settings are then left alone.
    if (m_videoCodec) {
        settings.setObject(m_videoCodec->currentData().toString(), ZRMovieExporter::videoCodecKey);
        settings.setObject(qint64(m_videoBitRate->value()) * 1000, ZRMovieExporter::videoBitRateKey);
        settings.setObject(qint64(m_width->value()), ZRMovieExporter::widthKey);
        settings.setObject(qint64(m_height->value()), ZRMovieExporter::heightKey);
    }
    // Tested separately from video, since an exporter may offer encoders for just one of the two.
    if (m_audioCodec) {
        settings.setObject(m_audioCodec->currentData().toString(), ZRMovieExporter::audioCodecKey);
        settings.setObject(qint64(m_audioBitRate->value()) * 1000, ZRMovieExporter::audioBitRateKey);
        settings.setObject(qint64(m_audioSampleRate->currentData().toInt()), ZRMovieExporter::audioSampleRateKey);
        settings.setObject(qint64(m_audioChannels->currentData().toInt()), ZRMovieExporter::audioChannelsKey);
    }
    return settings;
}

// Blocks until the dialog closes. Cancelling gives nullopt, which lets the caller tell it from
// accepting without changes, where a dictionary is returned.
std::optional<ZRDictionary> ZRExportSettingsDialog::runModal(
    const ZRDictionary& component, const ZRDictionary& settings, const ZRPlatformMovie&)
{
    ZRExportSettingsDialog dialog(component, settings, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The values are read while the dialog still exists; it and its fields are destroyed on
    // return.
    return dialog.settings();
}

// Has to run before a conversion asks for settings through the runner. It registers a static
// function, so no dialog object has to stay alive in between.
void ZRExportSettingsDialog::install()
{
    ZRMovieConversion::setSettingsDialogRunner(&ZRExportSettingsDialog::runModal);
}
