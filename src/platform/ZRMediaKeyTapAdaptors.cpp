/*
 * Answers the desktop's questions from the tap's state and turns its calls into the tap's keys,
 * which the tap reports only while enabled.
 */
#include "platform/ZRMediaKeyTapAdaptors.h"

#include "platform/ZRMediaKeyTap.h"

ZRMediaKeyTapRootAdaptor::ZRMediaKeyTapRootAdaptor(ZRMediaKeyTap* tap)
    : QDBusAbstractAdaptor(tap)
{
}

ZRMediaKeyTapPlayerAdaptor::ZRMediaKeyTapPlayerAdaptor(ZRMediaKeyTap* tap)
    : QDBusAbstractAdaptor(tap)
    , m_tap(tap)
{
}

QString ZRMediaKeyTapPlayerAdaptor::playbackStatus() const
{
    // There is no stopped state: a tap that is not playing answers "Paused".
    return m_tap->isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap ZRMediaKeyTapPlayerAdaptor::metadata() const
{
    QVariantMap values;
    // Empty values are left out, so a tap without title and address gives an empty map.
    if (!m_tap->title().isEmpty())
        values.insert(QStringLiteral("xesam:title"), m_tap->title());
    if (!m_tap->url().isEmpty())
        values.insert(QStringLiteral("xesam:url"), m_tap->url().toString());
    return values;
}

void ZRMediaKeyTapPlayerAdaptor::PlayPause() { m_tap->handleMediaKey(ZRMediaKeyTap::ZRPlayKey, false); }

void ZRMediaKeyTapPlayerAdaptor::Play()
{
    // The play key toggles, so passing it on while already playing would pause instead.
    if (!m_tap->isPlaying())
        m_tap->handleMediaKey(ZRMediaKeyTap::ZRPlayKey, false);
}

void ZRMediaKeyTapPlayerAdaptor::Pause()
{
    // The reverse of Play: a paused player ignores the call, since the key would start it.
    if (m_tap->isPlaying())
        m_tap->handleMediaKey(ZRMediaKeyTap::ZRPlayKey, false);
}

// A bus call does not tell whether a key is held, so it counts as a first press.
void ZRMediaKeyTapPlayerAdaptor::Next() { m_tap->handleMediaKey(ZRMediaKeyTap::ZRFastForwardKey, false); }

void ZRMediaKeyTapPlayerAdaptor::Previous() { m_tap->handleMediaKey(ZRMediaKeyTap::ZRRewindKey, false); }
