#pragma once

#include <QIcon>
#include <QString>

// The labels and images of the preferences toolbar's items, by identifier.
class ZRPreferencesToolbarImages {
public:
    // The localized label; empty for an identifier of no section.
    static QString labelForIdentifier(const QString& identifier);
    // The item's image: icons of the desktop's theme, the application's own images,
    // and for "iLife" the icon of the desktop's photo application, else of its
    // music application, else the generic application icon.
    static QIcon iconForIdentifier(const QString& identifier);
    // The icon name of the first installed desktop entry in one of the categories
    // (in the order given); empty when none is installed.
    static QString iconNameOfApplicationInCategories(const QStringList& categories);
};
