#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QMenu;

// The exporters as the Convert menu and the export format selector list them, in
// three groups: the portable players' exporters ("Apple TV", "iPhone", "iPod",
// "iPad"), every other exporter whose file extension is known (also an empty one),
// and the exporters that cannot be opened, whose extension nobody can tell. A
// separator follows the first group and precedes the third, each when not empty.
// Every item represents {"Component": its name, "Movies": the movies given}.
class ZRConversionComponentList {
public:
    static inline const QString componentKey = QStringLiteral("Component");
    static inline const QString moviesKey = QStringLiteral("Movies");

    struct Entry {
        QString name; // the listed name
        std::optional<QString> extension; // none: the exporter cannot be opened
        int group = 2;
    };
    // The entries of the exporters (listed name -> ZRExportComponentInfo) in their
    // groups; within a group the players in their order, the others by name.
    static QList<Entry> entries(const ZRDictionary& componentsByName);
    // " (.<extension>)" for an exporter that names an extension, else empty.
    static QString titleSuffix(const Entry& entry);
    static ZRDictionary representedObject(const QString& name, const ZRArray& movies);
    // The exporter's name an item represents (empty for none).
    static QString componentName(const QAction* item);

    // Appends the items; choosing one calls the action with it (none: title only).
    static void addToMenu(
        QMenu* menu, const QList<Entry>& entries, const ZRArray& movies, const std::function<void(QAction*)>& action);
    // Fills the pop-up with the items (its old items go), each item's data its
    // represented object.
    static void fillPopUp(QComboBox* popUp, const QList<Entry>& entries);
    // The item to preselect: the exporter last chosen, else "iPhone", else "MPEG-4",
    // else the first; -1 for an empty pop-up.
    static int preferredIndex(const QComboBox* popUp, const QString& lastChosen);
    // The exporter's name of the pop-up's item (empty for a separator or none).
    static QString componentNameAt(const QComboBox* popUp, int index);
};
