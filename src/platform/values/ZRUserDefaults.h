#pragma once

#include "platform/values/ZRValue.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// The settings of one application domain, kept as a binary property list in
// $XDG_CONFIG_HOME/<domain>.plist, in front of a registration domain that lives in
// memory only. Reads answer the persistent value, else the registered one, with
// the conversion rules of the records. Changes are saved soon after they happen
// (on the event loop, when one runs) and at exit; synchronize() saves at once.
//
// Values go in and come out as copies, so a record read from the defaults and
// changed afterwards does not change the defaults behind their back.
class ZRUserDefaults {
public:
    // The application's domain, "com.orbitfold.Movra".
    static QString applicationDomainName();
    // The domain of standardUserDefaults(); the helper tools name their own before
    // first use.
    static void setStandardDomainName(const QString& domainName);
    static ZRUserDefaults& standardUserDefaults();
    // The file of a domain's persistent values.
    static QString pathForDomain(const QString& domainName);

    explicit ZRUserDefaults(const QString& domainName);
    ~ZRUserDefaults();
    ZRUserDefaults(const ZRUserDefaults&) = delete;
    ZRUserDefaults& operator=(const ZRUserDefaults&) = delete;

    QString domainName() const { return m_domainName; }

    // Reads.
    ZRValue objectForKey(const QString& key) const;
    bool hasPersistentValueForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    ZRArray arrayForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const;
    ZRDictionary dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    int integerForKey(const QString& key) const;
    qint64 longLongForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    ZRValue unarchivedObjectForKey(const QString& key) const;

    // Writes.
    void setObject(const ZRValue& value, const QString& key); // nil removes
    void removeObjectForKey(const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setFloat(float value, const QString& key);
    void setDouble(double value, const QString& key);
    void setOrRemoveObject(const ZRValue& value, const QString& key);
    void tryToSetObject(const ZRValue& value, const QString& key);
    void archiveObject(const ZRValue& object, const QString& key);

    // Default values answered while no persistent value is set; kept in memory.
    void registerDefaults(const ZRDictionary& defaults);
    ZRDictionary registeredDefaults() const;

    // Another application's persistent values, read-only (a copy; nil when absent).
    static ZRDictionary persistentDomainForName(const QString& domainName);
    // A copy of every persistent value of this domain.
    ZRDictionary persistentValues() const;

    // Copies another application's values once (see the source for the rule); the
    // keys listed are never copied.
    bool importUserDefaultsFromDomain(const QString& domainName, const QStringList& keysNeverImported = {});

    // Writes pending changes now; false when the file cannot be written.
    bool synchronize();
    // Forgets every value and reads the file again (tests, and tools that start up).
    void reload();
    // Forgets persistent and registered values and removes the file (tests).
    void resetForTesting();

private:
    void load();
    void changed();
    void scheduleSave();

    const QString m_domainName;
    mutable QMutex m_mutex;
    ZRDictionary m_persistent;
    ZRDictionary m_registered;
    bool m_dirty = false;
    bool m_saveScheduled = false;
};
