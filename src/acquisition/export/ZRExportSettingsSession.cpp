/*
 * Carries one set of exporter settings through all movies of a command. The constructor loads
 * stored settings into m_current, settingsForMovie offers them to the exporter and keeps what it
 * answers, and forEachMovieWithSettings drives this for a list. The state moves forward from movie
 * to movie, so one session must serve a whole command and not be reused for the next.
 */
#include "acquisition/export/ZRExportSettingsSession.h"

#include "foundation/movies/ZRMovieConversion.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QApplication>

ZRExportSettingsSession::ZRExportSettingsSession(
    const QString& componentName, const ZRDictionary& component, Purpose purpose)
    : m_componentName(componentName)
    , m_component(component)
    , m_purpose(purpose)
{
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const QString own
        = purpose == Purpose::Converting ? conversionSettingsKey(componentName) : exportSettingsKey(componentName);
    const QString other
        = purpose == Purpose::Converting ? exportSettingsKey(componentName) : conversionSettingsKey(componentName);
    // For "iPhone" and Converting this reads "Conversion Settings: iPhone", then "Export Settings:
    // iPhone". If neither is stored, m_current stays nil and the exporter is asked without a
    // starting point.
    m_current = defaults.dictionaryForKey(own);
    if (m_current.isNil())
        m_current = defaults.dictionaryForKey(other);
}

QString ZRExportSettingsSession::conversionSettingsKey(const QString& componentName)
{
    return QStringLiteral("Conversion Settings: ") + componentName;
}

QString ZRExportSettingsSession::exportSettingsKey(const QString& componentName)
{
    return QStringLiteral("Export Settings: ") + componentName;
}

ZRExportSettingsSession::Outcome ZRExportSettingsSession::settingsForMovie(
    ZRPlatformMovie& movie, ZRDictionary* settings)
{
    bool shown = false;
    bool cancelled = false;
    const ZRDictionary answered = ZRMovieConversion::exportSettingsForComponent(
        movie, m_component, m_current, !m_dialogWasShown, &shown, &cancelled);
    // Checked before the answer, so a cancel ends the command whatever came back with it. Both
    // early returns leave m_current and the dialog flag as they were.
    if (cancelled)
        return Outcome::Cancelled;
    if (answered.isNil())
        return Outcome::NoSettings;
    // Settings are stored only after a dialog, and under this purpose's own key, even if they were
    // first read from the other one.
    if (shown) {
        m_dialogWasShown = true;
        ZRUserDefaults::standardUserDefaults().setObject(answered,
            m_purpose == Purpose::Converting ? conversionSettingsKey(m_componentName)
                                             : exportSettingsKey(m_componentName));
    }
    // Kept for the next movie also when no dialog was shown.
    m_current = answered;
    if (settings)
        *settings = answered;
    return Outcome::Settings;
}

void ZRExportSettingsSession::forEachMovieWithSettings(const ZRArray& movies,
    const std::function<void(ZRMovieRepresentationPrototype& movie, const ZRDictionary& settings)>& body)
{
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        const std::shared_ptr<ZRMovie> opened = movie ? movie->movie() : nullptr;
        if (!opened)
            continue;
        ZRDictionary settings;
        const Outcome outcome = settingsForMovie(*opened, &settings);
        // Movies already handed to the body keep what it did for them; only this one and the later
        // ones are left out.
        if (outcome == Outcome::Cancelled)
            return;
        if (outcome == Outcome::NoSettings) {
            if (m_purpose == Purpose::Converting) {
                ZRLog(QStringLiteral("missing conversion settings for %1").arg(movie->description()));
            } else {
                ZRLog(QStringLiteral("missing export settings for %1").arg(movie->description()));
                QApplication::beep();
            }
            continue;
        }
        body(*movie, settings);
    }
}
