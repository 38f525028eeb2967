/*
 * Turns a link value into a URL, sets up or clears the field's button to match, and follows the
 * link when the button's action runs. The text setters all end in setPlainStringValue, which goes
 * straight to the base class. The three-argument setter is the one place where link, target,
 * action, image and tool tip change together. goToLinkURL works from the stored URL alone.
 */
#include "kit/controls/ZRLinkTextField.h"

#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "kit/controls/ZRStatusFieldsDelegate.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>

QUrl ZRLinkTextField::linkURLFromValue(const QVariant& link)
{
    if (link.typeId() == QMetaType::QUrl)
        return link.toUrl();
    if (link.typeId() != QMetaType::QString)
        return {};
    const QString text = link.toString();
    if (text.isEmpty())
        return {};
    for (const char* prefix : { "http://", "https://", "ftp://", "mailto:" }) {
        if (text.startsWith(QLatin1String(prefix)))
            return QUrl(text);
    }
    return QUrl::fromLocalFile(text);
}

void ZRLinkTextField::setStringValue(const QString& text, const QVariant& link, const QString& toolTip)
{
    m_linkURL = linkURLFromValue(link);
    if (m_linkURL.isEmpty()) {
        setTarget(nullptr);
        setAction(nullptr);
        setActionButtonImage(QImage());
    } else {
        setTarget(this);
        // The lambda captures nothing and the cast is unchecked, so the action must be sent with a
        // ZRLinkTextField as its sender.
        setAction([](ZRActionButtonTextField* sender) { static_cast<ZRLinkTextField*>(sender)->goToLinkURL(sender); });
        setActionButtonImage(ZRImageNamed(QStringLiteral("ZRLinkArrow")));
    }
    setActionButtonToolTip(toolTip);
    setPlainStringValue(text);
}

void ZRLinkTextField::setStringValue(const QString& text, const QVariant& link)
{
    const QUrl url = linkURLFromValue(link);
    setStringValue(text, link, url.isEmpty() ? QString() : url.toString());
}

void ZRLinkTextField::setStringValueClearLink(const QString& text, bool clearLink)
{
    // Keeping the link needs the plain setter: setStringValue(text) would come back here with
    // clearLink true and drop it.
    if (clearLink)
        setStringValue(text, QVariant());
    else
        setPlainStringValue(text);
}

void ZRLinkTextField::setStringValue(const QString& text)
{
    setStringValueClearLink(text, true);
}

void ZRLinkTextField::goToLinkURL(QObject*)
{
    const auto cannotOpen = [this] {
        ZRLog(QStringLiteral("[ZRLinkTextField] cannot open <%1>").arg(m_linkURL.isEmpty() ? QStringLiteral("(null)") : m_linkURL.toString()));
        QApplication::beep();
    };
    if (m_linkURL.isEmpty()) {
        cannotOpen();
        return;
    }
    if (m_linkURL.isLocalFile()) {
        const QString path = m_linkURL.toLocalFile();
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            showInFinder(path);
            return;
        }
        // A missing file is not the end: after this log line the URL still goes to openUrl, and
        // the beep comes only if that fails too.
        ZRLog(QStringLiteral("[ZRLinkTextField] cannot reveal <%1> (original URL: <%2>)").arg(path, m_linkURL.toString()));
    }
    if (!QDesktopServices::openUrl(m_linkURL))
        cannotOpen();
}

bool ZRLinkTextField::canChangePathLinkDisplayMode() const
{
    // The cast gives null when there is no delegate or it is of another kind. The user default is
    // read last, once the other conditions hold.
    return m_linkURL.isLocalFile() && dynamic_cast<ZRStatusFieldsDelegate*>(delegate())
        && !actionButtonImage().isNull()
        && ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Path Link Display Mode Can Be Toggled"));
}
