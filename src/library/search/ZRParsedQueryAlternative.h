#pragma once

#include <QString>

// One alternative of a query word: a search string, or (written "-text") its negation.
class ZRParsedQueryAlternative {
public:
    // "-text" is the negated "text"; a lone "-" and every other string are searched as given.
    static ZRParsedQueryAlternative queryAlternativeWithString(const QString& string);

    QString string() const { return m_string; }
    // The string case-folded, for matching on prepared text (ZRSearchIndex).
    const QString& foldedString() const { return m_foldedString; }
    bool negate() const { return m_negate; }

    bool operator==(const ZRParsedQueryAlternative&) const = default;

private:
    QString m_string;
    QString m_foldedString;
    bool m_negate = false;
};
