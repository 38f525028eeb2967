#pragma once

class QWebEngineView;

// Lets go of a web view that may still be loading: the caller hands its ownership
// over. The view is closed and deleted once it no longer loads; while it does, its
// loading is stopped and it is looked at again every 5 s.
void stopLoadingAndReleaseWhenDone(QWebEngineView* webView);
