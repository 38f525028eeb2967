/*
 * Gives QAction the extra traits of the application's menu items by storing them as dynamic
 * properties on the item, and its action in a small child object. The visible text is put together
 * from indentation, plain title and suffix, so the plain title is stored apart whenever the text
 * holds more than that. The mixed state borrows the item's icon and keeps the real one aside until
 * the state changes. Copying relies on this layout: it transfers properties by name and makes a
 * new action child.
 */
#include "foundation/gui/ZRMenuItemExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
const char* const kPlainTitleProperty = "ZRPlainTitle";
const char* const kTitleSuffixProperty = "ZRTitleSuffix";
const char* const kTargetControlProperty = "ZRTargetControl";
const char* const kActionNameProperty = "ZRActionName";
const char* const kActionLinkName = "ZRItemActionLink";
const char* const kStateProperty = "ZRState";
const char* const kOwnIconProperty = "ZROwnIcon";
const char* const kAlternateProperty = "ZRAlternate";
const char* const kIndentationProperty = "ZRIndentation";

// One em space for each level, so level 2 puts two in front of the title; a missing or negative
// level gives none.
QString indentationPrefix(const QAction* item)
{
    return QString(std::max(0, item->property(kIndentationProperty).toInt()), QChar(0x2003));
}

// The dash of the mixed state, drawn where the check mark would be.
const QIcon& mixedStateIcon()
{
    // Drawn at the first use and not at program start, because a QPixmap needs the running
    // application object.
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(QColor(60, 60, 60), 2));
        painter.drawLine(QPointF(4, 8), QPointF(12, 8));
        return QIcon(pixmap);
    }();
    return icon;
}
} // namespace

QString plainTitle(const QAction* item)
{
    if (!item)
        return QString();
    // No stored title means that the text has neither suffix nor indentation and is the plain
    // title itself.
    const QVariant stored = item->property(kPlainTitleProperty);
    return stored.isValid() ? stored.toString() : item->text();
}

QString titleSuffix(const QAction* item) { return item ? item->property(kTitleSuffixProperty).toString() : QString(); }

void setTitle(QAction* item, const QString& title, const QString& suffix, qreal size)
{
    if (!item)
        return;
    // A null title keeps the current plain title, whereas an empty but non-null one replaces it.
    // The same distinction holds for the suffix, where null means none.
    const QString base = title.isNull() ? plainTitle(item) : title;
    const QString indentation = indentationPrefix(item);
    if (suffix.isNull()) {
        if (title.isNull())
            return;
        // Setting an invalid QVariant removes the property, so plainTitle reads the text again.
        // With indentation the title must stay stored, or the em spaces would count as part of it.
        item->setProperty(kPlainTitleProperty, indentation.isEmpty() ? QVariant() : QVariant(title));
        item->setProperty(kTitleSuffixProperty, QVariant());
        item->setText(indentation + title);
        return;
    }
    item->setProperty(kPlainTitleProperty, base);
    item->setProperty(kTitleSuffixProperty, suffix);
    QFont font = item->font();
    // The size applies to the whole item, title and suffix alike, since a QAction has a single
    // font.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    item->setFont(font);
    // At level 1, title "Open" and suffix " (2)" show as an em space followed by "Open (2)", while
    // plainTitle still answers "Open".
    item->setText(indentation + base + suffix);
}

void setIndentationOfItem(QAction* item, int level)
{
    if (!item)
        return;
    // Title and suffix are read before the text is rebuilt; afterwards an unstored title could no
    // longer be told from its indentation.
    const QString title = plainTitle(item);
    const QString suffix = titleSuffix(item);
    item->setProperty(kIndentationProperty, std::max(0, level));
    item->setProperty(kPlainTitleProperty, title);
    item->setText(indentationPrefix(item) + title + suffix);
}

int indentationOfItem(const QAction* item) { return item ? item->property(kIndentationProperty).toInt() : 0; }

void setTitleSuffix(QAction* item, const QString& suffix, qreal size) { setTitle(item, QString(), suffix, size); }

