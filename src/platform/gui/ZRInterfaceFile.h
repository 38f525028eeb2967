#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Whoever loads an interface file: its outlets are the named objects of the file.
class ZRInterfaceFileOwner {
public:
    virtual ~ZRInterfaceFileOwner();
    // Offered once for every object of a loaded file that has an object name; the
    // owner takes it when it has an outlet of that name and the object is of the
    // outlet's class, and answers whether it took it.
    virtual bool setOutlet(const QString& name, QObject* object) = 0;
};

// The application's interface files ("MainMenu", "MainWindow", "Progress", ...).
// A file is a builder function registered under the file's name: loading the file
// calls the builder, which makes the file's windows, views, menus and actions, lays
// out each view by its frame and autoresizing mask (platform/gui/ZRAutoresizing.h),
// names every outlet by its object name and answers the file's top-level objects.
// The loader then hands every named object (the top-level objects, their children
// and the actions of their widgets) to the owner's setOutlet.
//
// Main thread only.
class ZRInterfaceFile {
public:
    // Answers the top-level objects of the file; the owner is passed so that the
    // builder can aim actions at it.
    using Builder = std::function<QList<QObject*>(ZRInterfaceFileOwner* owner)>;

    // A second builder for a name replaces the first.
    static void registerBuilder(const QString& name, Builder builder);
    // Forgets the file (a test that runs without it); answers whether one was there.
    static bool unregisterBuilder(const QString& name);
    static bool hasBuilder(const QString& name);
    static QStringList registeredNames();

    // Builds the file and connects its outlets to the owner. A name without a
    // builder logs "cannot load <Name.nib>", beeps and answers false. The top-level
    // objects are handed out when asked for.
    static bool loadNibNamed(
        const QString& name, ZRInterfaceFileOwner* owner, QList<QObject*>* topLevelObjects = nullptr);

    // The objects of a loaded file that bear an object name, as the loader offers
    // them to the owner (each once, top-level objects first).
    static QList<QObject*> namedObjects(const QList<QObject*>& topLevelObjects);
};
