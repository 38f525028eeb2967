#pragma once

#include "platform/ZRLog.h"

#include <QString>
#include <QStringList>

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
};
