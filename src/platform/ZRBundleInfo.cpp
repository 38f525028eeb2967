/*
 * Serves the application's Info values from one dictionary kept for the process, and lets a user
 * default override a value in settingForKey. Reads and replacements both reach the dictionary
 * through infoDictionary with infoMutex held, which also covers its first loading.
 */
#include "platform/ZRBundleInfo.h"

#include "platform/ZRResources.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex& infoMutex()
{
    static QMutex mutex;
    return mutex;
}

// Made on first use under the mutex; the caller holds it.
ZRDictionary& infoDictionary()
{
    static ZRDictionary info = [] {
        // When the file yields no dictionary, an empty one is used, so the version is still set
        // and other keys are simply absent.
        ZRDictionary read = ZRPropertyList::readFile(ZRPathForResource(QStringLiteral("Info"), QStringLiteral("plist")))
                                .toDictionary();
        ZRDictionary dictionary = read ? read.copy() : ZRDictionary::create();
        if (dictionary.stringForKey(QStringLiteral("CFBundleShortVersionString")).isEmpty())
            dictionary.setObject(QStringLiteral(MOVRA_VERSION), QStringLiteral("CFBundleShortVersionString"));
        return dictionary;
    }();
    return info;
}
} // namespace

ZRValue ZRBundleInfo::objectForInfoDictionaryKey(const QString& key)
{
    // The mutex is not recursive: code that runs while it is held must not call back into this
    // class.
    QMutexLocker locker(&infoMutex());
    return infoDictionary().objectForKey(key);
}

QString ZRBundleInfo::stringForInfoDictionaryKey(const QString& key)
{
    return objectForInfoDictionaryKey(key).toString();
}

QString ZRBundleInfo::settingForKey(const QString& userDefaultsKey, const QString& infoKey)
{
    const ZRValue value = ZRUserDefaults::standardUserDefaults().objectForKey(userDefaultsKey);
    // A default of another type, such as a number, is passed over in favour of the shipped value.
    if (value.isString())
        return value.toString();
    return stringForInfoDictionaryKey(infoKey);
}

void ZRBundleInfo::setObjectForInfoDictionaryKey(const ZRValue& value, const QString& key)
{
    QMutexLocker locker(&infoMutex());
    infoDictionary().setObject(value.isNull() ? ZRValue() : value, key);
}
