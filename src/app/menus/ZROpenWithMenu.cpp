/*
 * Builds the "Open With" submenu from a finished map of display names to entry paths. The names
 * are sorted and split into a title and a small suffix, and each becomes a plain item with an
 * always-open alternate, or the always-open item alone when a movie is missing. The own player
 * follows after a separator. The application items are all made by addApplicationItem, which
 * connects the controller's action and attaches the record naming the movies.
 */
#include "app/menus/ZROpenWithMenu.h"

#include "app/ZRMainController.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRLocalizedString.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

#include <algorithm>

namespace {
// The suffixes are drawn at this size.
constexpr qreal kSuffixSize = 14;

QIcon iconOfApplication(const QString& entryPath)
{
    const std::optional<ZRDesktopEntry> entry = ZRDesktopEntry::entryWithContentsOfFile(entryPath);
    // An entry that cannot be read or names no icon gets the generic icon. An absolute icon name
    // is loaded as a file, any other is looked up in the theme with the generic icon as fallback.
    if (!entry || entry->iconName().isEmpty())
        return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (QFileInfo(entry->iconName()).isAbsolute())
        return QIcon(entry->iconName());
    return QIcon::fromTheme(entry->iconName(), QIcon::fromTheme(QStringLiteral("application-x-executable")));
}

// A name "Player — ~/Applications" splits into its base and the suffix from the
// dash on; a dash at the very start does not count.
std::pair<QString, QString> splitName(const QString& name)
{
    // The suffix keeps the dash, so base and suffix joined give the full name again. A name
    // without a dash yields -1 and is returned whole.
    const qsizetype dash = name.indexOf(spacedDashString(), 1);
    if (dash < 1)
        return { name, QString() };
    return { name.left(dash), name.mid(dash) };
}

QAction* addApplicationItem(QMenu* menu, ZRMainController& controller, const QString& title, const QString& suffix,
    bool always, const ZRDictionary& record)
{
    // The action name and the member function must be changed together, as both identify the same
    // controller action.
    QAction* item = always
        ? addActionItem(menu, title, &controller, QStringLiteral("alwaysOpenWithApplicationFromMenuItem"),
            &ZRMainController::alwaysOpenWithApplicationFromMenuItem)
        : addActionItem(menu, title, &controller, QStringLiteral("openWithApplicationFromMenuItem"),
            &ZRMainController::openWithApplicationFromMenuItem);
    if (!suffix.isEmpty())
        setTitleSuffix(item, suffix, kSuffixSize);
    setRepresentedObject(item, record);
    return item;
}
} // namespace

QString ZROpenWithMenu::changeDefaultViewerHint()
{
    return ZRLocalizedString("Hold [%1] to Change Default Viewer").arg(optionKeyName());
}

QMenu* ZROpenWithMenu::newOpenWithMenu(ZRMainController& controller, QWidget* parent, const ZRArray& movies,
    const ZRDictionary& applications, const std::optional<QString>& commonPath, bool anyMissing)
{
    auto* menu = newSubmenu(nullptr, ZRLocalizedString("Open With"), QStringLiteral("Open With"));
    // Setting the parent alone would clear the window flags and turn the popup into a child widget
    // embedded in the parent. Passing the flags on keeps it a popup that the parent owns.
    menu->setParent(parent, menu->windowFlags());
    // Without this mark ZRMenuValidation passes over the menu and its items are not checked
    // against the controller's rules.
    setValidatesItems(menu, true);
    QStringList names = applications.allKeys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    for (const QString& name : std::as_const(names)) {
        const QString path = applications.stringForKey(name);
        const ZRDictionary record { { QStringLiteral("Application"), path }, { QStringLiteral("Movies"), movies } };
        const bool isDefault = commonPath && *commonPath == path;
        const QIcon icon = iconOfApplication(path);
        const auto [base, splitSuffix] = splitName(name);
        if (!anyMissing) {
            // The plain item tells the default by its text, the always-open one by its state. A
            // default "Player — ~/Applications" gets the title "Player" and the suffix " —
            // ~/Applications (Default)".
            const QString suffix = splitSuffix + (isDefault ? ZRLocalizedString(" (Default)") : QString());
            addApplicationItem(menu, controller, base, suffix, false, record)->setIcon(icon);
            QAction* always = addApplicationItem(menu, controller, base, splitSuffix, true, record);
            always->setIcon(icon);
            setStateOfItem(always, isDefault);
            setAlternateOfItem(always, ZRAlternateModifiers::Option);
        } else {
            // There is no plain item to stand in for here, so this one is shown without a
            // modifier.
            QAction* always = addApplicationItem(menu, controller, base, splitSuffix, true, record);
            always->setIcon(icon);
            setStateOfItem(always, isDefault);
        }
    }
    addSeparator(menu);
    const ZRDictionary ownRecord { { QStringLiteral("Movies"), movies } };
    // An empty common path and a missing one differ: the first marks the own player as default,
    // the second leaves every item unmarked.
    const bool ownIsDefault = commonPath && commonPath->isEmpty();
    if (!anyMissing)
        addNonActionItemWithSmallTitle(menu, changeDefaultViewerHint());
    QAction* own = addApplicationItem(menu, controller, QStringLiteral("Movra"), QString(), true, ownRecord);
    own->setIcon(QApplication::windowIcon());
    setStateOfItem(own, ownIsDefault);
    if (!anyMissing)
        setAlternateOfItem(own, ZRAlternateModifiers::Option);
    return menu;
}
