/*
 * Keeps one domain's settings in memory in two layers, persistent values over registered ones, and
 * writes the persistent layer to its file. The typed getters go through objectForKey() and the
 * setters through setObject(), which marks the object dirty and lets changed() schedule one
 * delayed synchronize(). m_mutex guards both layers and the two flags; it is not recursive, so it
 * has to be released before changed() or synchronize() is called. A separate table of live
 * objects, under its own mutex, tells a late timer whether its object still exists.
 */
#include "platform/values/ZRUserDefaults.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// How long after a change the file is written: many changes in a row make one write.
constexpr int kSaveDelayMilliseconds = 1000;

QString& standardDomainName()
{
    static QString name = ZRUserDefaults::applicationDomainName();
    return name;
}

// Guards timers that outlive a defaults object.
QHash<const ZRUserDefaults*, std::shared_ptr<int>>& liveObjects()
{
    // First built inside a ZRUserDefaults constructor, so it is complete before the standard
    // defaults are and is destroyed after them; their destructor can still remove its entry at
    // exit.
    static QHash<const ZRUserDefaults*, std::shared_ptr<int>> table;
    return table;
}
QMutex gLiveMutex;

} // namespace

QString ZRUserDefaults::applicationDomainName()
{
    return QStringLiteral("com.orbitfold.Movra");
}

void ZRUserDefaults::setStandardDomainName(const QString& domainName)
{
    standardDomainName() = domainName;
}

ZRUserDefaults& ZRUserDefaults::standardUserDefaults()
{
    // The name is read once, when the first call builds the object; setting another name later
    // does not move these defaults to another file.
    static ZRUserDefaults defaults(standardDomainName());
    return defaults;
}

QString ZRUserDefaults::pathForDomain(const QString& domainName)
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset and an empty variable are treated alike: both fall back to the user's general
    // configuration folder.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QLatin1Char('/') + domainName + QStringLiteral(".plist");
}

ZRUserDefaults::ZRUserDefaults(const QString& domainName)
    : m_domainName(domainName), m_persistent(ZRDictionary::create()), m_registered(ZRDictionary::create())
{
    {
        QMutexLocker lock(&gLiveMutex);
        // The table holds the only lasting shared pointer, so removing the entry makes the weak
        // pointers held by timers expire.
        liveObjects().insert(this, std::make_shared<int>(0));
    }
    load();
}

ZRUserDefaults::~ZRUserDefaults()
{
    // Saves before the entry is removed, so changes still waiting for their timer reach the file.
    synchronize();
    QMutexLocker lock(&gLiveMutex);
    liveObjects().remove(this);
}

// Takes no lock itself: the constructor calls it before the object can be shared, and reload()
// calls it with m_mutex already held.
void ZRUserDefaults::load()
{
    const ZRDictionary values = ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(pathForDomain(m_domainName));
    // A missing or unreadable file leaves an empty dictionary rather than a nil one, so that later
    // setters have something to store into.
    m_persistent = values.isNil() ? ZRDictionary::create() : values;
}

ZRValue ZRUserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ZRValue value = m_persistent.objectForKey(key);
    if (value.isNil())
        value = m_registered.objectForKey(key);
    // Copied while the lock is still held, so no setter can change the container halfway through
    // the copy.
    return value.isContainer() ? value.deepCopy() : value;
}

bool ZRUserDefaults::hasPersistentValueForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // Registered values are left out on purpose of the question: a key with merely a default
    // answers false.
    return m_persistent.containsKey(key);
}

QString ZRUserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

ZRArray ZRUserDefaults::arrayForKey(const QString& key) const
{
    return objectForKey(key).toArray();
}

QStringList ZRUserDefaults::stringArrayForKey(const QString& key) const
{
    return arrayForKey(key).stringList();
}

ZRDictionary ZRUserDefaults::dictionaryForKey(const QString& key) const
{
    return objectForKey(key).toDictionary();
}

QByteArray ZRUserDefaults::dataForKey(const QString& key) const
{
    return objectForKey(key).toData();
}

bool ZRUserDefaults::boolForKey(const QString& key) const
{
    return objectForKey(key).boolValue();
}

int ZRUserDefaults::integerForKey(const QString& key) const
{
    // A stored integer wider than 32 bits is cut, not saturated; longLongForKey() keeps it whole.
    return objectForKey(key).intValue();
}

qint64 ZRUserDefaults::longLongForKey(const QString& key) const
{
    return objectForKey(key).longLongValue();
}

float ZRUserDefaults::floatForKey(const QString& key) const
{
    return objectForKey(key).floatValue();
}

double ZRUserDefaults::doubleForKey(const QString& key) const
{
    return objectForKey(key).doubleValue();
}

ZRValue ZRUserDefaults::unarchivedObjectForKey(const QString& key) const
{
    const ZRValue data = objectForKey(key);
    // A value of another type answers nil without an attempt to decode it.
    return data.isData() ? ZRArchiving::unarchivedValue(data.toData()) : ZRValue();
}

void ZRUserDefaults::setObject(const ZRValue& value, const QString& key)
{
    if (key.isNull())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_persistent.setObject(value.isContainer() ? value.deepCopy() : value, key);
    }
    // Called after the lock's scope has ended, because changed() locks the same mutex.
    changed();
}

void ZRUserDefaults::removeObjectForKey(const QString& key)
{
    // A registered value for the key shows through again after this.
    setObject(ZRValue(), key);
}

void ZRUserDefaults::setBool(bool value, const QString& key)
{
    setObject(value, key);
}

void ZRUserDefaults::setInteger(qint64 value, const QString& key)
{
    setObject(value, key);
}

