#pragma once

#include "platform/values/ZRValue.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QSpinBox;
class ZRPlatformMovie;

// The settings dialog of the movie exporters: encoders, picture size and bit rates
// of an exporter's settings record. The export code shows it through the runner
// that install() sets, modally on the main thread.
class ZRExportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // component: a ZRExportComponentInfo record; settings: usable settings of its
    // exporter (as ZRMovieConversion hands them over).
    ZRExportSettingsDialog(const ZRDictionary& component, const ZRDictionary& settings, QWidget* parent = nullptr);

    // The settings as the controls show them: a new record.
    ZRDictionary settings() const;

    // Runs the dialog modally; nothing when the user cancels.
    static std::optional<ZRDictionary> runModal(
        const ZRDictionary& component, const ZRDictionary& settings, const ZRPlatformMovie& movie);
    // Makes the exporters' settings requests show this dialog.
    static void install();

private:
    ZRDictionary m_settings;
    QComboBox* m_videoCodec = nullptr;
    QSpinBox* m_videoBitRate = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QComboBox* m_audioCodec = nullptr;
    QSpinBox* m_audioBitRate = nullptr;
    QComboBox* m_audioSampleRate = nullptr;
    QComboBox* m_audioChannels = nullptr;
};
