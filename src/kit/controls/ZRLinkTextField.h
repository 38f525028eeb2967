#pragma once

#include "kit/controls/ZRActionButtonTextField.h"

#include <QUrl>
#include <QVariant>

// An action-button text field that carries a link: its button (the image
// "ZRLinkArrow") reveals a file link in the file manager or opens any other link.
// A click on the text may toggle the status line between a movie's location and
// its name (see canChangePathLinkDisplayMode).
class ZRLinkTextField : public ZRActionButtonTextField {
    Q_OBJECT
public:
    using ZRActionButtonTextField::ZRActionButtonTextField;

    // The link may be a URL, taken as it is, or a string: one beginning with
    // "http://", "https://", "ftp://" or "mailto:" is a URL, any other a file
    // path. Anything else, or nothing, means no link and no button. The tool tip
    // becomes the button's.
    void setStringValue(const QString& text, const QVariant& link, const QString& toolTip);
    // The tool tip is the link itself.
    void setStringValue(const QString& text, const QVariant& link);
    // Clearing drops the link; otherwise only the text changes.
    void setStringValueClearLink(const QString& text, bool clearLink);
    // Sets the text and drops the link.
    void setStringValue(const QString& text) override;

    QUrl linkURL() const { return m_linkURL; }
    void setLinkURL(const QUrl& url) { m_linkURL = url; }

    // The button's action: reveals a file link in the file manager; opens a link
    // that is no file, or a file that cannot be revealed. Failures are logged and
    // answered with a beep.
    void goToLinkURL(QObject* sender);

    // Only for a file link with a button, a delegate that refreshes the status
    // lines and the user default "Path Link Display Mode Can Be Toggled".
    bool canChangePathLinkDisplayMode() const override;

    // The URL a link argument stands for (see setStringValue); empty for none.
    static QUrl linkURLFromValue(const QVariant& link);

private:
    void setPlainStringValue(const QString& text) { ZRActionButtonTextField::setStringValue(text); }

    QUrl m_linkURL;
};
