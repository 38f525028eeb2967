/*
 * Keeps a process-wide table of builder functions by name and turns a name into live objects.
 * loadNibNamed looks the builder up, runs it, walks the objects it answers through namedObjects
 * and offers each named one to the owner. The walk shares one set of seen objects, so an object
 * reached by several ways is offered once.
 */
#include "platform/gui/ZRInterfaceFile.h"

#include "platform/ZRLog.h"
#include "platform/gui/ZRBeep.h"

#include <QAction>
#include <QHash>
#include <QSet>
#include <QWidget>

namespace {
QHash<QString, ZRInterfaceFile::Builder>& builders()
{
    // Made on first use, so a builder may be registered even while other statics are being
    // initialised.
    static QHash<QString, ZRInterfaceFile::Builder> table;
    return table;
}

void collectNamedBelow(QObject* object, QList<QObject*>& named, QSet<QObject*>& seen);

void collectNamed(QObject* object, QList<QObject*>& named, QSet<QObject*>& seen)
{
    // An action can be both a child and in a widget's action list; the second meeting ends here,
    // which also stops cycles.
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (!object->objectName().isEmpty())
        named.append(object);
    collectNamedBelow(object, named, seen);
}

void collectNamedBelow(QObject* object, QList<QObject*>& named, QSet<QObject*>& seen)
{
    for (QObject* child : object->children())
        collectNamed(child, named, seen);
    // Actions of a menu or a window need not be its children.
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        for (QAction* action : widget->actions())
            collectNamed(action, named, seen);
    }
}
} // namespace

ZRInterfaceFileOwner::~ZRInterfaceFileOwner() = default;

void ZRInterfaceFile::registerBuilder(const QString& name, Builder builder) { builders().insert(name, std::move(builder)); }

bool ZRInterfaceFile::unregisterBuilder(const QString& name) { return builders().remove(name) > 0; }

bool ZRInterfaceFile::hasBuilder(const QString& name) { return builders().contains(name); }

QStringList ZRInterfaceFile::registeredNames()
{
    // The hash has no dependable order, so the names are sorted.
    QStringList names = builders().keys();
    names.sort();
    return names;
}

bool ZRInterfaceFile::loadNibNamed(const QString& name, ZRInterfaceFileOwner* owner, QList<QObject*>* topLevelObjects)
{
    const auto found = builders().constFind(name);
    // A name registered with an empty function fails like an unknown one, as calling it would
    // throw. The caller's topLevelObjects is left untouched on failure.
    if (found == builders().constEnd() || !*found) {
        ZRLog(QStringLiteral("cannot load <%1.nib>").arg(name));
        ZRBeep();
        return false;
    }
    // A copy: the builder may register further files.
    const Builder builder = *found;
    const QList<QObject*> objects = builder(owner);
    if (owner) {
        for (QObject* object : namedObjects(objects))
            owner->setOutlet(object->objectName(), object);
    }
    if (topLevelObjects)
        *topLevelObjects = objects;
    return true;
}

QList<QObject*> ZRInterfaceFile::namedObjects(const QList<QObject*>& topLevelObjects)
{
    QList<QObject*> named;
    QSet<QObject*> seen;
    // Top-level objects first, so that a window is set before its views.
    for (QObject* object : topLevelObjects) {
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (!object->objectName().isEmpty())
            named.append(object);
    }
    // The top-level objects are already in seen, so collectNamed would stop at them; only what
    // lies below is walked. A window "W" with a view "v", listed before a menu "M", gives W, M, v.
    for (QObject* object : topLevelObjects) {
        if (object)
            collectNamedBelow(object, named, seen);
    }
    return named;
}
