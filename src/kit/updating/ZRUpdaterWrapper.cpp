/*
 * Turns the updater's answers into a stored record of the last check and shows that record in the
 * preferences and the Updates menu. The delegate methods lead through setUpdateVersion or
 * setUpdateCheckFailed to recordOutcome, which edits the record, saves it to the user defaults and
 * refreshes the controls. The texts are built from the record on demand, and only while it belongs
 * to the running version. Commands from the menu or the preferences go the other way, to the
 * shared updater, which holds the setting for automatic checks.
 */
#include "kit/updating/ZRUpdaterWrapper.h"

#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "kit/updating/ZRDiskIcon.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QMenu>

const QString ZRUpdaterWrapper::kStatusKey = QStringLiteral("ZRUpdaterWrapper Status");
const QString ZRUpdaterWrapper::kCurrentVersionKey = QStringLiteral("Current Version");
const QString ZRUpdaterWrapper::kUpdateVersionKey = QStringLiteral("Update Version");
const QString ZRUpdaterWrapper::kCheckDateKey = QStringLiteral("Check Date");
const QString ZRUpdaterWrapper::kCheckFailedKey = QStringLiteral("Check Failed");

namespace {
const QString kFallbackRequest = QStringLiteral("updaterDidNotFindUpdateFallback");
const QString kToggleItemName = QStringLiteral("toggleAutomaticChecking");
} // namespace

ZRUpdaterWrapper& ZRUpdaterWrapper::sharedUpdaterWrapper()
{
    static ZRUpdaterWrapper* const wrapper = [] {
        auto* made = new ZRUpdaterWrapper;
        // Outcomes reach the record only once this deferred call has run; it also starts the cycle
        // of automatic checks.
        ZRDelayedPerformer::performSelector(
            made, QStringLiteral("becomeUpdaterDelegate"), [made] { made->becomeUpdaterDelegate(); }, 0);
        return made;
    }();
    return *wrapper;
}

ZRUpdaterWrapper::ZRUpdaterWrapper() = default;

QString ZRUpdaterWrapper::currentShortVersionString()
{
    return ZRBundleInfo::shortVersionString();
}

void ZRUpdaterWrapper::becomeUpdaterDelegate()
{
    // The updater keeps a plain pointer to its delegate. That holds because the shared wrapper is
    // never deleted.
    sharedUpdater().setDelegate(this);
    sharedUpdater().resetUpdateCycle();
}

// --- Actions ---

void ZRUpdaterWrapper::checkForUpdates(QObject* sender)
{
    sharedUpdater().checkForUpdates(sender);
}

bool ZRUpdaterWrapper::checksAutomatically() const
{
    return sharedUpdater().automaticallyChecksForUpdates();
}

void ZRUpdaterWrapper::toggleAutomaticChecking(QObject* sender)
{
    // The new value is derived from the stored setting, not from the sender's check mark, which Qt
    // may already have flipped.
    const bool automatically = !checksAutomatically();
    sharedUpdater().setAutomaticallyChecksForUpdates(automatically);
    // A click has already changed the check box itself, so it is set only when the change came
    // from elsewhere, such as the menu.
    if (m_autoUpdateCheckingButton && sender != m_autoUpdateCheckingButton.data())
        m_autoUpdateCheckingButton->setChecked(automatically);
}

QUrl ZRUpdaterWrapper::productPageURL()
{
    const QString name = ZRBundleInfo::bundleName();
    if (name.isEmpty())
        return {};
    const QString base = ZRBundleInfo::settingForKey(
        QStringLiteral("ZRUpdaterWrapper: Product Page Base URL"), QStringLiteral("ZRProductPageBaseURL"));
    // The name is appended as it is, so the base address must end with its own separator. "My App"
    // becomes "myapp".
    return QUrl(base + QString(name).remove(QLatin1Char(' ')).toLower());
}

void ZRUpdaterWrapper::visitProductPage(QWidget* sender)
{
    if (!sender) {
        QApplication::beep();
        return;
    }
    // A tool tip on the sender takes the place of the product page and must then hold a complete
    // address.
    const QUrl address = sender->toolTip().isEmpty() ? productPageURL() : QUrl(sender->toolTip());
    // The scheme test also catches a product page built without a base address, which would be
    // just the bare name.
    if (address.isEmpty() || !address.isValid() || address.scheme().isEmpty()) {
        QApplication::beep();
        return;
    }
    QDesktopServices::openUrl(address);
}

