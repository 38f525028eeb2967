/*
 * Sends each line to the handler if one is set, otherwise to standard error, under one mutex that
 * keeps lines of several threads apart.
 */
#include "platform/ZRLog.h"

#include <QMutex>

#include <cstdio>
#include <execinfo.h>

namespace {
QMutex gLogMutex;
ZRLogHandler gLogHandler;
}

void ZRLog(const QString& line)
{
    QMutexLocker lock(&gLogMutex);
    if (gLogHandler) {
        // The handler runs with the mutex held, so it must not call ZRLog or ZRSetLogHandler: that
        // would deadlock.
        gLogHandler(line);
        return;
    }
    const QByteArray text = line.toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

ZRLogHandler ZRSetLogHandler(ZRLogHandler handler)
{
    QMutexLocker lock(&gLogMutex);
    ZRLogHandler previous = std::move(gLogHandler);
    gLogHandler = std::move(handler);
    return previous;
}

QString ZRCallStackDescription()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    // Frame 0 is this function itself and is left out.
    for (int i = 1; i < count; ++i)
        lines << QString::fromLocal8Bit(symbols ? symbols[i] : "?");
    // The symbols are one allocated block, so the single strings are not freed.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}
