/*
 * Exercises the about panel from its source files up to the window on screen. Resources points the
 * resources folder at a temporary one, so that the options are composed from credits the test
 * wrote itself, while tests without it use the shipped files. The option tests read the composed
 * text directly; the panel tests go through the shared manager and end with closePanel, because
 * the current panel outlives a test that leaves it open. The last test swaps the browser for a
 * recorder and changes a user default to see which licence addresses are opened.
 */
#include "kit/about/ZRAboutPanelManager.h"
#include "kit/about/ZRTitlebarViews.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRResources.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestEnvironment.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Records the addresses the web browser would have opened.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // URL handlers are registered for the whole process. Plain http is taken over as well as
    // https, so an address that should have been refused lands in the list instead of starting a
    // real browser.
    BrowserRecorder()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers hold a pointer to this object, so they have to go before it does; otherwise the
    // next opened address would be delivered to a destroyed receiver.
    ~BrowserRecorder() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A resources folder of the test's own, with the application's Info dictionary,
// the given credits file and, when asked, the logo.
class Resources {
public:
    // A null credits array writes no Credits.txt at all, which is a different case from a file
    // that is there but holds no names. The logo is copied from the images subfolder to the top of
    // the new folder.
    Resources(const QByteArray& credits, bool withLogo)
    {
        // Read before the environment variable is changed below, while the path still leads to the
        // shipped files.
        const QString shipped = ZRResourcesPath();
        QFile::copy(shipped + QStringLiteral("/Info.plist"), m_folder->filePath(QStringLiteral("Info.plist")));
        if (withLogo)
            QFile::copy(shipped + QStringLiteral("/images/ZRRetinaAboutLogo.tiff"),
                m_folder->filePath(QStringLiteral("ZRRetinaAboutLogo.tiff")));
        if (!credits.isNull()) {
            QFile file(m_folder->filePath(QStringLiteral("Credits.txt")));
            file.open(QIODevice::WriteOnly);
            file.write(credits);
        }
        // Kept for the destructor, so a Resources object only redirects the folder within its own
        // scope and the next block or test starts from the earlier value.
        m_previous = qgetenv("MOVRA_RESOURCES_DIR");
        qputenv("MOVRA_RESOURCES_DIR", m_folder->path().toUtf8());
    }
    ~Resources() { qputenv("MOVRA_RESOURCES_DIR", m_previous); }

private:
    // Initialised before the constructor body, which already copies files into it, and destroyed
    // after the destructor body, so the variable no longer names the folder when it is deleted.
    std::unique_ptr<QTemporaryDir> m_folder = ZRTestEnvironment::makeTemporaryFolder();
    QByteArray m_previous;
};

QString notice()
{
    return ZRBundleInfo::stringForInfoDictionaryKey(QStringLiteral("NSHumanReadableCopyright"));
}

// The credits text with the image as its object replacement character.
QString creditsText(const ZRStandardAboutPanel::Options& options)
{
    // Options without credits give a null pointer here, which reads as an empty string instead of
    // being dereferenced.
    return options.credits ? options.credits->toPlainText() : QString();
}

const QChar kImageCharacter(QChar::ObjectReplacementCharacter);

// Closing may finish only once events are processed, so this waits up to two seconds for the
// current panel to be gone. A panel left over would be picked up again by the next test that
// orders one front.
void closePanel()
{
    if (ZRStandardAboutPanel* panel = ZRStandardAboutPanel::currentPanel())
        panel->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return ZRStandardAboutPanel::currentPanel() == nullptr; }, 2000));
}

} // namespace

