#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ZRPlatformMovie;

// A movie writer of this machine's FFmpeg: a container format with the encoders it
// may use, known by a stable identifier (stored in settings and request files).
//
// Writing renders the edited movie: the edit list's stretches are decoded one after
// the other, the pictures turned and scaled through libavfilter and drawn with the
// track's clip and matrix exactly as the movie's frames are, then encoded; audio is
// cut to the same stretches sample by sample.
//
// The settings are a record (see docs/export.md): "Video Codec", "Video Bit Rate",
// "Width", "Height", "Audio Codec", "Audio Bit Rate", "Audio Sample Rate",
// "Audio Channels". Missing or unusable values take the exporter's defaults.
class ZRMovieExporter {
public:
    // Keys of the settings record.
    static const QString videoCodecKey;
    static const QString videoBitRateKey;
    static const QString widthKey;
    static const QString heightKey;
    static const QString audioCodecKey;
    static const QString audioBitRateKey;
    static const QString audioSampleRateKey;
    static const QString audioChannelsKey;

    // The exporters whose container format and default encoders this machine's
    // FFmpeg has, in a fixed order; found once per process.
    static const QList<ZRMovieExporter>& availableExporters();
    static std::optional<ZRMovieExporter> exporterWithIdentifier(const QString& identifier);

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    QString formatName() const { return m_formatName; } // the FFmpeg muxer
    QString fileExtension() const { return m_extension; }
    // The usable encoders, the default first; empty when the format takes none of
    // that kind.
    QStringList videoEncoders() const { return m_videoEncoders; }
    QStringList audioEncoders() const { return m_audioEncoders; }

    ZRDictionary defaultSettings() const;
    // A fresh record of the given settings made usable: values of the wrong type,
    // encoders this exporter cannot use and negative numbers take the defaults.
    ZRDictionary validatedSettings(const ZRDictionary& settings) const;

    // Told the fraction of the movie written so far (0 to 1, growing) on the writing
    // thread: after every picture (after every frame of sound for movies without
    // pictures), and 1 once everything is encoded.
    using ProgressHandler = std::function<void(double fractionDone)>;

    // Writes the movie as it shows (edits, rotation, crop, aspect) to the path. The
    // file is written beside the path under a temporary name and moved into place
    // when complete, so a failed export leaves no partial file (and an existing file
    // at the path is replaced only by a complete one).
    bool writeMovie(ZRPlatformMovie& movie, const QString& path, const ZRDictionary& settings,
        QString* error = nullptr, const ProgressHandler& progress = {}) const;

private:
    QString m_identifier;
    QString m_name;
    QString m_formatName;
    QString m_extension;
    QStringList m_videoEncoders;
    QStringList m_audioEncoders;
};