void setTargetControl(QAction* item, QAbstractButton* control)
{
    if (!item)
        return;
    // The connection is made once, at the first call. Later calls just swap the control in the
    // property, which stays valid even for a null control, so a click is never delivered twice.
    const bool connected = item->property(kTargetControlProperty).isValid();
    item->setProperty(kTargetControlProperty, QVariant::fromValue(QPointer<QAbstractButton>(control)));
    if (!connected) {
        QObject::connect(item, &QAction::triggered, item, [item] {
            // Looked up when the item is chosen, so the latest control is used; the QPointer reads
            // null once that control is destroyed.
            QAbstractButton* target = targetControl(item);
            if (!target)
                return;
            // Controls with click requests of their own (the context buttons) get
            // the request; other buttons are clicked.
            if (target->metaObject()->indexOfMethod("performClick(QObject*)") >= 0)
                QMetaObject::invokeMethod(target, "performClick", Q_ARG(QObject*, item));
            else
                target->click();
        });
    }
}

QAbstractButton* targetControl(const QAction* item)
{
    return item ? item->property(kTargetControlProperty).value<QPointer<QAbstractButton>>().data() : nullptr;
}

void setRepresentedObject(QAction* item, const ZRValue& object)
{
    // A nil value clears the data, so representedObject answers nil again.
    if (item)
        item->setData(object.isNil() ? QVariant() : QVariant::fromValue(object));
}

ZRValue representedObject(const QAction* item)
{
    if (!item)
        return {};
    const QVariant data = item->data();
    // The exact type is required because canConvert also accepts types that could merely be
    // converted to a ZRValue.
    if (data.canConvert<ZRValue>() && data.metaType() == QMetaType::fromType<ZRValue>())
        return data.value<ZRValue>();
    // Strings put directly into the item's data are accepted as well; other foreign data counts as
    // nil.
    if (data.typeId() == QMetaType::QString)
        return ZRValue(data.toString());
    return {};
}

// An item without a tag reads as 0, the same as one tagged 0.
int tagOfItem(const QObject* item) { return item ? item->property("tag").toInt() : 0; }

void setTagOfItem(QObject* item, int tag)
{
    if (item)
        item->setProperty("tag", tag);
}

// --- Actions ---

namespace {
// The action of an item: what choosing it does, kept by a small child of the item
// so that a new action replaces it and a copy of the item can take it over.
class ZRItemActionLink : public QObject {
public:
    ZRItemActionLink(QAction* item, QObject* target, std::function<void(QAction*)> perform)
        : QObject(item)
        , target(target)
        , hasTarget(target != nullptr)
        , perform(std::move(perform))
    {
        setObjectName(QString::fromLatin1(kActionLinkName));
        // The link is the connection's context, so deleting the link also ends the connection.
        QObject::connect(item, &QAction::triggered, this, [this, item] {
            // An item outliving its target does nothing when chosen.
            if (this->perform && (!hasTarget || this->target))
                this->perform(item);
        });
    }
    QPointer<QObject> target;
    // A null `target` alone could mean that none was given or that it has been destroyed; this
    // flag tells the two apart.
    bool hasTarget;
    std::function<void(QAction*)> perform;
};

// The link class has no meta-object of its own, so the object name is what distinguishes it from
// other children of the item.
ZRItemActionLink* actionLinkOf(const QAction* item)
{
    return item ? item->findChild<ZRItemActionLink*>(QString::fromLatin1(kActionLinkName), Qt::FindDirectChildrenOnly)
                : nullptr;
}
} // namespace

void setItemAction(QAction* item, QObject* target, const QString& name, std::function<void(QAction*)> perform)
{
    if (!item)
        return;
    // An item has one action at a time. Removing the old one also disables the item, which is why
    // it is enabled again at the end.
    removeItemAction(item);
    item->setProperty(kActionNameProperty, name);
    new ZRItemActionLink(item, target, std::move(perform));
    item->setEnabled(true);
}

void removeItemAction(QAction* item)
{
    if (!item)
        return;
    // Detaching the link takes it out of the item's children, which lets the loop end. Deletion is
    // deferred because the link's own function may be what is replacing the action; the disconnect
    // stops it from firing until then.
    while (ZRItemActionLink* link = actionLinkOf(item)) {
        QObject::disconnect(item, nullptr, link, nullptr);
        link->setParent(nullptr);
        link->deleteLater();
    }
    item->setProperty(kActionNameProperty, QVariant());
    item->setEnabled(false);
}

