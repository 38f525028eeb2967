/*
 * Splits separated text into records in two passes joined by a queue. The first moves each quoted
 * section's content into the queue and leaves one quote mark in the working text; the second cuts
 * that text into lines and fields and swaps each mark for the next queued content. Marks and
 * contents must therefore be met in the same order. A scan moves the position to the end of the
 * text, so a second scan of the same scanner yields an empty list.
 */
#include "kit/ZRCSVScanner.h"

#include "kit/ZRCSV.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRValue.h"

#include <QQueue>

namespace {

QString trimmedOfSpacesAndTabs(const QString& field)
{
    qsizetype start = 0;
    qsizetype end = field.size();
    while (start < end && (field.at(start) == u' ' || field.at(start) == u'\t'))
        ++start;
    while (end > start && (field.at(end - 1) == u' ' || field.at(end - 1) == u'\t'))
        --end;
    return field.mid(start, end - start);
}

} // namespace

ZRCSVScanner ZRCSVScanner::CSVScannerWithString(const QString& text)
{
    return ZRCSVScanner(text);
}

std::optional<QList<QStringList>> ZRCSVScanner::scanCSVRecordsWithFieldSeparator(const QString& separator, bool trimFields)
{
    // First pass: lift out the quoted sections, leaving one double quote as a marker.
    QString working;
    QQueue<QString> quotedContents;
    const qsizetype length = m_text.size();
    while (m_location < length) {
        const QChar c = m_text.at(m_location++);
        if (c != u'"') {
            working.append(c);
            continue;
        }
        QString content;
        bool closed = false;
        while (m_location < length) {
            const QChar d = m_text.at(m_location++);
            if (d != u'"') {
                content.append(d);
            } else if (m_location < length && m_text.at(m_location) == u'"') {
                // A doubled quote inside a section stands for one quote: "a""b",c queues a"b and
                // leaves ",c as working text.
                content.append(u'"');
                ++m_location;
            } else {
                closed = true;
                break;
            }
        }
        // One unclosed quote gives up the whole text, including the records before it.
        if (!closed)
            return std::nullopt;
        quotedContents.enqueue(content);
        working.append(u'"');
    }

    // Second pass: lines, fields, and the quoted contents put back.
    QList<QStringList> records;
    qsizetype expectedFieldCount = -1;
    qsizetype lineStart = 0;
    // Runs one step past the last character, so that a final line without a line break is ended
    // too.
    for (qsizetype i = 0; i <= working.size(); ++i) {
        if (i < working.size() && !ZRCSVIsNewlineCharacter(working.at(i)))
            continue;
        const QString line = working.mid(lineStart, i - lineStart);
        lineStart = i + 1;
        // Blank lines are no records. This also absorbs the empty line that CR LF produces, as
        // each of the two characters ends a line.
        if (line.isEmpty())
            continue;
        const QStringList rawFields = separator.isEmpty() ? QStringList{line} : line.split(separator);
        QStringList fields;
        for (QString field : rawFields) {
            if (trimFields)
                field = trimmedOfSpacesAndTabs(field);
            // The search resumes behind the inserted content, so quotes that belong to the content
            // are not taken for further marks.
            for (qsizetype marker = field.indexOf(u'"'); marker >= 0 && !quotedContents.isEmpty();
                 marker = field.indexOf(u'"', marker)) {
                const QString content = quotedContents.dequeue();
                field.replace(marker, 1, content);
                marker += content.size();
            }
            fields.append(field);
        }
        if (expectedFieldCount < 0)
            expectedFieldCount = fields.size();
        // The check comes after the marks are filled in: a dropped record has then used up its
        // queued contents, and the following records still get their own.
        if (fields.size() != expectedFieldCount) {
            ZRLog(QStringLiteral("[ZRCSVParser] incorrect number of fields in record: %1 (expected: %2; raw line: %3)")
                      .arg(ZRValue(ZRArray::fromStringList(fields)).debugDescription())
                      .arg(expectedFieldCount)
                      .arg(line));
            continue;
        }
        records.append(fields);
    }
    return records;
}
