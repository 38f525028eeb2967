/*
 * Closes a web view and polls until its page is idle before deleting it.
 */
#include "foundation/gui/ZRWebViewExtensions.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

void stopLoadingAndReleaseWhenDone(QWebEngineView* webView)
{
    if (!webView)
        return;
    webView->close();
    if (webView->page() && webView->page()->isLoading()) {
        webView->stop();
        QPointer<QWebEngineView> held(webView);
        // With the view as the timer's context, deleting it earlier cancels the call.
        QTimer::singleShot(5000, webView, [held] {
            if (held)
                stopLoadingAndReleaseWhenDone(held);
        });
        return;
    }
    webView->deleteLater();
}
