#pragma once

#include "kit/updating/ZRUpdater.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// The application's one contact with its updater: it starts checks, turns
// automatic checking on and off, remembers the outcome of the last check in the
// user default "ZRUpdaterWrapper Status" and describes it in the preferences and
// in the "Updates" menu, opens the product's web page, and draws the round disk
// icons of the main window's toolbar. A check that fails, or a feed that loads
// without an answer, is recorded and shown as failed. Main thread only.
class ZRUpdaterWrapper : public QObject, public ZRUpdaterDelegate {
    Q_OBJECT
public:
    // Made on first use; it becomes the updater's delegate on the next pass of the
    // event loop.
    static ZRUpdaterWrapper& sharedUpdaterWrapper();
    static ZRUpdater& sharedUpdater() { return ZRUpdater::sharedUpdater(); }
    static QString currentShortVersionString();

    // A square disk icon of the size (drawn afresh at every size it is shown at);
    // invalid colours take the defaults.
    static QIcon diskIconNamed(const QString& templateImageName, qreal size, const QColor& highlightColor,
        const QColor& borderColor, const QColor& backgroundColor);
    static QIcon updateIconWithSize(qreal size);

    // Status record keys.
    static const QString kStatusKey;         // "ZRUpdaterWrapper Status"
    static const QString kCurrentVersionKey; // "Current Version"
    static const QString kUpdateVersionKey;  // "Update Version"
    static const QString kCheckDateKey;      // "Check Date"
    static const QString kCheckFailedKey;    // "Check Failed"

    void becomeUpdaterDelegate();
    // After the preferences' controls are connected.
    void awakeFromNib() { updateControls(); }

    void checkForUpdates(QObject* sender);
    // Inverts automatic checking; a sender other than the check box also sets the box.
    void toggleAutomaticChecking(QObject* sender);
    bool checksAutomatically() const;
    // Opens the sender's tool tip, or the product page, in the web browser.
    void visitProductPage(QWidget* sender);
    // The product page: the base address of the settings and the application's
    // name without blanks, in lower case.
    static QUrl productPageURL();

    ZRDictionary status();
    // The outcome of a check: a found version, the empty string for none, or null
    // to keep the last outcome.
    void setUpdateVersion(const QString& version);
    // A check that failed.
    void setUpdateCheckFailed();
    // A feed that loaded without an answer counts as a failed check.
    void updaterDidNotFindUpdateFallback();
    QString statusDescription();
    QString statusDateDescription();
    void updateControls();

    // A new "Updates" item whose submenu is filled each time it opens.
    QAction* controlsSubmenuItem();
    void menuNeedsUpdate(QMenu* menu);
    bool validateMenuItem(QAction* item);

    // The preferences' outlets.
    void setAutoUpdateCheckingButton(QAbstractButton* button) { m_autoUpdateCheckingButton = button; }
    void setStatusTextField(QLabel* field) { m_statusTextField = field; }
    void setStatusDateTextField(QLabel* field) { m_statusDateTextField = field; }
    QAbstractButton* autoUpdateCheckingButton() const { return m_autoUpdateCheckingButton; }

    // ZRUpdaterDelegate.
    void updaterDidFinishLoadingAppcast(ZRUpdater* updater) override;
    void updaterDidFindValidUpdate(ZRUpdater* updater, const ZRAppcastItem& item) override;
    void updaterDidNotFindUpdate(ZRUpdater* updater) override;
    void updaterDidFailCheck(ZRUpdater* updater, const QString& reason) override;

private:
    ZRUpdaterWrapper();
    void recordOutcome(const ZRValue& updateVersion, bool failed);

    QPointer<QAbstractButton> m_autoUpdateCheckingButton;
    QPointer<QLabel> m_statusTextField;
    QPointer<QLabel> m_statusDateTextField;
    ZRDictionary m_status;
};
