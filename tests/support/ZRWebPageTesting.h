#pragma once
// Waiting for web pages in tests: their loads and the results of their scripts
// arrive on the event loop.

#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// Waits for the page's next finished load; false after the time-out.
inline bool ZRWaitForPageLoad(QWebEnginePage* page, int timeoutMilliseconds = 20000)
{
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    return finished.wait(timeoutMilliseconds);
}

// The result of the script in the page (invalid after the time-out).
inline QVariant ZREvaluateInPage(QWebEnginePage* page, const QString& script, int timeoutMilliseconds = 10000)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMilliseconds))
        return {};
    return result;
}