// --- The status ---

ZRDictionary ZRUpdaterWrapper::status()
{
    // Read from the user defaults once and then kept in memory; a later change to the stored
    // default from elsewhere is not seen.
    if (!m_status) {
        const ZRDictionary stored = ZRUserDefaults::standardUserDefaults().dictionaryForKey(kStatusKey);
        m_status = stored ? stored.deeplyMutableCopy() : ZRDictionary();
        if (!m_status)
            m_status = ZRDictionary::create();
    }
    return m_status;
}

// Takes three cases. A failure or a version, even an empty one, is stamped with the time of the
// check. A nil version without a failure is no check result: it drops the stored version but
// leaves the date and the failure mark alone.
void ZRUpdaterWrapper::recordOutcome(const ZRValue& updateVersion, bool failed)
{
    // An outcome has arrived, so the fallback planned in updaterDidFinishLoadingAppcast must not
    // run and overwrite it with a failure.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this, kFallbackRequest);
    ZRDictionary record = status();
    const QString running = currentShortVersionString();
    if (running.isEmpty())
        record.removeObjectForKey(kCurrentVersionKey);
    else
        record.setObject(running, kCurrentVersionKey);
    if (failed || !updateVersion.isNil()) {
        record.setObject(quint64(ZRDate::now().secondsSince1970), kCheckDateKey);
        record.setObject(updateVersion, kUpdateVersionKey);
        if (failed)
            record.setBool(true, kCheckFailedKey);
        else
            record.removeObjectForKey(kCheckFailedKey);
    } else {
        record.removeObjectForKey(kUpdateVersionKey);
    }
    ZRUserDefaults::standardUserDefaults().setObject(record, kStatusKey);
    updateControls();
}

void ZRUpdaterWrapper::setUpdateVersion(const QString& version)
{
    // isNull separates a null string from an empty one: null becomes a nil value, while an empty
    // string stays a value and means that nothing newer was found.
    recordOutcome(version.isNull() ? ZRValue() : ZRValue(version), false);
}

void ZRUpdaterWrapper::setUpdateCheckFailed()
{
    recordOutcome(ZRValue(), true);
}

void ZRUpdaterWrapper::updaterDidNotFindUpdateFallback()
{
    setUpdateCheckFailed();
}

QString ZRUpdaterWrapper::statusDescription()
{
    const QString running = currentShortVersionString();
    const ZRDictionary record = status();
    // A record made by another version says nothing about this one. If 2.0 recorded that 2.1 is
    // available, the message disappears once 2.1 is running.
    if (running.isEmpty() || record.stringForKey(kCurrentVersionKey) != running)
        return {};
    const QString name = ZRBundleInfo::bundleName();
    // The failure mark is tested first, so it wins over whatever version the record holds.
    if (record.boolForKey(kCheckFailedKey))
        return ZRLocalizedString("%1 could not check for updates").arg(name);
    if (!record.containsKey(kUpdateVersionKey))
        return {};
    const QString update = record.stringForKey(kUpdateVersionKey);
    if (update.isEmpty())
        return ZRLocalizedString("%1 is up to date").arg(name);
    return ZRLocalizedString("%1 %2 is now available").arg(name, update);
}

