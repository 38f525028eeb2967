#pragma once

#include <QString>

// Decodes the character references of HTML text: the named entities of HTML 4
// (with "&apos;") and numeric references ("&#39;", "&#x27;"). A reference needs its
// closing ";"; unknown names and impossible numbers stay as they are, and so does
// all other text (a bare "<" included).
class ZRHTMLDecoder {
public:
    // A null string gives the empty string.
    QString decodeHTMLString(const QString& text);
    // The text of the last decoding.
    QString decodedString() const { return m_decodedString; }

private:
    QString m_decodedString;
};
