/*
 * Builds the About panel and keeps at most one reachable at a time.
 * orderFrontStandardAboutPanelWithOptions makes a panel when the shared pointer is null and
 * otherwise brings the existing one to the front, in which case the options passed in are not
 * used. The constructor stacks icon, name, version, credits and rights line from top to bottom,
 * leaving out the last two when the options have none.
 */
#include "kit/about/ZRStandardAboutPanel.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRResources.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QPointer<ZRStandardAboutPanel>& panel()
{
    // Turns null by itself when the panel is deleted, so the next request builds a new one.
    static QPointer<ZRStandardAboutPanel> shown;
    return shown;
}

constexpr int kPanelWidth = 300;
} // namespace

ZRStandardAboutPanel* ZRStandardAboutPanel::currentPanel()
{
    return panel();
}

ZRStandardAboutPanel* ZRStandardAboutPanel::orderFrontStandardAboutPanelWithOptions(
    const Options& options, bool* created)
{
    const bool isNew = panel().isNull();
    if (isNew) {
        panel() = new ZRStandardAboutPanel(options);
        // The panel has no parent that would delete it, so closing it has to; that in turn clears
        // the shared pointer.
        panel()->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (created)
        *created = isNew;
    panel()->show();
    panel()->raise();
    panel()->activateWindow();
    return panel();
}

ZRStandardAboutPanel::ZRStandardAboutPanel(const Options& options)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_credits(options.credits)
{
    setObjectName(QStringLiteral("ZRStandardAboutPanel"));
    const QString name = ZRBundleInfo::bundleName();
    setWindowTitle(ZRLocalizedString("About %1").arg(name));
    // With side margins of 20 each, 260 of the 300 are left for the contents.
    setFixedWidth(kPanelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 18);
    layout->setSpacing(6);

    auto* icon = new QLabel(this);
    QIcon applicationIcon = QApplication::windowIcon();
    if (applicationIcon.isNull())
        applicationIcon = QIcon(ZRPathForResource(QStringLiteral("Movra"), QStringLiteral("svg")));
    icon->setPixmap(applicationIcon.pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* title = new QLabel(name, this);
    title->setFont(ZRBoldSystemFontOfSize(14));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* version = new QLabel(ZRLocalizedString("Version %1").arg(ZRBundleInfo::shortVersionString()), this);
    const QFont smallFont = ZRSystemFontOfSize(10);
    version->setFont(smallFont);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    if (m_credits) {
        m_creditsView = new QTextEdit(this);
        m_creditsView->setObjectName(QStringLiteral("credits"));
        m_creditsView->setReadOnly(true);
        // The view does not take ownership of the document, so m_credits holds a share of it for
        // the panel.
        m_creditsView->setDocument(m_credits.get());
        m_creditsView->setMaximumHeight(260);
        layout->addSpacing(8);
        layout->addWidget(m_creditsView);
    }
    if (!options.copyright.isEmpty()) {
        m_copyrightLabel = new QLabel(options.copyright, this);
        m_copyrightLabel->setFont(smallFont);
        m_copyrightLabel->setWordWrap(true);
        m_copyrightLabel->setAlignment(Qt::AlignCenter);
        layout->addSpacing(6);
        layout->addWidget(m_copyrightLabel);
    }
}
