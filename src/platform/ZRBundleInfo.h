#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// The application's Info dictionary: the property list "Info.plist" in the
// resources folder (name, identifier, help book, rights notice, the addresses of
// the maker's web site), with the version of the running build as
// "CFBundleShortVersionString" unless the file names one. Read once per process.
class ZRBundleInfo {
public:
    static ZRValue objectForInfoDictionaryKey(const QString& key);
    // The string under the key; empty when absent or not a string.
    static QString stringForInfoDictionaryKey(const QString& key);
    static QString bundleName() { return stringForInfoDictionaryKey(QStringLiteral("CFBundleName")); }
    static QString bundleIdentifier() { return stringForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")); }
    static QString shortVersionString()
    {
        return stringForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"));
    }

    // A setting of the application: the user default of the key when it holds a
    // string, else the Info dictionary's value of infoKey (the shipped value).
    static QString settingForKey(const QString& userDefaultsKey, const QString& infoKey);

    // Replaces one value of the dictionary for the rest of the process (null
    // removes it): the tests give the application other names and versions.
    static void setObjectForInfoDictionaryKey(const ZRValue& value, const QString& key);
};
