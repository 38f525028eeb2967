/*
 * Runs the update checker through real HTTP exchanges with a small server on the loopback
 * interface and checks what it records, shows and downloads. A typical test stores a feed address
 * in the user defaults, empties the wrapper's status record, starts a check and spins the event
 * loop until the record describes an outcome. The wrapper, the updater and the user defaults are
 * shared by the whole process, so the fixture removes stored keys before a test and detaches
 * widgets after it. Alerts and browser launches go to recorders that undo their redirection when
 * they leave scope.
 */
#include "foundation/gui/ZRAlertExtensions.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "platform/ZRBundleInfo.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRUpdateSigning.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A web server on 127.0.0.1 that answers each path with a status and a body.
class LocalWebServer : public QObject {
    Q_OBJECT
public:
    // No port is given, so the system picks a free one and url() asks the server for it.
    // Connections are handled through signals on the test's own thread, so an answer goes out only
    // while a test spins the event loop.
    LocalWebServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &LocalWebServer::accept);
    }
    // Serving a path a second time replaces its earlier answer; a path that was not registered
    // gets a 404.
    void serve(const QString& path, int status, const QByteArray& body) { m_routes.insert(path, {status, body}); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // Counts requests whose header arrived completely, 404 answers included. A test reads it to
    // prove that an address was refused before anything was sent.
    int requests = 0;

private slots:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // returns null.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

private:
    void answer(QTcpSocket* socket)
    {
        // A request can arrive in several pieces, so the bytes are collected per socket until the
        // blank line that ends the header. The reference points into the hash and must not be used
        // after the entry is removed below.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        ++requests;
        // "GET /new.xml HTTP/1.1" splits at the spaces into "GET", "/new.xml" and so on, and index
        // 1 is the path. A request without a space yields an empty path instead of an out-of-range
        // access.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.remove(socket);
        const auto route = m_routes.value(path, {404, QByteArray("not found")});
        socket->write("HTTP/1.1 " + QByteArray::number(route.first) + " X\r\nContent-Length: "
            + QByteArray::number(route.second.size()) + "\r\nConnection: close\r\n\r\n" + route.second);
        // Closes only after the queued bytes are written, in keeping with the "Connection: close"
        // header; the disconnected signal then deletes the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QPair<int, QByteArray>> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Records the addresses the web browser would have opened.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // The handler is looked up by slot name and applies to the whole process: from here on,
    // opening an https address calls open() instead of launching a browser. The destructor must
    // unregister it, or later calls would reach a destroyed object.
    BrowserRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~BrowserRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Builds a feed with one item. The version fills both places marked %1, and the three values are
// substituted in a single pass, so a percent sign inside the download address is not taken for
// another placeholder. The signature is written as Base64.
QByteArray feedWithVersion(const QString& version, const QUrl& download = {}, const QByteArray& signature = {})
{
    return QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\" "
                          "xmlns:movra=\"https://www.orbitfold.com/xml-namespaces/update\"><channel>"
                          "<item><title>Movra %1</title><enclosure url=\"%2\" movra:version=\"%1\" "
                          "movra:edSignature=\"%3\"/></item></channel></rss>")
        .arg(version, download.toString(), QString::fromLatin1(signature.toBase64()))
        .toUtf8();
}

// Answers every alert with the button of the given title and keeps its text.
struct AlertAnswerer {
    QStringList shown;
    // Collects the titles over successive alerts, so a test that looks at one alert clears the
    // list first.
    QStringList buttons;
    // Compared with the button's exact text. If no button matches, the runner returns null.
    QString answer = QStringLiteral("OK");
    ZRModalAlertRunner previous;
    AlertAnswerer()
    {
        // The lambda keeps a pointer to this object, so the runner must not outlive it; the
        // destructor puts the previous one back.
        previous = setModalAlertRunner([this](QMessageBox& alert) -> QAbstractButton* {
            shown.append(alert.text());
            QAbstractButton* chosen = nullptr;
            // The loop goes on after a match so that the titles of the remaining buttons are
            // recorded too.
            for (QAbstractButton* button : alert.buttons()) {
                buttons.append(button->text());
                if (button->text() == answer)
                    chosen = button;
            }
            return chosen;
        });
    }
    ~AlertAnswerer() { setModalAlertRunner(previous); }
};

class ZRUpdaterWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values left by an earlier test would otherwise decide whether checks run automatically,
        // which key verifies a download and which page opens.
        for (const char* key : {"ZRUpdater: Feed URL", "ZRUpdater: Public Key", "ZRUpdater: Check Automatically",
                 "ZRUpdater: Last Check Time", "ZRUpdaterWrapper: Product Page Base URL"})
            defaults().removeObjectForKey(QString::fromLatin1(key));
        wrapper.becomeUpdaterDelegate();
    }
    void TearDown() override
    {
        // The widgets are locals of a test body and already gone here, while the wrapper lives on.
        // Clearing them keeps a later status change from being sent to them.
        wrapper.setAutoUpdateCheckingButton(nullptr);
        wrapper.setStatusTextField(nullptr);
        wrapper.setStatusDateTextField(nullptr);
    }
    static ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

    // Checks against the feed at the address and waits for the outcome.
    QString checkAgainst(const QUrl& feed, QObject* sender = nullptr)
    {
        // The address has to be stored before the check starts. The old record is emptied as well,
        // because a leftover description would end the wait below at once and be returned as the
        // new outcome.
        defaults().setObject(feed.toString(), QStringLiteral("ZRUpdater: Feed URL"));
        wrapper.status().removeAllObjects();
        wrapper.checkForUpdates(sender);
        // After ten seconds without an outcome the expectation fails and the empty description is
        // returned, so the caller's comparison fails too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !wrapper.statusDescription().isEmpty(); }, 10000));
        return wrapper.statusDescription();
    }

    ZRUpdaterWrapper& wrapper = ZRUpdaterWrapper::sharedUpdaterWrapper();
    LocalWebServer server;
};

} // namespace

