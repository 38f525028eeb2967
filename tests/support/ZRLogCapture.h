#pragma once

#include "platform/ZRLog.h"

#include <QString>
#include <QStringList>

#include <algorithm>

// Collects the lines logged while it lives, instead of printing them.
struct ZRLogCapture {
    QStringList lines;
    ZRLogHandler previous;
    ZRLogCapture()
    {
        previous = ZRSetLogHandler([this](const QString& line) { lines.append(line); });
    }
    ~ZRLogCapture() { ZRSetLogHandler(previous); }
    ZRLogCapture(const ZRLogCapture&) = delete;
    ZRLogCapture& operator=(const ZRLogCapture&) = delete;

    // Whether a line holds the text.
    bool contains(const QString& text) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
    }
};
