/*
 * Turns the engine's callbacks into questions to the delegate. An event filter on the whole
 * application notes when a mouse release or key press reaches the page's view, and
 * acceptNavigationRequest uses that time to tell the user's link clicks from a script's. The
 * delegate pointer is not owned, and it may be null: navigations are then refused, alerts dropped
 * and confirmations answered with false.
 */
#include "platform/gui/ZRWebPage.h"

#include <QApplication>
#include <QWebEngineView>
#include <QWidget>

ZRWebPage::ZRWebPage(ZRWebPageDelegate* delegate, QObject* parent)
    : QWebEnginePage(parent)
    , m_delegate(delegate)
{
    // The engine's input widget inside the view changes with its renderer, so the
    // presses are watched where they all pass.
    qApp->installEventFilter(this);
}

ZRWebNavigationAction::Kind ZRWebPage::navigationKind(NavigationType type)
{
    using Kind = ZRWebNavigationAction::Kind;
    switch (type) {
    case NavigationTypeLinkClicked:
        return Kind::LinkClicked;
    case NavigationTypeTyped:
        return Kind::Typed;
    case NavigationTypeFormSubmitted:
        return Kind::FormSubmitted;
    case NavigationTypeBackForward:
        return Kind::BackForward;
    case NavigationTypeReload:
        return Kind::Reload;
    case NavigationTypeRedirect:
        return Kind::Redirect;
    case NavigationTypeOther:
        break;
    }
    return Kind::Other;
}

bool ZRWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!m_delegate)
        return false;
    ZRWebNavigationAction action;
    action.url = url;
    action.kind = navigationKind(type);
    // Invalidating the timer uses the press up. After a click, a link request 300 ms later is
    // LinkClicked, and a second one at 500 ms reaches the delegate as Other.
    if (action.kind == ZRWebNavigationAction::Kind::LinkClicked) {
        if (hasUserActivation())
            m_userActivation.invalidate();
        else
            action.kind = ZRWebNavigationAction::Kind::Other;
    }
    action.isMainFrame = isMainFrame;
    action.sourceURL = this->url();
    return m_delegate->decidePolicyForNavigationAction(this, action);
}

bool ZRWebPage::hasUserActivation() const
{
    return m_userActivation.isValid() && m_userActivation.elapsed() <= kUserActivationMilliseconds;
}

bool ZRWebPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of every widget, so the receiver must be this page's view or lie
    // inside it. The event itself is passed on unchanged.
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWebEngineView* view = QWebEngineView::forPage(this);
        if (widget && view && (widget == view || view->isAncestorOf(widget)))
            m_userActivation.start();
    }
    return QWebEnginePage::eventFilter(watched, event);
}

QWebEnginePage* ZRWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void ZRWebPage::javaScriptAlert(const QUrl&, const QString& message)
{
    if (m_delegate)
        m_delegate->runJavaScriptAlertPanelWithMessage(this, message);
}

bool ZRWebPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    return m_delegate && m_delegate->runJavaScriptConfirmPanelWithMessage(this, message);
}