TEST_F(ZRUpdaterWrapperTest, ReportsAvailableUpToDateAndFailedChecks)
{
    server.serve(QStringLiteral("/new.xml"), 200, feedWithVersion(QStringLiteral("2.1")));
    server.serve(QStringLiteral("/same.xml"), 200, feedWithVersion(ZRUpdaterWrapper::currentShortVersionString()));
    server.serve(QStringLiteral("/page.xml"), 200, "<html><body>Welcome</body></html>");
    struct Case {
        QUrl feed;
        QString status;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/new.xml")), QStringLiteral("Movra 2.1 is now available")},
        {server.url(QStringLiteral("/same.xml")), QStringLiteral("Movra is up to date")},
        // A feed that loads but says nothing, a missing feed, no server.
        {server.url(QStringLiteral("/page.xml")), QStringLiteral("Movra could not check for updates")},
        {server.url(QStringLiteral("/missing.xml")), QStringLiteral("Movra could not check for updates")},
        {QUrl(QStringLiteral("http://127.0.0.1:1/feed.xml")), QStringLiteral("Movra could not check for updates")},
        // Only https leaves this machine.
        {QUrl(QStringLiteral("http://www.orbitfold.com/feed.xml")), QStringLiteral("Movra could not check for updates")},
        {QUrl(QStringLiteral("file:///etc/hostname")), QStringLiteral("Movra could not check for updates")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkAgainst(c.feed), c.status) << c.feed.toString().toStdString();
    // Seven cases, but four requests: the new, same, page and missing feeds reach the server. Port
    // 1 is not this server, and the plain http address elsewhere and the file address must fail
    // without a request here.
    EXPECT_EQ(server.requests, 4);

    // The record is kept in the user defaults.
    checkAgainst(server.url(QStringLiteral("/new.xml")));
    // The last case of the table failed, so the check was repeated with the newer feed to have a
    // version to look for.
    const ZRDictionary stored = defaults().dictionaryForKey(ZRUpdaterWrapper::kStatusKey);
    EXPECT_EQ(stored.stringForKey(ZRUpdaterWrapper::kUpdateVersionKey), QStringLiteral("2.1"));
    EXPECT_EQ(stored.stringForKey(ZRUpdaterWrapper::kCurrentVersionKey), ZRUpdaterWrapper::currentShortVersionString());
    // The date is stored as whole seconds; 60 seconds of slack cover the time the check itself
    // takes.
    EXPECT_NEAR(double(stored.objectForKey(ZRUpdaterWrapper::kCheckDateKey).unsignedLongLongValue()),
        ZRDate::now().secondsSince1970, 60);
    EXPECT_TRUE(wrapper.statusDateDescription().startsWith(QStringLiteral("Last check: ")));
}

TEST_F(ZRUpdaterWrapperTest, AFeedThatLoadsWithoutAnAnswerCountsAsFailed)
{
    wrapper.status().removeAllObjects();
    wrapper.updaterDidFinishLoadingAppcast(nullptr);
    // Still empty right after the call: the failure is reported from the event loop, which leaves
    // room for an answer to come first.
    EXPECT_TRUE(wrapper.statusDescription().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wrapper.statusDescription().isEmpty(); }, 2000));
    EXPECT_EQ(wrapper.statusDescription(), QStringLiteral("Movra could not check for updates"));

    // An answer right after the feed loaded cancels the fallback.
    wrapper.updaterDidFinishLoadingAppcast(nullptr);
    wrapper.updaterDidNotFindUpdate(nullptr);
    // Long enough for a fallback that is still pending to run, which would replace the answer with
    // the failure text.
    QTest::qWait(50);
    EXPECT_EQ(wrapper.statusDescription(), QStringLiteral("Movra is up to date"));
}