TEST(ZRAboutPanelManager, SortsTheCreditsAndComposesTheRightsLine)
{
    // An empty notice would make the comparisons with it meaningless.
    ASSERT_FALSE(notice().isEmpty());
    Resources resources("Zoe\r\n\nadam\n=> First notice\nBob\n=> Some notice\n", true);
    const ZRStandardAboutPanel::Options options = ZRAboutPanelManager::standardAboutPanelOptions();
    EXPECT_EQ(creditsText(options), QStringLiteral("adam\nBob\nZoe\n\n\n") + kImageCharacter + QStringLiteral("\n"));
    EXPECT_EQ(options.copyright, notice() + QStringLiteral(" — Some notice"));
    // Centred, in the small credits font.
    EXPECT_EQ(options.credits->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(options.credits->defaultFont().pixelSize(), 10);
}

TEST(ZRAboutPanelManager, LeavesOutWhatIsMissing)
{
    {
        Resources resources("=> Only the notice\n", false);
        const ZRStandardAboutPanel::Options options = ZRAboutPanelManager::standardAboutPanelOptions();
        EXPECT_EQ(options.credits, nullptr);
        EXPECT_EQ(options.copyright, notice() + QStringLiteral(" — Only the notice"));
    }
    {
        Resources resources(QByteArray(), true);
        const ZRStandardAboutPanel::Options options = ZRAboutPanelManager::standardAboutPanelOptions();
        EXPECT_EQ(creditsText(options), QStringLiteral("\n") + kImageCharacter + QStringLiteral("\n"));
        EXPECT_TRUE(options.copyright.isEmpty());
    }
    {
        Resources resources(QByteArray(), false);
        const ZRStandardAboutPanel::Options options = ZRAboutPanelManager::standardAboutPanelOptions();
        EXPECT_EQ(options.credits, nullptr);
        EXPECT_TRUE(options.copyright.isEmpty());
    }
}

TEST(ZRAboutPanelManager, ShowsOnePanelWithOneLicenceButton)
{
    ZRAboutPanelManager& manager = ZRAboutPanelManager::aboutPanelManager();
    manager.orderFrontStandardAboutPanel(nullptr);
    ZRStandardAboutPanel* panel = ZRStandardAboutPanel::currentPanel();
    ASSERT_TRUE(panel);
    // A second request has to bring back the same panel, and must not add another licence button
    // to it, which the count below checks.
    manager.orderFrontStandardAboutPanel(nullptr);
    EXPECT_EQ(ZRStandardAboutPanel::currentPanel(), panel);
    const QList<QPushButton*> buttons = panel->findChildren<QPushButton*>(QStringLiteral("EULA"));
    ASSERT_EQ(buttons.size(), 1);
    QPushButton* button = buttons.first();
    QWidget* accessory = titlebarAccessoryViewControllerForView(panel, button);
    ASSERT_TRUE(accessory);
    // At the top right, 2 points from the right edge and 3 from the top.
    EXPECT_EQ(button->mapTo(panel, QPoint(button->width(), 0)), QPoint(panel->width() - 2, 3));
    // The credits that come with Movra fit: no frame, no scroll bars.
    ASSERT_TRUE(panel->creditsView());
    EXPECT_EQ(panel->creditsView()->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(panel->creditsView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(panel->copyrightLabel()->text().startsWith(notice()));
    ZRSaveScreenshot(QStringLiteral("about-panel"));

    // The pointer must be null as soon as the call returns, while the title bar itself may let go
    // of the button later, hence the polling below.
    QPointer<QWidget> removed(button);
    removeAndDereferenceTitlebarView(&removed);
    EXPECT_EQ(removed, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return titlebarAccessoryViewControllerForView(panel, button) == nullptr
                                             && panel->findChildren<QPushButton*>(QStringLiteral("EULA")).isEmpty(); },
        2000));
    closePanel();
}

TEST(ZRAboutPanelManager, LongCreditsScrollButNeverSideways)
{
    // Sixty long and distinct names make the text taller than the panel and its lines wide enough
    // to wrap.
    QByteArray many;
    for (int i = 0; i < 60; ++i)
        many += "A contributor with a rather long name number " + QByteArray::number(i) + "\n";
    Resources resources(many, false);
    ZRAboutPanelManager::aboutPanelManager().orderFrontStandardAboutPanel(nullptr);
    ZRStandardAboutPanel* panel = ZRStandardAboutPanel::currentPanel();
    ASSERT_TRUE(panel && panel->creditsView());
    QTextEdit* credits = panel->creditsView();
    // Either of the other two policies will do; what matters is that the vertical bar is not
    // switched off as it is for credits that fit.
    EXPECT_NE(credits->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(credits->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(credits->lineWrapMode(), QTextEdit::WidgetWidth);
    closePanel();
}

TEST(ZRAboutPanelManager, OpensTheLicenceAgreementOnlyOverHttps)
{
    BrowserRecorder browser;
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("ZRAboutPanelManager: License Agreement URL");
    ZRAboutPanelManager& manager = ZRAboutPanelManager::aboutPanelManager();
    // No address is set in the defaults yet, so this opens the built-in one.
    manager.openEULA(nullptr);
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.orbitfold.com/eula"))});

    // Starts after the accepted address, so that it holds only the lines logged for the refused
    // ones.
    ZRLogCapture log;
    for (const char* address : {"http://www.orbitfold.com/eula", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        // The recorder still holds the address opened above; without clearing it the first refusal
        // would look like an opening.
        browser.opened.clear();
        defaults.setObject(QString::fromLatin1(address), key);
        manager.openEULA(nullptr);
        EXPECT_TRUE(browser.opened.isEmpty()) << address;
    }
    // One line for each refused address. This count also speaks for the schemes the recorder does
    // not listen to.
    EXPECT_EQ(log.lines.size(), 4);
    // The defaults are shared by the process, so the address is taken out again for whatever runs
    // next.
    defaults.removeObjectForKey(key);
}

#include "ZRAboutPanelManagerTest.moc"
