/*
 * Checks that a web view handed over for release is deleted, whether idle or in the middle of a
 * load. Deletion may come later through the event loop, so the tests wait for a QPointer to turn
 * null.
 */
#include "foundation/gui/ZRWebViewExtensions.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

TEST(ZRWebViewExtensions, ReleasesAViewThatIsNotLoading)
{
    QPointer<QWebEngineView> view = new QWebEngineView;
    stopLoadingAndReleaseWhenDone(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 2000));
}

TEST(ZRWebViewExtensions, StopsAndReleasesAViewThatIsLoading)
{
    // A server that accepts and never answers keeps the page loading.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QWebEngineView> view = new QWebEngineView;
    view->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
    // Both conditions are needed: the page must be loading, and its connection must have reached
    // the server, or there would be no request to give up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->page()->isLoading() && server.hasPendingConnections(); }, 10000));
    QTcpSocket* request = server.nextPendingConnection();
    ASSERT_NE(request, nullptr);
    stopLoadingAndReleaseWhenDone(view);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 10000));
    // The page's request was given up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return request->state() != QAbstractSocket::ConnectedState; }, 10000));
}
