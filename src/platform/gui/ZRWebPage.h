#pragma once

#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>

class ZRWebPage;

// A navigation the page asks about before it follows it.
struct ZRWebNavigationAction {
    enum class Kind { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
    QUrl url;
    Kind kind = Kind::Other;
    bool isMainFrame = true;
    // The page shown in the main frame when the request came (for a link click, the
    // page that holds the link).
    QUrl sourceURL;

    bool isMainFrameLinkClick() const { return kind == Kind::LinkClicked && isMainFrame; }
};

// What a web page asks of the window that shows it: whether to follow a
// navigation, and the answers to the page's script panels.
class ZRWebPageDelegate {
public:
    virtual ~ZRWebPageDelegate() = default;
    // True: the page loads the request; false: it stays where it is.
    virtual bool decidePolicyForNavigationAction(ZRWebPage* page, const ZRWebNavigationAction& action) = 0;
    virtual void runJavaScriptAlertPanelWithMessage(ZRWebPage* page, const QString& message) = 0;
    virtual bool runJavaScriptConfirmPanelWithMessage(ZRWebPage* page, const QString& message) = 0;
};

// The web page of our web views: every navigation request, and every script
// panel, goes to its delegate. Requests for new windows (target="_blank" links,
// window.open) are refused, so nothing opens behind the delegate's back. Without a
// delegate nothing is followed.
//
// The engine reports a script's navigation ("location.href = ...") as a link
// click too. So a link navigation counts as the user's click only when the user
// pressed a mouse button or a key in the page's view just before it (within
// kUserActivationMilliseconds, one navigation per press); otherwise it comes to
// the delegate as Kind::Other.
class ZRWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    static constexpr int kUserActivationMilliseconds = 2000;

    explicit ZRWebPage(ZRWebPageDelegate* delegate, QObject* parent = nullptr);

    ZRWebPageDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZRWebPageDelegate* delegate) { m_delegate = delegate; }

    static ZRWebNavigationAction::Kind navigationKind(NavigationType type);

    // Public, so that a request can be put through the policy as the engine would.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // Whether the user pressed a button or key in the page's view just now; a
    // link navigation takes the press up.
    bool hasUserActivation() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;

private:
    ZRWebPageDelegate* m_delegate;
    QElapsedTimer m_userActivation;
};
