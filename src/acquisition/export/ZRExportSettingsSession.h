#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

class ZRMovieRepresentationPrototype;
class ZRPlatformMovie;

// The settings of one convert or export command for all of its movies: they start
// from the settings stored for the exporter, the exporter's settings dialog shows
// for the first movie only, and what it gives applies to every later movie and is
// stored for the next command. Converting stores under "Conversion Settings: "
// and the exporter's name, exporting under "Export Settings: "; each reads its own
// key first and the other one next.
class ZRExportSettingsSession {
public:
    enum class Purpose { Converting, Exporting };

    ZRExportSettingsSession(const QString& componentName, const ZRDictionary& component, Purpose purpose);

    static QString conversionSettingsKey(const QString& componentName);
    static QString exportSettingsKey(const QString& componentName);

    enum class Outcome { Settings, NoSettings, Cancelled };
    // The settings for the movie; with Cancelled the command ends, with NoSettings
    // it goes on with the next movie.
    Outcome settingsForMovie(ZRPlatformMovie& movie, ZRDictionary* settings);

    // Asks for the settings of each movie in turn and hands the movie and its
    // settings on; stops when the user cancels the dialog. A movie that does not
    // open is passed over; one without settings is logged ("missing conversion
    // settings for <movie>", an export's "missing export settings ..." also beeps).
    void forEachMovieWithSettings(const ZRArray& movies,
        const std::function<void(ZRMovieRepresentationPrototype& movie, const ZRDictionary& settings)>& body);

    const ZRDictionary& component() const { return m_component; }

private:
    QString m_componentName;
    ZRDictionary m_component;
    Purpose m_purpose;
    ZRDictionary m_current;
    bool m_dialogWasShown = false;
};
