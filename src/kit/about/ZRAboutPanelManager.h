#pragma once

#include "kit/about/ZRStandardAboutPanel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QPushButton;

// Shows the About panel with the credits of the resource "Credits.txt" (sorted as
// the file browser sorts, the logo image below them) and a rights line made of
// the application's rights notice and the credits file's "=> " line, with a small
// "EULA" button in the panel's title area that opens the licence agreement.
// Short credits show without scroll bars. One manager per process; main thread.
class ZRAboutPanelManager : public QObject {
    Q_OBJECT
public:
    static ZRAboutPanelManager& aboutPanelManager();

    // The About command.
    void orderFrontStandardAboutPanel(QObject* sender);
    // The title-area button's action: opens the licence agreement in the web
    // browser, only when its address is an https address.
    void openEULA(QObject* sender);

    // What the panel is shown with: the credits (none without credit lines and
    // image) and the rights line (empty without a "=> " line).
    static ZRStandardAboutPanel::Options standardAboutPanelOptions();
    // The licence agreement's address (docs/application-settings.md).
    static QUrl licenseAgreementURL();

private:
    ZRAboutPanelManager() = default;
    void tidyCreditsView(ZRStandardAboutPanel* panel);
};
