#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

class QWebEngineProfile;

// A link of the help pages' own scheme "x-orbitfold-help", which the help viewer
// never loads: "x-orbitfold-help://message/<text>" hands the text to the help
// viewer's delegate, "x-orbitfold-help://default/<key>#<value>" sets a user
// default (an empty value removes it). Key and value are percent-decoded as UTF-8.
struct ZRHelpLink {
    static const QString kScheme; // "x-orbitfold-help"

    // Makes the web engine know the scheme; must run before the application object
    // exists (later calls are ignored by the engine).
    static void registerURLScheme();
    // Lets the profile's pages ask about the scheme's links: without a handler the
    // engine drops them before the page's policy sees them. The handler refuses
    // every request, so nothing of the scheme ever loads. Once per profile.
    static void installURLSchemeHandler(QWebEngineProfile* profile);

    enum class Kind { None, Message, Default };
    // Kind None for other schemes and malformed links (a default link without key,
    // without "#", or with undecodable escapes in its key).
    static ZRHelpLink fromURL(const QUrl& url);

    // The new value of a value text (compared lower case): empty none, "yes"/"true"
    // and "no"/"false" booleans, "integer:<n>" and "double:<x>" numbers, anything
    // else the text itself.
    static ZRValue valueFromText(const QString& valueText);

    Kind kind = Kind::None;
    QString message; // percent escapes kept
    QString key;
    ZRValue value; // nil: remove the key
};
