#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One field as it is written into comma-separated text: unchanged unless it holds
// the separator, a double quote or a line break; then its double quotes are
// doubled and it is wrapped in double quotes. A null field is the empty field.
QString ZRCSVStringWithField(const QString& field, const QString& separator);

// The records of comma-separated text, fields trimmed (ZRCSVScanner); no value for
// an empty text or an unterminated quoted field.
std::optional<QList<QStringList>> ZRCSVRecordsFromString(const QString& text, const QString& separator);

// Whether the character is one of the platform's newline characters.
bool ZRCSVIsNewlineCharacter(QChar c);