QAction* copyOfItem(const QAction* item, QObject* parent)
{
    if (!item)
        return nullptr;
    if (item->isSeparator()) {
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        return separator;
    }
    auto* copy = new QAction(item->text(), parent);
    copy->setObjectName(item->objectName());
    copy->setFont(item->font());
    copy->setIcon(item->icon());
    copy->setShortcut(item->shortcut());
    copy->setData(item->data());
    // The item's own icon is among these, so a copy made in the mixed state can still return to
    // its real icon.
    for (const char* name :
        { kPlainTitleProperty, kTitleSuffixProperty, kOwnIconProperty, kAlternateProperty, kIndentationProperty, "tag" })
        copy->setProperty(name, item->property(name));
    if (const ZRItemActionLink* link = actionLinkOf(item))
        setItemAction(copy, link->hasTarget ? link->target.data() : nullptr, actionNameOfItem(item), link->perform);
    // Must follow setItemAction, which enables the copy whatever the source's state.
    copy->setEnabled(item->isEnabled());
    copy->setVisible(item->isVisible());
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    // Copied directly and not through setStateOfItem: the copy already shows the dash if the
    // source is mixed, and that function would save the dash as the item's own icon.
    copy->setProperty(kStateProperty, item->property(kStateProperty));
    return copy;
}

QString actionNameOfItem(const QAction* item)
{
    return item ? item->property(kActionNameProperty).toString() : QString();
}

QObject* targetOfItem(const QAction* item)
{
    const ZRItemActionLink* link = actionLinkOf(item);
    return link ? link->target.data() : nullptr;
}

// --- State ---

void setStateOfItem(QAction* item, ZRMenuItemState state)
{
    if (!item)
        return;
    // From Off over Mixed to On: the icon is saved and the dash shown unchecked, then the icon
    // comes back and the check mark appears. Setting Mixed twice leaves the saved icon untouched.
    const ZRMenuItemState old = stateOfItem(item);
    if (old == ZRMenuItemState::Mixed && state != ZRMenuItemState::Mixed)
        item->setIcon(item->property(kOwnIconProperty).value<QIcon>());
    if (state == ZRMenuItemState::Mixed && old != ZRMenuItemState::Mixed) {
        item->setProperty(kOwnIconProperty, QVariant::fromValue(item->icon()));
        item->setIcon(mixedStateIcon());
    }
    item->setProperty(kStateProperty, int(state));
    // Only items that were ever on or mixed become checkable, so that plain items
    // keep their plain look.
    if (state != ZRMenuItemState::Off || item->isCheckable()) {
        item->setCheckable(true);
        // Mixed counts as unchecked for Qt, since the dash is drawn as the icon.
        item->setChecked(state == ZRMenuItemState::On);
    }
}

void setStateOfItem(QAction* item, bool on) { setStateOfItem(item, on ? ZRMenuItemState::On : ZRMenuItemState::Off); }

ZRMenuItemState stateOfItem(const QAction* item)
{
    if (!item)
        return ZRMenuItemState::Off;
    // The stored state comes first because isChecked cannot express Mixed; items never given a
    // state fall back to their check mark.
    const QVariant stored = item->property(kStateProperty);
    if (stored.isValid())
        return ZRMenuItemState(stored.toInt());
    return item->isChecked() ? ZRMenuItemState::On : ZRMenuItemState::Off;
}

void setIconOfItem(QAction* item, const QIcon& icon)
{
    if (!item)
        return;
    // While the dash is showing, the new icon is put aside and appears when the mixed state ends.
    if (stateOfItem(item) == ZRMenuItemState::Mixed)
        item->setProperty(kOwnIconProperty, QVariant::fromValue(icon));
    else
        item->setIcon(icon);
}

// --- Alternates ---

void setAlternateOfItem(QAction* item, ZRAlternateModifiers modifiers)
{
    if (!item)
        return;
    item->setProperty(kAlternateProperty, int(modifiers));
    // Hidden until its modifiers are held in the open menu.
    item->setVisible(modifiers == ZRAlternateModifiers::None);
}

ZRAlternateModifiers alternateModifiersOfItem(const QAction* item)
{
    return item ? ZRAlternateModifiers(item->property(kAlternateProperty).toInt()) : ZRAlternateModifiers::None;
}

ZRAlternateModifiers alternateModifiersForKeyboardModifiers(Qt::KeyboardModifiers modifiers)
{
    // Other bits, such as the keypad's, are dropped because the comparisons below are exact. Ctrl
    // alone or Alt with Shift matches none of them and gives None.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Either key alone selects the Option alternates, so Shift works as well as Alt.
    if (modifiers == Qt::AltModifier || modifiers == Qt::ShiftModifier)
        return ZRAlternateModifiers::Option;
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return ZRAlternateModifiers::ControlOption;
    if (modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return ZRAlternateModifiers::ControlOptionCommand;
    return ZRAlternateModifiers::None;
}

QString optionKeyName() { return QStringLiteral("Alt"); }
