#pragma once

#include <QDBusVariant>
#include <QObject>

// The desktop's light or dark preference, as the XDG desktop portal publishes it
// (settings namespace "org.freedesktop.appearance", key "color-scheme": 0 no
// preference, 1 dark, 2 light). The value is read once when the object is made and
// then kept current from the portal's SettingChanged signal, so asking costs
// nothing while drawing. Without a session bus or a portal the answer is "no
// preference" and nothing else happens.
class ZRDesktopAppearance : public QObject {
    Q_OBJECT
public:
    enum class ColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

    // The application's instance, made on first use. Main thread only.
    static ZRDesktopAppearance& sharedAppearance();

    ZRDesktopAppearance();

    ColorScheme colorScheme() const { return m_colorScheme; }
    bool prefersDark() const { return colorScheme() == ColorScheme::PreferDark; }

public slots:
    // The portal's SettingChanged signal (a slot of its own: the bus connects only
    // to public slots).
    void settingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);

private:
    ColorScheme m_colorScheme = ColorScheme::NoPreference;
};
