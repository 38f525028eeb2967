#pragma once

#include "kit/ZRERECaseConversion.h"

#include <QList>
#include <QString>

#include <memory>

// A replacement template with case conversions, parsed: the escapes are replaced by
// a placeholder that the ordinary template substitution copies unchanged, and after
// substitution the text between placeholders is converted.
class ZRERETemplate {
public:
    // The placeholder holds neither "$" nor a backslash.
    static const QString& placeholder();

    // The parsed template of the process-wide cache, parsed on first use.
    static std::shared_ptr<const ZRERETemplate> cachedTemplateWithString(const QString& templateString);
    // A newly parsed template, not cached.
    static std::shared_ptr<ZRERETemplate> templateWithString(const QString& templateString);
    // Empties the cache; the next use parses again.
    static void clearCache();
    // How many templates were parsed so far (for tests of the cache).
    static qint64 parseCount();

    const QString& encodedString() const { return m_encodedString; }
    const QList<ZRERECaseConversion>& caseConversions() const { return m_caseConversions; }

    // A replacement made from encodedString() with the conversions applied; no value
    // (a failed substitution) gives the empty string.
    QString decodeReplacementString(const std::optional<QString>& replacement) const;

private:
    QString m_encodedString;
    QList<ZRERECaseConversion> m_caseConversions;
};