TEST_F(ZRUpdaterWrapperTest, ARecordOfAnotherVersionDescribesNothing)
{
    wrapper.setUpdateVersion(QStringLiteral("2.1"));
    EXPECT_FALSE(wrapper.statusDescription().isEmpty());
    // The record names the version that was running when it was written. With "0.0.1" there it no
    // longer matches the running one, so the stored "2.1" must not be announced.
    wrapper.status().setObject(QStringLiteral("0.0.1"), ZRUpdaterWrapper::kCurrentVersionKey);
    EXPECT_TRUE(wrapper.statusDescription().isNull());
    // Null keeps the date and forgets the version.
    wrapper.setUpdateVersion(QString());
    EXPECT_FALSE(wrapper.status().containsKey(ZRUpdaterWrapper::kUpdateVersionKey));
    EXPECT_TRUE(wrapper.status().containsKey(ZRUpdaterWrapper::kCheckDateKey));
    EXPECT_TRUE(wrapper.statusDescription().isNull());
}

TEST_F(ZRUpdaterWrapperTest, FillsThePreferencesAndTheUpdatesMenu)
{
    QCheckBox box;
    QLabel statusField;
    QLabel dateField;
    wrapper.setAutoUpdateCheckingButton(&box);
    wrapper.setStatusTextField(&statusField);
    wrapper.setStatusDateTextField(&dateField);
    wrapper.setUpdateVersion(QString(QLatin1String("")));
    EXPECT_EQ(statusField.text(), QStringLiteral("Movra is up to date"));
    EXPECT_TRUE(dateField.text().startsWith(QStringLiteral("Last check: ")));
    EXPECT_FALSE(box.isChecked());

    QAction* updates = wrapper.controlsSubmenuItem();
    EXPECT_EQ(updates->text(), QStringLiteral("Updates"));
    QMenu* menu = updates->menu();
    // The entries are filled in by this call, so it has to come before the actions are read.
    wrapper.menuNeedsUpdate(menu);
    QStringList items;
    for (QAction* item : menu->actions())
        items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    // Six entries: the check command, a separator, two status lines, a separator and the automatic
    // switch. The test stops here on another count because the lines below index into the list.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.mid(0, 3), QStringList({"Check Now...", "-", "Movra is up to date"}));
    EXPECT_TRUE(items.at(3).startsWith(QStringLiteral("Last check: ")));
    EXPECT_EQ(items.mid(4), QStringList({"-", "Check Automatically"}));
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());

    // From the menu the check box follows; from the check box itself it is left alone.
    QAction* automatic = menu->actions().last();
    EXPECT_FALSE(automatic->isChecked());
    automatic->trigger();
    EXPECT_TRUE(wrapper.checksAutomatically());
    EXPECT_TRUE(box.isChecked());
    // A check box that is clicked has already changed its own mark, so when it is the sender the
    // setting flips and the box is not touched. Here no click took place, hence the mark stays
    // while the setting goes off.
    wrapper.toggleAutomaticChecking(&box);
    EXPECT_FALSE(wrapper.checksAutomatically());
    EXPECT_TRUE(box.isChecked());
    wrapper.menuNeedsUpdate(menu);
    EXPECT_FALSE(menu->actions().last()->isChecked());
    delete menu;
}

