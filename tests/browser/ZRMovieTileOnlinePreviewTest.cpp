// Hover previews of online results against a local HTTP server standing in for
// the video site: the embedded player page is asked for with the ID and autoplay,
// IDs that could change the page or the address ask nothing, the page loads no
// files, and the first movie file the player asks for is remembered.

#include "support/ZRHover.h"
#include "app/ZRAppTestFixture.h"

#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/tiles/ZRMoviePreviewWebView.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"

#include <QCursor>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers every GET; the embed pages ask for two movie files.
class SiteServer : public QObject {
public:
    // No port is given, so the system picks a free one; base() therefore has to ask the server for
    // it each time.
    SiteServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied. The
            // socket is the context of its own handler, which ends with it.
            while (QTcpSocket* socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    // Paths in order of arrival, with their query, so a test must compare the whole of
    // "/embed/abc?autoplay=1".
    QStringList requests;

private:
    // The path is the second word of the request line: "GET /clip.mp4 HTTP/1.1" gives "/clip.mp4".
    // Input with fewer than two words is neither recorded nor answered.
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QList<QByteArray> words = request.split(' ');
        if (words.size() < 2)
            return;
        const QString path = QString::fromLatin1(words[1]);
        requests.append(path);
        QByteArray body;
        QByteArray type = "text/html";
        if (path.startsWith(QLatin1String("/embed/"))) {
            // Images fetch whatever they name, so the movie requests come for sure.
            body = "<html><body><img src=\"/clip.mp4\">"
                   "<img src=\"file:///etc/hostname\"><iframe src=\"file:///etc/passwd\"></iframe>"
                   "<script>setTimeout(function(){var v=document.createElement('img');v.src='/second.mp4';"
                   "document.body.appendChild(v);}, 300);</script></body></html>";
        } else {
            type = "video/mp4";
            body = QByteArray(64, '\0');
        }
        // Closing after each reply makes the client open a new connection for its next request, so
        // the request line is always at the start of what a socket delivers.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Bytes still waiting to be written are sent before the socket closes.
        socket->disconnectFromHost();
    }
    QTcpServer server;
};

// Shows one online result in a real grid and hovers over it; the settings send both sites' embed
// pages to the local server.
class ZRMovieTileOnlinePreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, as it would otherwise wipe the settings made below.
        ZRTestEnvironment::resetUserDefaults();
        controllerWithMainWindow();
        appDefaults().setDouble(0.1, QStringLiteral("Hover Preview Delay"));
        for (const char* site : { "YouTube", "Vimeo" })
            appDefaults().setObject(ZRValue(site_.base() + QStringLiteral("/embed/")),
                QString::fromLatin1(site) + QStringLiteral(" Preview Embed Address"));
    }
    // A null matchID stores no ID, so it has to come from the address; an empty but non-null one
    // is stored as it is. The returned tile belongs to the grid and is gone once the next call
    // replaces that grid.
    ZRMoviePreviewView* showResult(const QString& url, const QString& site, const QString& matchID = QString())
    {
        stub = ZRMovieRepresentationOnlineStub::initWithURL(QUrl(url), false);
        stub->setSite(site);
        stub->setUniqueLibraryID(QStringLiteral("Online-") + QString::number(++made));
        if (!matchID.isNull())
            stub->userSettings().setObject(ZRValue(matchID), QStringLiteral("Match ID"));
        grid = std::make_unique<ZRGroupView>();
        grid->resize(500, 300);
        grid->setRepresentedGroup(makeGroup(QStringLiteral("Results"), ZRArray { ZRValue(stub) }));
        grid->addItem(ZRValue(stub));
        grid->show();
        grid->activateWindow();
        // An ASSERT can't be used here, because it returns without a value and this function has
        // to return a tile.
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->tileByAnimating(false);
        auto* tile = qobject_cast<ZRMoviePreviewView*>(grid->movieProxies()[0]->view());
        ZRSendHover(tile, tile->previewFrame().center());
        return tile;
    }

    // Declared before the grid and so destroyed after it: the server is still there while the grid
    // and its page are torn down.
    SiteServer site_;
    std::shared_ptr<ZRMovieRepresentationOnlineStub> stub;
    std::unique_ptr<ZRGroupView> grid;
    int made = 0;
};

} // namespace

