#include "platform/gui/ZRWebPage.h"

ZRWebPage::ZRWebPage(ZRWebPageDelegate* delegate, QObject* parent)
    : QWebEnginePage(parent)
    , m_delegate(delegate)
{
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
    action.isMainFrame = isMainFrame;
    action.sourceURL = this->url();
    return m_delegate->decidePolicyForNavigationAction(this, action);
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