TEST_F(ZRUpdaterWrapperTest, ChecksAutomaticallyOncePerInterval)
{
    ZRUpdater& updater = ZRUpdaterWrapper::sharedUpdater();
    // With automatic checks off, -1 stands for no check being due.
    EXPECT_EQ(updater.nextCheckDelaySeconds(), -1);
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(updater.nextCheckDelaySeconds(), ZRUpdater::kLaunchCheckDelaySeconds);
    defaults().setObject(ZRDate{ZRDate::now().secondsSince1970 - 3600}, QStringLiteral("ZRUpdater: Last Check Time"));
    // Last checked an hour ago, with one day between checks: 86400 - 3600 = 82800 seconds remain,
    // give or take the time the test needs.
    EXPECT_NEAR(double(updater.nextCheckDelaySeconds()), 86400.0 - 3600.0, 5.0);
    // Three days are longer than the interval, so the check is overdue and waits only the launch
    // delay instead of a negative time.
    defaults().setObject(ZRDate{ZRDate::now().secondsSince1970 - 3 * 86400}, QStringLiteral("ZRUpdater: Last Check Time"));
    EXPECT_EQ(updater.nextCheckDelaySeconds(), ZRUpdater::kLaunchCheckDelaySeconds);
    // The updater outlives this test, so the switch goes off again to keep it from checking during
    // later ones.
    updater.setAutomaticallyChecksForUpdates(false);
}

TEST_F(ZRUpdaterWrapperTest, OpensTheProductPage)
{
    BrowserRecorder browser;
    QPushButton plain;
    // A sender without a tool tip opens the default product page; one with a tool tip opens the
    // address written there.
    wrapper.visitProductPage(&plain);
    QPushButton withTip;
    withTip.setToolTip(QStringLiteral("https://example.com/tip"));
    wrapper.visitProductPage(&withTip);
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(QStringLiteral("https://www.orbitfold.com/movra")),
                                  QUrl(QStringLiteral("https://example.com/tip"))}));
}