QString ZRUpdaterWrapper::statusDateDescription()
{
    const ZRValue date = status().objectForKey(kCheckDateKey);
    if (date.isNil())
        return {};
    // recordOutcome stores the date as whole seconds since 1970, not as a date value, so it is
    // converted back here.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(date.unsignedLongLongValue()));
    const QLocale locale;
    return ZRLocalizedString("Last check: %1")
        .arg(locale.toString(when.date(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(when.time(), QLocale::ShortFormat));
}

void ZRUpdaterWrapper::updateControls()
{
    // The check box stands for the preferences as a whole: without it the labels are not touched
    // either. The outlets are QPointers, which turn null when their widgets are destroyed.
    if (!m_autoUpdateCheckingButton)
        return;
    m_autoUpdateCheckingButton->setChecked(checksAutomatically());
    const QString description = statusDescription();
    if (m_statusTextField)
        m_statusTextField->setText(description);
    // The date appears only beside a description, so the date of an outcome that no longer applies
    // is hidden with it.
    if (m_statusDateTextField)
        m_statusDateTextField->setText(description.isEmpty() ? QString() : statusDateDescription());
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updatePreferencesWindowFrame();
}

// --- The Updates menu ---

QAction* ZRUpdaterWrapper::controlsSubmenuItem()
{
    // The menu has no parent and the item is its child, so deleting the menu deletes the item too.
    // The item is not among the menu's own actions, so it survives the clear() in menuNeedsUpdate.
    auto* menu = new QMenu(ZRLocalizedString("Updates"));
    auto* item = new QAction(ZRLocalizedString("Updates"), menu);
    item->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    return item;
}

void ZRUpdaterWrapper::menuNeedsUpdate(QMenu* menu)
{
    if (!menu)
        return;
    // Rebuilt at each opening so that the status rows are current; clear() also deletes the
    // actions made last time, and their connections end with them.
    menu->clear();
    QAction* checkNow = menu->addAction(ZRLocalizedString("Check Now..."));
    // The action is passed as the sender because a non-null sender marks the check as the user's,
    // who then gets an alert.
    connect(checkNow, &QAction::triggered, this, [this, checkNow] { checkForUpdates(checkNow); });
    const QString description = statusDescription();
    if (!description.isEmpty()) {
        menu->addSeparator();
        menu->addAction(description)->setEnabled(false);
        const QString date = statusDateDescription();
        if (!date.isEmpty())
            menu->addAction(date)->setEnabled(false);
    }
    menu->addSeparator();
    QAction* automatic = menu->addAction(ZRLocalizedString("Check Automatically"));
    automatic->setObjectName(kToggleItemName);
    automatic->setCheckable(true);
    // Connected to triggered, which setChecked does not emit, so validateMenuItem can set the mark
    // without toggling the setting.
    connect(automatic, &QAction::triggered, this, [this, automatic] { toggleAutomaticChecking(automatic); });
    validateMenuItem(automatic);
}

bool ZRUpdaterWrapper::validateMenuItem(QAction* item)
{
    if (item && item->objectName() == kToggleItemName)
        item->setChecked(checksAutomatically());
    return true;
}

// --- The updater's answers ---

void ZRUpdaterWrapper::updaterDidFinishLoadingAppcast(ZRUpdater*)
{
    // Planned for a later pass of the event loop. The updater's answer normally comes within the
    // current call and cancels it through recordOutcome; if none comes, the check is recorded as
    // failed.
    ZRDelayedPerformer::performSelector(this, kFallbackRequest, [this] { updaterDidNotFindUpdateFallback(); }, 0);
}

void ZRUpdaterWrapper::updaterDidFindValidUpdate(ZRUpdater*, const ZRAppcastItem& item)
{
    setUpdateVersion(item.displayVersionString);
}

void ZRUpdaterWrapper::updaterDidNotFindUpdate(ZRUpdater*)
{
    setUpdateVersion(QString(QLatin1String("")));
}

void ZRUpdaterWrapper::updaterDidFailCheck(ZRUpdater*, const QString&)
{
    setUpdateCheckFailed();
}

// --- Icons ---

QIcon ZRUpdaterWrapper::diskIconNamed(const QString& templateImageName, qreal, const QColor& highlightColor,
    const QColor& borderColor, const QColor& backgroundColor)
{
    // Drawn at whatever size it is shown at, so the size only names the icon's
    // intended size to its users.
    return ZRDiskIconWithTemplateImage(templateImageName, highlightColor, borderColor, backgroundColor);
}

QIcon ZRUpdaterWrapper::updateIconWithSize(qreal size)
{
    // The invalid colours ask for the defaults: a blue disk, a white glyph and no border. The last
    // colour of diskIconNamed paints the glyph, not the disk.
    return diskIconNamed(QStringLiteral("NSRefreshFreestandingTemplate"), size, QColor(), QColor(), QColor());
}
