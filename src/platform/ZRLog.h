#pragma once

#include <QString>

#include <functional>

// The one log channel of all three programs: one line per call on standard error,
// as the original platform's console log. Failures are logged in one lower-case
// line beginning with "cannot" that names the object in angle brackets.
void ZRLog(const QString& line);

// The current call stack, one frame per line, for logged exceptions and refusals.
QString ZRCallStackDescription();

// Lets tests see what was logged. The handler gets every line; passing an empty
// function restores logging to standard error. Answers the previous handler.
using ZRLogHandler = std::function<void(const QString&)>;
ZRLogHandler ZRSetLogHandler(ZRLogHandler handler);
