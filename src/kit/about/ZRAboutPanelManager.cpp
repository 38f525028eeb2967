#include "kit/about/ZRAboutPanelManager.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "kit/about/ZRTextDocumentExtensions.h"
#include "kit/about/ZRTitlebarViews.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/ZRResources.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {
const QString kRightsLinePrefix = QStringLiteral("=> ");
constexpr int kCreditsFontSize = 10;
} // namespace

ZRAboutPanelManager& ZRAboutPanelManager::aboutPanelManager()
{
    // Created on first use and never deleted, so it remains a valid receiver for the button's
    // signal until the process ends.
    static ZRAboutPanelManager* const manager = new ZRAboutPanelManager;
    return *manager;
}

QUrl ZRAboutPanelManager::licenseAgreementURL()
{
    return QUrl(ZRBundleInfo::settingForKey(
        QStringLiteral("ZRAboutPanelManager: License Agreement URL"), QStringLiteral("ZRLicenseAgreementURL")));
}

ZRStandardAboutPanel::Options ZRAboutPanelManager::standardAboutPanelOptions()
{
    ZRStandardAboutPanel::Options options;
    QStringList credits;
    QFile file(ZRPathForResource(QStringLiteral("Credits"), QStringLiteral("txt")));
    if (file.open(QIODevice::ReadOnly)) {
        // A run of line ends counts as one, so CR LF and blank lines leave no empty credits.
        static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(lineEnds, Qt::SkipEmptyParts)) {
            if (line.startsWith(kRightsLinePrefix))
                options.copyright = QStringLiteral("%1 — %2").arg(
                    ZRBundleInfo::stringForInfoDictionaryKey(QStringLiteral("NSHumanReadableCopyright")),
                    line.mid(kRightsLinePrefix.size()));
            else
                credits.append(line);
        }
    }
    QFile image(ZRPathForResource(QStringLiteral("ZRRetinaAboutLogo"), QStringLiteral("tiff")));
    const bool hasImage = image.exists();
    if (!hasImage && credits.isEmpty())
        return options;

    // ZRSortStrings compares three ways, while std::sort needs a strict "less than"; "<= 0" would
    // break its contract for equal lines.
    std::sort(credits.begin(), credits.end(),
        [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    auto document = std::make_shared<QTextDocument>();
    document->setDefaultFont(ZRSystemFontOfSize(kCreditsFontSize));
    appendString(document.get(),
        credits.isEmpty() ? QStringLiteral("\n") : credits.join(QLatin1Char('\n')) + QStringLiteral("\n\n\n"));
    // The logo goes below the text. If it cannot be read or added, the credits are shown without
    // it.
    if (hasImage && image.open(QIODevice::ReadOnly)
        && appendImageData(document.get(), image.readAll(), QStringLiteral("ZRRetinaAboutLogo")))
        appendString(document.get(), QStringLiteral("\n"));
    // Selected only after everything is inserted, so that the logo's paragraph is centred as well;
    // merging changes the alignment and keeps other block settings.
    QTextCursor everything(document.get());
    everything.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    everything.mergeBlockFormat(centred);
    // Shared ownership keeps the document alive after this method returns.
    options.credits = document;
    return options;
}

void ZRAboutPanelManager::orderFrontStandardAboutPanel(QObject*)
{
    bool created = false;
    ZRStandardAboutPanel* panel
        = ZRStandardAboutPanel::orderFrontStandardAboutPanelWithOptions(standardAboutPanelOptions(), &created);
    // A panel that already existed got its button when it was created; going on would add a second
    // one.
    if (!created)
        return;
    tidyCreditsView(panel);
    auto* button = new QPushButton(ZRLocalizedString("EULA"));
    button->setObjectName(QStringLiteral("EULA"));
    button->setFont(ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(ZRSmallControlSize)));
    button->setFlat(false);
    // The button can be clicked but takes no keyboard focus, neither by Tab nor by the click.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, button] { openEULA(button); });
    addTitlebarView(panel, button, QSize(2, 3));
}

void ZRAboutPanelManager::tidyCreditsView(ZRStandardAboutPanel* panel)
{
    QTextEdit* credits = panel->creditsView();
    if (!credits)
        return;
    // Never sideways: lines wrap to the view's width.
    credits->setLineWrapMode(QTextEdit::WidgetWidth);
    credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height depends on where lines wrap, so the width must be set before the size is read.
    credits->document()->setTextWidth(credits->viewport()->width());
    const int contentHeight = int(std::ceil(credits->document()->size().height()));
    // Taller credits keep their frame and scroll bar, as they must be scrolled. Otherwise the
    // height is fixed at the content plus 2: a document 102.3 high is rounded up to 103 and gets
    // 105.
    if (contentHeight <= credits->maximumHeight()) {
        // The credits fit: plain text on the panel, without frame or scroll bar.
        credits->setFrameShape(QFrame::NoFrame);
        credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        credits->viewport()->setAutoFillBackground(false);
        credits->setFixedHeight(contentHeight + 2);
    }
}

void ZRAboutPanelManager::openEULA(QObject*)
{
    const QUrl address = licenseAgreementURL();
    // QUrl stores the scheme in lower case, so "HTTPS" passes too. A missing setting that yields
    // an empty URL also ends here, with a log line and nothing opened.
    if (address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        ZRLog(QStringLiteral("[ZRAboutPanelManager] cannot open <%1>: not an https address").arg(address.toString()));
        return;
    }
    QDesktopServices::openUrl(address);
}
