/*
 * Turns a dictionary of exporters into grouped, ordered entries and shows them as menu actions or
 * as pop-up items. Both lists take their icons, suffixes and separators from the same helpers, so
 * they look alike. Each item carries a dictionary with the exporter's name under componentKey, and
 * reading an item back goes through that dictionary and not through the title, which may have a
 * suffix. The pop-up's indexes count separators too, so code that walks it has to skip items
 * without a name.
 */
#include "acquisition/export/ZRConversionComponentList.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "foundation/movies/ZRMovieConversion.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace {
const QStringList& playerComponentNames()
{
    // The players are listed in this order, whatever order the dictionary's keys come in.
    static const QStringList names { QStringLiteral("Apple TV"), QStringLiteral("iPhone"), QStringLiteral("iPod"),
        QStringLiteral("iPad") };
    return names;
}

// The icon of the kind of file the exporter writes, in a 16 x 16 square; none for
// exporters whose extension nobody can tell.
QIcon iconOfEntry(const ZRConversionComponentList::Entry& entry)
{
    if (!entry.extension)
        return {};
    const QImage icon = cachedIconFromExtension(*entry.extension);
    if (icon.isNull())
        return {};
    // Keeps the proportions, so a 32 x 16 image becomes 16 x 8 and is not stretched to a square.
    return QIcon(QPixmap::fromImage(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// After the players' group, and before the group of exporters that cannot be
// opened (0: nothing listed yet).
bool needsSeparatorBetween(int previousGroup, int group)
{
    // True for the steps 1 to 2, 1 to 3 and 2 to 3. With no players listed, the first step is from
    // 0, so no separator leads the list.
    return previousGroup != 0 && previousGroup != group && (previousGroup == 1 || group == 3);
}

QString titleOfEntry(const ZRConversionComponentList::Entry& entry)
{
    return entry.name + ZRConversionComponentList::titleSuffix(entry);
}
} // namespace

QList<ZRConversionComponentList::Entry> ZRConversionComponentList::entries(const ZRDictionary& componentsByName)
{
    QStringList others = componentsByName.allKeys();
    // The comparison must stay a strict "less than": std::sort requires that equal names give
    // false both ways.
    std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    QList<Entry> players, known, unknown;
    for (const QString& name : playerComponentNames()) {
        if (componentsByName.containsKey(name)) {
            // A player stays in group 1 even when its extension is unknown; only the other
            // exporters are moved to group 3.
            players.append(
                { name, ZRMovieConversion::extensionForComponent(componentsByName.dictionaryForKey(name)), 1 });
            // Taken out here so that the loop below does not list the player a second time.
            others.removeAll(name);
        }
    }
    for (const QString& name : others) {
        Entry entry { name, ZRMovieConversion::extensionForComponent(componentsByName.dictionaryForKey(name)), 2 };
        if (!entry.extension) {
            entry.group = 3;
            unknown.append(entry);
        } else {
            known.append(entry);
        }
    }
    return players + known + unknown;
}

QString ZRConversionComponentList::titleSuffix(const Entry& entry)
{
    if (!entry.extension || entry.extension->isEmpty())
        return {};
    // "mp4" gives " (.mp4)", with the leading blank, ready to be put after a name.
    return QStringLiteral(" (.%1)").arg(*entry.extension);
}

ZRDictionary ZRConversionComponentList::representedObject(const QString& name, const ZRArray& movies)
{
    ZRDictionary represented = ZRDictionary::create();
    represented.setObject(name, componentKey);
    represented.tryToSetObject(movies, moviesKey);
    return represented;
}

QString ZRConversionComponentList::componentName(const QAction* item)
{
    // The leading :: is needed, since the class's own representedObject hides the free function of
    // that name.
    return ::representedObject(item).toDictionary().stringForKey(componentKey);
}

void ZRConversionComponentList::addToMenu(
    QMenu* menu, const QList<Entry>& entries, const ZRArray& movies, const std::function<void(QAction*)>& action)
{
    if (!menu)
        return;
    int lastGroup = 0;
    for (const Entry& entry : entries) {
        if (needsSeparatorBetween(lastGroup, entry.group))
            menu->addSeparator();
        lastGroup = entry.group;
        QAction* item = menu->addAction(iconOfEntry(entry), entry.name);
        setTitle(item, entry.name, titleSuffix(entry), 14);
        setRepresentedObject(item, representedObject(entry.name, movies));
        // The action is captured by value because the caller's function may be gone when the item
        // is chosen. With the item as context, the connection ends with the item.
        if (action)
            QObject::connect(item, &QAction::triggered, item, [action, item] { action(item); });
    }
}

void ZRConversionComponentList::fillPopUp(QComboBox* popUp, const QList<Entry>& entries)
{
    if (!popUp)
        return;
    popUp->clear();
    int lastGroup = 0;
    for (const Entry& entry : entries) {
        if (needsSeparatorBetween(lastGroup, entry.group))
            popUp->insertSeparator(popUp->count());
        lastGroup = entry.group;
        // The data is wrapped as a ZRValue because componentNameAt asks the variant for exactly
        // that type; another type would read back as an empty name.
        popUp->addItem(iconOfEntry(entry), titleOfEntry(entry),
            QVariant::fromValue(ZRValue(representedObject(entry.name, ZRArray()))));
    }
}

QString ZRConversionComponentList::componentNameAt(const QComboBox* popUp, int index)
{
    if (!popUp || index < 0 || index >= popUp->count())
        return {};
    return popUp->itemData(index).value<ZRValue>().toDictionary().stringForKey(componentKey);
}

int ZRConversionComponentList::preferredIndex(const QComboBox* popUp, const QString& lastChosen)
{
    if (!popUp)
        return -1;
    for (const QString& wanted : { lastChosen, QStringLiteral("iPhone"), QStringLiteral("MPEG-4") }) {
        // An empty wanted name is skipped, as it would otherwise match the first separator, whose
        // name is empty too.
        for (int index = 0; !wanted.isEmpty() && index < popUp->count(); ++index) {
            if (componentNameAt(popUp, index) == wanted)
                return index;
        }
    }
    for (int index = 0; index < popUp->count(); ++index) {
        if (!componentNameAt(popUp, index).isEmpty())
            return index;
    }
    return -1;
}
