#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A reader of comma-separated text (any separator). It reads in two passes: the
// quoted sections are lifted out first, so that a quoted field may hold
// separators and line breaks; then the rest is split into lines and fields and
// the quoted contents are put back. The first record fixes the number of fields;
// records with another number are logged and dropped.
class ZRCSVScanner {
public:
    // A scanner over the text that skips no characters.
    static ZRCSVScanner CSVScannerWithString(const QString& text);

    // The records from the scan position to the end, each a list of fields; no value
    // when a quoted section is not closed. Trimming removes spaces and tabs at both
    // ends of each field, before the quoted contents are put back.
    std::optional<QList<QStringList>> scanCSVRecordsWithFieldSeparator(const QString& separator, bool trimFields);

    bool isAtEnd() const { return m_location >= m_text.size(); }

private:
    explicit ZRCSVScanner(const QString& text) : m_text(text) {}
    QString m_text;
    qsizetype m_location = 0;
};