// The ID is the value of "v" up to the next "&": "watch?v=abc_DEF-12&t=5" asks for "abc_DEF-12",
// without the time.
TEST_F(ZRMovieTileOnlinePreviewTest, TheEmbedPageIsAskedWithTheIDAndTheFirstMovieIsStored)
{
    ZRMoviePreviewView* tile = showResult(QStringLiteral("https://www.youtube.com/watch?v=abc_DEF-12&t=5"), "YouTube");
    ASSERT_TRUE(waitUntil([&] { return site_.requests.contains(QStringLiteral("/embed/abc_DEF-12?autoplay=1")); }, 20000))
        << site_.requests.join(' ').toStdString();
    // The page asks for this movie 300 ms after the first, so once it arrives the stored address
    // has had its chance to be overwritten.
    ASSERT_TRUE(waitUntil([&] { return site_.requests.contains(QStringLiteral("/second.mp4")); }, 10000))
        << site_.requests.join(QLatin1Char(' ')).toStdString() << " web view: " << (tile->moviePreviewWebView() != nullptr);
    QTest::qWait(200);
    EXPECT_EQ(stub->userSettings().stringForKey(QStringLiteral("Preview Movie URL")), site_.base() + "/clip.mp4")
        << "the first movie file is kept";
    ASSERT_NE(tile->moviePreviewWebView(), nullptr);
    EXPECT_TRUE(tile->moviePreviewWebView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers before it returns, so the page must be gone at once, without a wait.
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_EQ(tile->moviePreviewWebView(), nullptr) << "the page goes at the stop";
}

TEST_F(ZRMovieTileOnlinePreviewTest, UnsafeIDsAskNothing)
{
    // A quote could end an HTML attribute, "../" climb out of the embed path and "&" add a
    // parameter. QString("") is empty but not null, so showResult does store it.
    for (const QString& id : { QStringLiteral("a\"><script>"), QStringLiteral("../x"), QStringLiteral("a&b"), QString("") }) {
        site_.requests.clear();
        ZRMoviePreviewView* tile = showResult(QStringLiteral("https://vimeo.example/1"), "Vimeo", id);
        // That nothing is asked can only be seen by waiting well past the hover delay.
        QTest::qWait(1500);
        EXPECT_TRUE(site_.requests.isEmpty()) << id.toStdString();
        EXPECT_EQ(tile->moviePreviewWebView(), nullptr);
        EXPECT_FALSE(tile->isHoveringPreview()) << "no preview without a usable ID";
    }
    // This address has no "=" and no ID is stored, so there is nothing to embed.
    ZRMoviePreviewView* noEquals = showResult(QStringLiteral("https://www.youtube.com/abc"), "YouTube");
    QTest::qWait(300);
    EXPECT_EQ(noEquals->moviePreviewWebView(), nullptr);
}

TEST_F(ZRMovieTileOnlinePreviewTest, ThePageLoadsNoFilesAndIsBuiltFromTheSettings)
{
    struct Case {
        const char* url;
        bool permitted;
    };
    for (const Case& c : { Case { "file:///etc/passwd", false }, Case { "qrc:/x", false }, Case { "ftp://h/x", false },
             Case { "http://h/x.mp4", true }, Case { "https://h/", true }, Case { "data:text/html,x", true } })
        EXPECT_EQ(ZRMoviePreviewWebView::isPermittedRequest(QUrl(QString::fromLatin1(c.url))), c.permitted) << c.url;
    const QUrl embed = ZRMoviePreviewWebView::embedURLForSite(QStringLiteral("YouTube"), QStringLiteral("abc"));
    EXPECT_EQ(embed.toString(), site_.base() + "/embed/abc?autoplay=1");
    const QString page = ZRMoviePreviewWebView::pageHTML(QStringLiteral("YouTube"), embed, QSize(191, 129));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Preview</title>")));
    // The YouTube player is 25 points taller than the size passed in (129 + 25 = 154), while
    // Vimeo's keeps the 129.
    EXPECT_TRUE(page.contains(QStringLiteral("width=\"191\" height=\"154\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("background-color:#000000")));
    EXPECT_TRUE(ZRMoviePreviewWebView::pageHTML(QStringLiteral("Vimeo"), embed, QSize(191, 129))
                    .contains(QStringLiteral("height=\"129\"")));
    // Without its setting a site has no embed address, and the result is an empty URL instead of a
    // bare ID.
    appDefaults().removeObjectForKey(QStringLiteral("Vimeo Preview Embed Address"));
    EXPECT_TRUE(ZRMoviePreviewWebView::embedURLForSite(QStringLiteral("Vimeo"), QStringLiteral("abc")).isEmpty());
}
