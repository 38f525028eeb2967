/*
 * Carries case conversions through an ordinary template substitution. Parsing swaps every escape
 * for a placeholder and keeps the conversions in order; the caller substitutes into
 * encodedString(), and decodeReplacementString splits the outcome at the placeholders and converts
 * the pieces. The two lists are matched by position alone, so the number of placeholders must
 * survive the substitution. Parsed templates are shared through a cache and handed out as const.
 */
#include "kit/ZRERETemplate.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRValue.h"

#include <QHash>

namespace {

// The template cache: used on the main thread only, like the rest of the interface.
QHash<QString, std::shared_ptr<const ZRERETemplate>>& templateCache()
{
    static QHash<QString, std::shared_ptr<const ZRERETemplate>> cache;
    return cache;
}

// Counts every parse, cached or not; clearing the cache does not reset it.
qint64 s_parseCount = 0;

QString convertedFragment(const QString& fragment, int type)
{
    switch (type) {
    case ZRERECaseConversion::LowerFirst:
        return fragment.left(1).toLower() + fragment.mid(1);
    case ZRERECaseConversion::LowerAll:
        return fragment.toLower();
    case ZRERECaseConversion::UpperFirst:
        return fragment.left(1).toUpper() + fragment.mid(1);
    case ZRERECaseConversion::UpperAll:
        return fragment.toUpper();
    default:
        return fragment;
    }
}

} // namespace

const QString& ZRERETemplate::placeholder()
{
    static const QString text = QStringLiteral("/:com.orbitfold.ZRERECaseConversionPlaceholder:/");
    return text;
}

std::shared_ptr<const ZRERETemplate> ZRERETemplate::cachedTemplateWithString(const QString& templateString)
{
    auto& cache = templateCache();
    auto found = cache.constFind(templateString);
    if (found != cache.constEnd())
        return found.value();
    std::shared_ptr<const ZRERETemplate> parsed = templateWithString(templateString);
    // The cache shares ownership with its callers, so a template in use outlives clearCache().
    cache.insert(templateString, parsed);
    return parsed;
}

std::shared_ptr<ZRERETemplate> ZRERETemplate::templateWithString(const QString& templateString)
{
    ++s_parseCount;
    auto parsed = std::make_shared<ZRERETemplate>();
    // If the escape detector is unavailable, the template counts as having no conversions and its
    // text stays as written.
    parsed->m_caseConversions = ZRERECaseConversion::caseConversionsInString(templateString).value_or(QList<ZRERECaseConversion>());
    parsed->m_encodedString = templateString;
    // Later ranges move by what the earlier replacements added.
    qsizetype shift = 0;
    // Locations refer to the original text. The placeholder has 48 characters and an escape two,
    // so each replacement adds 46: with escapes at 0 and 5, the second is replaced at 51.
    for (const ZRERECaseConversion& conversion : parsed->m_caseConversions) {
        parsed->m_encodedString.replace(conversion.location + shift, conversion.length, placeholder());
        shift += placeholder().size() - conversion.length;
    }
    return parsed;
}

void ZRERETemplate::clearCache()
{
    templateCache().clear();
}

qint64 ZRERETemplate::parseCount()
{
    return s_parseCount;
}

QString ZRERETemplate::decodeReplacementString(const std::optional<QString>& replacement) const
{
    if (!replacement)
        return QStringLiteral("");
    if (m_caseConversions.isEmpty())
        return *replacement;
    const QStringList fragments = replacement->split(placeholder());
    // Splitting at n placeholders gives n + 1 pieces. Another count, as when a captured text
    // itself holds the placeholder, makes the pairing meaningless, so the replacement is returned
    // unconverted.
    if (fragments.size() != m_caseConversions.size() + 1) {
        ZRLog(QStringLiteral("[ZRExtendedRegularExpression] case conversion inconsistency: %1 fragments expected, %2 found: %3")
                  .arg(m_caseConversions.size() + 1)
                  .arg(fragments.size())
                  .arg(ZRValue(ZRArray::fromStringList(fragments)).debugDescription()));
        return *replacement;
    }
    QString decoded = fragments.first();
    for (qsizetype i = 1; i < fragments.size(); ++i) {
        if (!fragments.at(i).isEmpty())
            decoded += convertedFragment(fragments.at(i), m_caseConversions.at(i - 1).type);
    }
    return decoded;
}