void ZRUserDefaults::setFloat(float value, const QString& key)
{
    setObject(value, key);
}

void ZRUserDefaults::setDouble(double value, const QString& key)
{
    setObject(value, key);
}

void ZRUserDefaults::setOrRemoveObject(const ZRValue& value, const QString& key)
{
    setObject(value, key);
}

void ZRUserDefaults::tryToSetObject(const ZRValue& value, const QString& key)
{
    // Unlike setOrRemoveObject(), a nil value here leaves the stored one as it is.
    if (!value.isNil() && !key.isNull())
        setObject(value, key);
}

void ZRUserDefaults::archiveObject(const ZRValue& object, const QString& key)
{
    if (object.isNil()) {
        removeObjectForKey(key);
        return;
    }
    // An object that yields no archive leaves the previous value in place; only a nil object
    // removes it.
    const QByteArray data = ZRArchiving::archivedData(object);
    if (!data.isEmpty())
        setObject(data, key);
}

void ZRUserDefaults::registerDefaults(const ZRDictionary& defaults)
{
    QMutexLocker lock(&m_mutex);
    // Merges into what is registered already, a later value replacing an earlier one for the same
    // key. The object is not marked dirty, as this layer is never written.
    for (const auto& [key, value] : defaults.entries())
        m_registered.setObject(value.isContainer() ? value.deepCopy() : value, key);
}

ZRDictionary ZRUserDefaults::registeredDefaults() const
{
    QMutexLocker lock(&m_mutex);
    return ZRValue(m_registered).deepCopy().toDictionary();
}

ZRDictionary ZRUserDefaults::persistentDomainForName(const QString& domainName)
{
    // Reads the file on each call, so changes that a live defaults object has not saved yet are
    // not seen.
    return ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(pathForDomain(domainName));
}

ZRDictionary ZRUserDefaults::persistentValues() const
{
    QMutexLocker lock(&m_mutex);
    return ZRValue(m_persistent).deepCopy().toDictionary();
}

// Copies another application's persistent values once: the marker
// "Imported User Defaults: <domain>" records that the import happened (also when the
// other domain held nothing), and keys this domain already holds are never
// overwritten. Runs before the defaults are registered, so a key that has merely a
// registered value is still taken over.
bool ZRUserDefaults::importUserDefaultsFromDomain(const QString& domainName, const QStringList& keysNeverImported)
{
    const QString marker = QStringLiteral("Imported User Defaults: %1").arg(domainName);
    if (boolForKey(marker))
        return false;
    const ZRDictionary other = persistentDomainForName(domainName);
    bool copied = false;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto& [key, value] : other.entries()) {
            if (m_persistent.containsKey(key) || keysNeverImported.contains(key))
                continue;
            // Stored without a deep copy: the containers come from a file read just above and
            // nobody else holds them.
            m_persistent.setObject(value, key);
            copied = true;
        }
        m_persistent.setBool(true, marker);
    }
    changed();
    return copied;
}

void ZRUserDefaults::changed()
{
    {
        QMutexLocker lock(&m_mutex);
        m_dirty = true;
        // A save already under way picks this change up too: changes at 0, 300 and 900 ms share
        // the timer started by the first.
        if (m_saveScheduled)
            return;
        m_saveScheduled = true;
    }
    scheduleSave();
}

void ZRUserDefaults::scheduleSave()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        // No event loop to save on later: the change is written at exit or on synchronize().
        QMutexLocker lock(&m_mutex);
        // Cleared so that the next change tries again, perhaps with an application by then; left
        // set, it would block scheduling until synchronize() runs.
        m_saveScheduled = false;
        return;
    }
    std::weak_ptr<int> alive;
    {
        QMutexLocker lock(&gLiveMutex);
        alive = liveObjects().value(this);
    }
    // A setter may run on a thread without an event loop, so the timer is started by a call queued
    // to the application's thread.
    QMetaObject::invokeMethod(application, [this, alive, application] {
        QTimer::singleShot(kSaveDelayMilliseconds, application, [this, alive] {
            if (alive.lock())
                synchronize();
        });
    }, Qt::QueuedConnection);
}

bool ZRUserDefaults::synchronize()
{
    ZRDictionary snapshot;
    {
        QMutexLocker lock(&m_mutex);
        // Cleared even when nothing is dirty, so a change made from here on schedules a save of
        // its own.
        m_saveScheduled = false;
        if (!m_dirty)
            return true;
        snapshot = m_persistent.copy();
        // Lowered before the write, which runs without the lock: a change made meanwhile raises it
        // again and is not lost.
        m_dirty = false;
    }
    const QString path = pathForDomain(m_domainName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!ZRPropertyList::writeFile(snapshot, path, ZRPropertyList::Format::Binary)) {
        QMutexLocker lock(&m_mutex);
        // Marks the values unsaved again but starts no timer; the next change, synchronize() or
        // the destructor makes the next attempt.
        m_dirty = true;
        return false;
    }
    return true;
}

void ZRUserDefaults::reload()
{
    QMutexLocker lock(&m_mutex);
    load();
    // Unsaved changes are dropped in favour of the file, and a timer still pending then finds
    // nothing to write. Registered values stay.
    m_dirty = false;
}

void ZRUserDefaults::resetForTesting()
{
    QMutexLocker lock(&m_mutex);
    m_persistent = ZRDictionary::create();
    m_registered = ZRDictionary::create();
    // Keeps a pending timer or the destructor from writing the removed file anew.
    m_dirty = false;
    QFile::remove(pathForDomain(m_domainName));
}