TEST_F(ZRUpdaterWrapperTest, KeepsOnlyDownloadsWhoseSignatureVerifies)
{
    ZRUpdateSigning signing;
    ASSERT_TRUE(signing.isReady());
    const QByteArray release = "release bytes";
    server.serve(QStringLiteral("/Movra-2.1.tar.xz"), 200, release);
    ZRAppcastItem item;
    item.version = QStringLiteral("2.1");
    item.enclosureURL = server.url(QStringLiteral("/Movra-2.1.tar.xz"));
    // Signs exactly the bytes the server hands out; the later forged item reuses the same file
    // with a signature made for other bytes.
    item.signature = signing.sign(release);

    struct Outcome {
        QString path;
        QString failure;
        bool done = false;
    };
    const auto download = [&](const ZRAppcastItem& release) {
        Outcome outcome;
        // The callback writes into a local through a reference, so the lambda waits for it before
        // returning the outcome.
        ZRUpdater::sharedUpdater().downloadUpdate(release, [&outcome](const QString& path, const QString& failure) {
            outcome = {path, failure, true};
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.done; }, 10000));
        return outcome;
    };

    // No public key: nothing is fetched.
    Outcome refused = download(item);
    EXPECT_TRUE(refused.path.isEmpty());
    EXPECT_FALSE(refused.failure.isEmpty());
    EXPECT_EQ(server.requests, 0);

    defaults().setObject(QString::fromLatin1(signing.publicKey().toBase64()), QStringLiteral("ZRUpdater: Public Key"));
    Outcome kept = download(item);
    ASSERT_FALSE(kept.path.isEmpty()) << kept.failure.toStdString();
    EXPECT_EQ(QFileInfo(kept.path).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QFile file(kept.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), release);

    ZRAppcastItem forged = item;
    // A genuine signature by the accepted key, but over different content, so the refusal comes
    // from the comparison with the downloaded bytes and not from a missing key.
    forged.signature = signing.sign("other bytes");
    const int filesBefore = QDir(QFileInfo(kept.path).absolutePath()).entryList(QDir::Files).size();
    Outcome rejected = download(forged);
    EXPECT_TRUE(rejected.path.isEmpty());
    // An unchanged file count shows that the rejected download left nothing behind in the folder.
    EXPECT_EQ(QDir(QFileInfo(kept.path).absolutePath()).entryList(QDir::Files).size(), filesBefore);
}

TEST_F(ZRUpdaterWrapperTest, TellsTheUserTheOutcomeOfTheirCheck)
{
    ZRUpdateSigning signing;
    // The archive address is never served: the feed only has to make a download possible to offer,
    // and no test step here accepts it.
    server.serve(QStringLiteral("/signed.xml"), 200,
        feedWithVersion(QStringLiteral("2.1"), server.url(QStringLiteral("/r.tar.xz")), signing.sign("r")));
    AlertAnswerer alerts;
    QPushButton sender;
    checkAgainst(server.url(QStringLiteral("/signed.xml")), &sender);
    EXPECT_EQ(alerts.shown, QStringList({"Movra 2.1 is now available"}));
    // Without a public key no download is offered.
    EXPECT_EQ(alerts.buttons, QStringList({"OK"}));

    alerts.shown.clear();
    alerts.buttons.clear();
    defaults().setObject(QString::fromLatin1(signing.publicKey().toBase64()), QStringLiteral("ZRUpdater: Public Key"));
    // Choosing "Later" ends the alert without starting the download.
    alerts.answer = QStringLiteral("Later");
    checkAgainst(server.url(QStringLiteral("/signed.xml")), &sender);
    EXPECT_EQ(alerts.buttons, QStringList({"Download", "Later"}));

    // A check that was not started by the user tells nobody.
    alerts.shown.clear();
    checkAgainst(server.url(QStringLiteral("/signed.xml")));
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST(ZRUpdaterWrapperIcons, DrawsABlueDiskWithAWhiteGlyph)
{
    const QIcon icon = ZRUpdaterWrapper::updateIconWithSize(64);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels, so it is cleared before the corner can be tested for
    // transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 64, 64));
    painter.end();
    // Outside the disk: nothing; the disk's rim: the default blue.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    // The point lies 24 pixels left of the centre at (32, 32), while the corner tested above is
    // about 44 away, beyond a disk of radius 32.
    const QColor rim = image.pixelColor(8, 32);
    EXPECT_NEAR(rim.redF(), 0.2, 0.03);
    EXPECT_NEAR(rim.greenF(), 0.4, 0.03);
    EXPECT_NEAR(rim.blueF(), 1.0, 0.03);
    // Somewhere inside, the white glyph.
    bool white = false;
    // Searches the middle 40 by 40 pixels and stops at the first hit. The disk's blue has a red
    // part of about 0.2, so it cannot pass the 0.85 limit.
    for (int y = 12; y < 52 && !white; ++y) {
        for (int x = 12; x < 52 && !white; ++x) {
            const QColor colour = image.pixelColor(x, y);
            white = colour.redF() > 0.85 && colour.greenF() > 0.85 && colour.blueF() > 0.85;
        }
    }
    EXPECT_TRUE(white);
}

#include "ZRUpdaterWrapperTest.moc"
