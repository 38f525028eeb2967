#include "platform/ZRDesktopAppearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
// A portal that is installed but not running is started on the first call; the
// answer is worth waiting for only briefly, since it only picks a look.
constexpr int kReadTimeoutMilliseconds = 500;

// "Read" answers the value wrapped in one variant more than "ReadOne" does; both
// layers are taken off.
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

ZRDesktopAppearance::ColorScheme colorSchemeFromValue(const QVariant& value)
{
    bool ok = false;
    const uint number = unwrapped(value).toUInt(&ok);
    if (!ok || number > 2)
        return ZRDesktopAppearance::ColorScheme::NoPreference;
    return ZRDesktopAppearance::ColorScheme(number);
}
} // namespace

ZRDesktopAppearance& ZRDesktopAppearance::sharedAppearance()
{
    static ZRDesktopAppearance* appearance = new ZRDesktopAppearance; // kept for the process
    return *appearance;
}

ZRDesktopAppearance::ZRDesktopAppearance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The bus matches the slot's argument types by their registered types.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(settingChanged(QString,QString,QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    read << kAppearanceNamespace << kColorSchemeKey;
    const QDBusMessage reply = bus.call(read, QDBus::Block, kReadTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_colorScheme = colorSchemeFromValue(reply.arguments().constFirst());
}

void ZRDesktopAppearance::settingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value)
{
    if (settingsNamespace == kAppearanceNamespace && key == kColorSchemeKey)
        m_colorScheme = colorSchemeFromValue(value.variant());
}
