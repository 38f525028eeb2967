/*
 * Builds a row of button groups from a delegate's answers, keeps their selection and fits them to
 * the width. reloadData drops everything and loads the groups expanded, left to right;
 * adjustSubviews then turns groups into pop-ups or back, and runs again on a resize. Clicks and
 * setSelected end in updateSelectedState, which changes the control, then the selection list, then
 * tells the delegate. m_groups, m_selectedItems and m_separatorPositions are parallel lists
 * indexed by group, and the groups from m_firstCollapsedGroup on are the collapsed ones.
 * m_identifiers finds an item's current control, button or menu item.
 */
#include "kit/scopebar/ZRLTScopeBar.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "kit/scopebar/ZRLTScopeButton.h"
#include "kit/scopebar/ZRLTScopePopUpButton.h"
#include "platform/ZRLocalizedString.h"

#include <QAction>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {
// The width of a bar not laid out since its last reload.
constexpr double kNotLaidOut = 2147483648.0;
constexpr int kGap = 6;
// With the previous control ending at 94, x is 100 after the gap, the line is drawn at 104 and the
// next group starts at 115, which leaves 10 free on either side of the line.
constexpr int kSeparatorSlot = 15;
constexpr int kSeparatorInset = 4;
constexpr int kSeparatorHeight = 16;
// The bottom of a label lies this far above the bar's bottom edge.
constexpr int kLabelBottom = 6;
constexpr int kMinimumPopupWidth = 60;
// What a collapsed group's pop-up adds to its widest button.
constexpr double kPopupExtraWidth = 25;

// adjustSubviews estimates with this sum before a pop-up exists, and makePopupButtonForGroup
// starts from the same one: a widest button of 60 gives 85.
double collapsedWidth(double widestButtonWidth)
{
    return widestButtonWidth + kPopupExtraWidth;
}

int rightEdge(const QWidget* widget)
{
    return widget->x() + widget->width();
}

// Controls go later, not at once: the one that was clicked may be the reason
// they go, while it is still handling the click (or its menu is still open).
void discard(QObject* control)
{
    if (!control)
        return;
    // Hidden at once so that minimumWidth no longer counts it while the deletion is pending. Menu
    // items are not widgets and have nothing to hide.
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->hide();
    control->deleteLater();
}
} // namespace

ZRLTScopeBar::ZRLTScopeBar(QWidget* parent)
    : QWidget(parent)
    , m_lastWidth(kNotLaidOut)
{
    resize(width(), kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ZRLTScopeBar::~ZRLTScopeBar()
{
    m_delegate = nullptr;
    // The accessory view is the delegate's, so it is detached before QWidget's destructor would
    // delete it as a child. If it has been given another parent meanwhile, it is left alone there.
    if (m_accessoryView && m_accessoryView->parentWidget() == this) {
        m_accessoryView->hide();
        m_accessoryView->setParent(nullptr);
    }
}

void ZRLTScopeBar::setDelegate(LTScopeBarDelegate* delegate)
{
    if (m_delegate == delegate)
        return;
    // A null delegate empties the bar through reloadData. While reloading is off only the pointer
    // changes, and the old groups stay until a later reload.
    m_delegate = delegate;
    reloadData();
}

void ZRLTScopeBar::setSmartResizeEnabled(bool enabled)
{
    if (m_smartResizeEnabled == enabled)
        return;
    m_smartResizeEnabled = enabled;
    // A reload builds the groups expanded again, so turning the option off leaves no pop-ups
    // behind.
    reloadData();
}

QFont ZRLTScopeBar::barFont() const
{
    return backwardsCompatibleSystemFontOfSize(fontSize(), ZRFontWeightMedium);
}

// --- Theme hooks ---

QLabel* ZRLTScopeBar::labelFieldWithFrame(const QRect& frame)
{
    // The frame is provisional, and loadGroup sets text, font and colour afterwards; an override
    // only has to return a label that is a child of the bar.
    auto* label = new QLabel(this);
    label->setGeometry(frame);
    return label;
}

QColor ZRLTScopeBar::gradientTopColor() const { return QColor::fromRgbF(0.9, 0.9, 0.9); }
QColor ZRLTScopeBar::gradientBottomColor() const { return QColor::fromRgbF(0.75, 0.75, 0.75); }
QColor ZRLTScopeBar::borderColor() const { return QColor::fromRgbF(0.5, 0.5, 0.5); }
QColor ZRLTScopeBar::separatorColor() const { return QColor::fromRgbF(0.52, 0.52, 0.52); }
QColor ZRLTScopeBar::labelColor() const { return QColor::fromRgbF(0.45, 0.45, 0.45); }

// --- Reloading ---

void ZRLTScopeBar::clearContents()
{
    if (m_accessoryView && m_accessoryView->parentWidget() == this) {
        m_accessoryView->hide();
        m_accessoryView->setParent(nullptr);
    }
    m_accessoryView = nullptr;
    for (Group& group : m_groups) {
        discard(group.labelField);
        // A pop-up takes its menu items along.
        discard(group.popupButton);
        // While a group is expanded its buttons are children of the bar and have to be discarded
        // one by one.
        if (!group.menuMode) {
            for (QObject* button : group.buttons)
                discard(button);
        }
    }
    m_separatorPositions.clear();
    m_groups.clear();
    m_identifiers.clear();
    m_selectedItems.clear();
    m_firstCollapsedGroup = kNoCollapsedGroup;
    // Makes the next adjustSubviews run even if the width has not changed.
    m_lastWidth = kNotLaidOut;
    m_totalGroupsWidthForPopups = 0;
}

bool ZRLTScopeBar::reloadData()
{
    if (!m_canReloadData)
        return false;
    sizeToFit();
    clearContents();
    if (!m_delegate) {
        update();
        return true;
    }
    const int count = m_delegate->numberOfGroupsInScopeBar(this);
    if (count > 0) {
        int x = int(horizontalInset());
        for (int group = 0; group < count; ++group)
            loadGroup(group, x);
        // Completes the sum that loadGroup built up. Two groups with pop-ups of 85 and 65, no
        // labels and one separator come to 85 + 65 + 15 + 6 = 171.
        m_totalGroupsWidthForPopups += (count - 1) * kGap;
    }
    // Asked for before adjustSubviews, because availableWidth subtracts the view's width. Parented
    // after the groups are loaded, it also lies above their controls.
    if (QWidget* accessory = m_delegate->accessoryViewForScopeBar(this)) {
        m_accessoryView = accessory;
        if (accessory->parentWidget() != this)
            accessory->setParent(this);
        placeAccessoryView();
        accessory->show();
    }
    adjustSubviews();
    update();
    return true;
}

// Loads one group expanded and moves x past it. Groups must be loaded in index order from 0,
// because the parallel lists are appended to here and then read at index.
void ZRLTScopeBar::loadGroup(int index, int& x)
{
    const bool hasSeparator = m_delegate->scopeBarShowSeparatorBeforeGroup(this, index).value_or(index > 0);
    if (hasSeparator) {
        m_separatorPositions.append(x + kSeparatorInset);
        x += kSeparatorSlot;
        m_totalGroupsWidthForPopups += kSeparatorSlot;
    } else {
        m_separatorPositions.append(-1);
    }

    Group group;
    group.hasSeparator = hasSeparator;
    group.selectionMode = m_delegate->scopeBarSelectionModeForGroup(this, index) == 1 ? 1 : 0;
    const QString label = m_delegate->scopeBarLabelForGroup(this, index);
    if (!label.isEmpty()) {
        // Only x matters in this frame. adjustSize fits the field to its text and the move sets
        // its bottom edge, so a label 14 high lands at y = 25 - 6 - 14 = 5.
        QLabel* field = labelFieldWithFrame(QRect(x, kLabelBottom, 15, 50));
        field->setText(label);
        field->setFont(barFont());
        QPalette palette = field->palette();
        palette.setColor(field->foregroundRole(), labelColor());
        field->setPalette(palette);
        field->setAutoFillBackground(false);
        field->adjustSize();
        field->move(x, kBarHeight - kLabelBottom - field->height());
        field->show();
        group.labelField = field;
        x = int(x + field->width() + kGap);
        m_totalGroupsWidthForPopups += field->width() + kGap;
    }
    // Both lists get their entry before the items are loaded, since the code below reaches them by
    // index.
    m_groups.append(group);
    m_selectedItems.append(QStringList());

    for (const QString& identifier : m_delegate->scopeBarItemIdentifiersForGroup(this, index)) {
        Group& stored = m_groups[index];
        // m_identifiers holds one control per identifier and group, so a repeated identifier is
        // dropped and only its first occurrence becomes a button.
        if (stored.identifiers.contains(identifier))
            continue;
        stored.identifiers.append(identifier);
        const QString title = m_delegate->scopeBarTitleOfItemInGroup(this, identifier, index);
        const QImage image = m_delegate->scopeBarImageForItemInGroup(this, identifier, index);
        const auto attributes = m_delegate->scopeBarTitleAttributesForItemInGroup(this, identifier, index);
        ZRLTScopeButton* button = buttonForItem(identifier, index, title, attributes, image);
        if (const auto enabled = m_delegate->scopeBarEnableItemInGroup(this, identifier, index))
            button->setEnabled(*enabled);
        button->move(x, button->y());
        button->show();
        stored.buttons.append(button);
        x = int(x + button->width() + kGap);
        // Gaps count between buttons only: widths of 60, 50 and 40 give 60 + 6 + 50 + 6 + 40 =
        // 162, with 60 as the widest.
        stored.totalButtonsWidth += (stored.totalButtonsWidth > 0 ? kGap : 0) + button->width();
        stored.widestButtonWidth = std::max<double>(stored.widestButtonWidth, button->width());
    }
    Group& stored = m_groups[index];
    m_totalGroupsWidthForPopups += collapsedWidth(stored.widestButtonWidth);
    // Gives a radio group its one selected item from the start, without telling the delegate. As
    // clearContents emptied the selection, a reload puts a radio group back on its first item.
    if (stored.selectionMode == 0 && !stored.identifiers.isEmpty())
        updateSelectedState(true, stored.identifiers.first(), index, false);
}

void ZRLTScopeBar::placeAccessoryView()
{
    if (!m_accessoryView)
        return;
    // In a bar 400 wide with an inset of 8, a view 50 wide and 20 high goes to x = 400 - 58 = 342
    // and y = 3, rounded from 2.5.
    const int x = int(std::lround(width() - (m_accessoryView->width() + horizontalInset())));
    const int y = int(std::lround((kBarHeight - m_accessoryView->height()) / 2.0));
    m_accessoryView->move(x, y);
}

// --- Controls ---

ZRLTScopeButton* ZRLTScopeBar::buttonForItem(const QString& identifier, int group, const QString& title,
    const std::optional<ZRTextAttributes>& attributes, const QImage& image)
{
    // Serves loadGroup and expandGroup alike. Only y is settled here; the caller sets x, because
    // it depends on the buttons already placed.
    auto* button = new ZRLTScopeButton(this);
    button->setIdentifier(identifier);
    button->setTag(group);
    button->setText(title);
    button->setFont(attributes ? attributes->font : barFont());
    if (attributes && attributes->foregroundColor)
        button->setTitleColor(*attributes->foregroundColor);
    // The default font size of 12 gives regular controls, the adaptive bar's 11 small ones.
    button->setSmallControlSize(fontSize() < 11.5);
    button->setShowsBorderOnlyWhileMouseInside(true);
    button->setImage(image);
    button->sizeToFit();
    button->move(button->x(), int(std::floor((kBarHeight - button->height()) / 2.0)));
    // Matters when a group expands: the accessory view is already there, and a new child would
    // otherwise cover it.
    if (m_accessoryView)
        button->stackUnder(m_accessoryView);
    // setChecked does not emit clicked, so updating the button in updateSelectedState does not
    // lead back here.
    connect(button, &QAbstractButton::clicked, this, [this, button] { scopeButtonClicked(button); });
    setControl(button, identifier, group);
    return button;
}

QAction* ZRLTScopeBar::menuItemForItem(
    const QString& identifier, int group, const QString& title, const QIcon& image, ZRLTScopePopUpButton* popup)
{
    // The pop-up's menu owns the item and deletes it along with itself. Identifier and group
    // travel in the item's data and "tag" property, where scopeButtonClicked reads them.
    auto* item = new QAction(title, popup->menu());
    item->setCheckable(true);
    item->setIcon(image);
    item->setData(identifier);
    item->setProperty("tag", group);
    connect(item, &QAction::triggered, this, [this, item] { scopeButtonClicked(item); });
    setControl(item, identifier, group);
    return item;
}

// An identifier may occur in several groups, so its list is indexed by group and padded with
// nulls: for groups 0 and 2 it is control, null, control. Registering again replaces the control,
// which is how collapsing and expanding swap buttons and menu items.
void ZRLTScopeBar::setControl(QObject* control, const QString& identifier, int group)
{
    QList<QObject*>& controls = m_identifiers[identifier];
    while (controls.size() <= group)
        controls.append(nullptr);
    controls[group] = control;
}

QObject* ZRLTScopeBar::getButtonForItem(const QString& identifier, int group) const
{
    const auto found = m_identifiers.constFind(identifier);
    if (found == m_identifiers.constEnd() || group < 0 || group >= found->size())
        return nullptr;
    return found->at(group);
}

ZRLTScopePopUpButton* ZRLTScopeBar::popupButtonForGroup(int group) const
{
    return group >= 0 && group < m_groups.size() ? m_groups[group].popupButton : nullptr;
}

QLabel* ZRLTScopeBar::labelFieldForGroup(int group) const
{
    return group >= 0 && group < m_groups.size() ? m_groups[group].labelField : nullptr;
}

bool ZRLTScopeBar::isGroupCollapsed(int group) const
{
    return group >= 0 && group < m_groups.size() && m_groups[group].menuMode;
}

// Needs the group still expanded, because title, image and check mark are read from its buttons.
// Each entry of group.buttons is replaced by the new menu item, so the caller must have kept the
// old buttons if it wants to discard them.
ZRLTScopePopUpButton* ZRLTScopeBar::makePopupButtonForGroup(int index)
{
    Group& group = m_groups[index];
    auto* popup = new ZRLTScopePopUpButton(this);
    if (group.selectionMode == 1)
        popup->setRecessedCell(std::make_unique<LTRecessedPopUpButtonCell>());
    popup->setFont(barFont());
    popup->setSmallControlSize(fontSize() < 11.5);
    popup->resize(int(std::floor(collapsedWidth(group.widestButtonWidth))), 20);
    for (QObject*& control : group.buttons) {
        auto* button = static_cast<ZRLTScopeButton*>(control);
        QAction* item = menuItemForItem(button->identifier(), index, button->text(),
            button->image().isNull() ? QIcon() : QIcon(QPixmap::fromImage(button->image())), popup);
        item->setChecked(button->isChecked());
        popup->menu()->addAction(item);
        control = item;
    }
    // A radio pop-up is fitted once its items are in the menu; a multiple one keeps the width set
    // above. collapseGroup records the outcome as the natural width.
    if (group.selectionMode == 0)
        popup->sizeToFit();
    popup->move(popup->x(), int(std::ceil((kBarHeight - popup->height()) / 2.0)));
    return popup;
}

// A single selected item lends the pop-up its title and icon, so the menu items must already be
// registered in m_identifiers. None or several selected give a fixed text, and the border goes
// away when nothing is selected.
void ZRLTScopeBar::updateMenuTitleForGroupAtIndex(int index)
{
    if (index < 0 || index >= m_groups.size() || !m_groups[index].popupButton)
        return;
    ZRLTScopePopUpButton* popup = m_groups[index].popupButton;
    const QStringList& selected = m_selectedItems[index];
    if (selected.size() == 1) {
        auto* item = qobject_cast<QAction*>(getButtonForItem(selected.first(), index));
        popup->setText(item ? item->text() : QString());
        popup->setImage(item && !item->icon().isNull() ? item->icon().pixmap(16, 16).toImage() : QImage());
    } else {
        popup->setText(selected.isEmpty() ? ZRLocalizedString("(None)") : ZRLocalizedString("(Multiple)"));
        popup->setImage(QImage());
    }
    popup->setBordered(!selected.isEmpty());
}

// --- Selection ---

void ZRLTScopeBar::scopeButtonClicked(QObject* sender)
{
    QString identifier;
    int group = -1;
    bool selected = false;
    // For a menu item the new state is the opposite of what m_selectedItems says, whatever its own
    // check mark shows. A button has already toggled itself, so its state is taken as it is.
    if (auto* item = qobject_cast<QAction*>(sender)) {
        identifier = item->data().toString();
        group = item->property("tag").toInt();
        selected = group >= 0 && group < m_selectedItems.size() && !m_selectedItems[group].contains(identifier);
        item->setChecked(selected);
    } else if (auto* button = qobject_cast<ZRLTScopeButton*>(sender)) {
        identifier = button->identifier();
        group = button->tag();
        selected = button->isChecked();
    }
    // The delegate may reload the bar during this call and the sender may be discarded, so the
    // control is looked up afterwards by the copied identifier and group.
    setSelected(selected, identifier, group, true);
    // The control toggled itself; a click the selection refused (the selected
    // item of a radio group) must not leave it drawn off.
    keepControlInStepWithSelection(identifier, group);
}

void ZRLTScopeBar::keepControlInStepWithSelection(const QString& identifier, int group)
{
    if (group < 0 || group >= m_selectedItems.size())
        return;
    const bool selected = m_selectedItems[group].contains(identifier);
    QObject* control = getButtonForItem(identifier, group);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setChecked(selected);
    else if (auto* item = qobject_cast<QAction*>(control))
        item->setChecked(selected);
}

void ZRLTScopeBar::setSelected(bool selected, const QString& identifier, int group, bool informDelegate)
{
    if (identifier.isEmpty() || group < 0 || group >= m_groups.size() || group >= m_selectedItems.size())
        return;
    if (m_groups[group].selectionMode == 1) {
        updateSelectedState(selected, identifier, group, informDelegate);
    } else if (selected) {
        // A copy, because updateSelectedState removes entries from the list itself. Selecting the
        // selected item again takes this path too: it is cleared, appended and reported once more.
        const QStringList previous = m_selectedItems[group];
        for (const QString& other : previous)
            updateSelectedState(false, other, group, false);
        updateSelectedState(true, identifier, group, informDelegate);
    } else if (!m_selectedItems[group].contains(identifier)) {
        updateSelectedState(false, identifier, group, informDelegate);
    }
    // The delegate may have reloaded the bar meanwhile.
    if (group < m_groups.size() && m_groups[group].menuMode)
        updateMenuTitleForGroupAtIndex(group);
}

void ZRLTScopeBar::updateSelectedState(bool selected, const QString& identifier, int group, bool informDelegate)
{
    if (group < 0 || group >= m_selectedItems.size())
        return;
    QObject* control = getButtonForItem(identifier, group);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->isChecked() != selected)
            button->setChecked(selected);
    } else if (auto* item = qobject_cast<QAction*>(control)) {
        if (item->isChecked() != selected)
            item->setChecked(selected);
    }
    QStringList& selection = m_selectedItems[group];
    // An item is listed once however often it is selected, since updateMenuTitleForGroupAtIndex
    // goes by the size of the list.
    if (selected && !selection.contains(identifier))
        selection.append(identifier);
    else if (!selected)
        selection.removeAll(identifier);
    // Told last, when control and list agree. A delegate that reloads the bar here replaces the
    // lists, so selection must not be used after this call.
    if (informDelegate && m_delegate)
        m_delegate->scopeBarSelectedStateChangedForItemInGroup(this, selected, identifier, group);
}

// --- Size ---

double ZRLTScopeBar::minimumWidth() const
{
    if (smartResizeEnabled())
        return 0;
    // isHidden does not depend on the bar being shown, so the bar can be measured before it
    // appears, while discarded controls are left out. A rightmost edge at 240 with an inset of 8
    // gives 248.
    int right = -1;
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden())
            right = std::max(right, rightEdge(widget));
    }
    return right < 0 ? 0 : right + horizontalInset();
}

void ZRLTScopeBar::sizeToFit()
{
    resize(width(), kBarHeight);
}

QSize ZRLTScopeBar::sizeHint() const
{
    // With smart resizing the bar asks for the width of all groups collapsed: 300 with an inset of
    // 8 gives 316. Its minimum of 0 still lets a layout make it narrower.
    const double widest = smartResizeEnabled() ? m_totalGroupsWidthForPopups + 2 * horizontalInset() : minimumWidth();
    return QSize(int(std::ceil(widest)), kBarHeight);
}

QSize ZRLTScopeBar::minimumSizeHint() const
{
    return QSize(int(std::ceil(minimumWidth())), kBarHeight);
}

void ZRLTScopeBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The accessory view keeps to the right end, so it moves even when smart resizing is off and
    // adjustSubviews returns at once.
    placeAccessoryView();
    adjustSubviews();
}

// --- Collapsing and expanding ---

double ZRLTScopeBar::availableWidth() const
{
    // A bar 400 wide with an inset of 8 and an accessory view 50 wide leaves 400 - 16 - 56 = 328
    // for the groups.
    double available = width() - 2 * horizontalInset();
    if (m_accessoryView)
        available -= m_accessoryView->width() + kGap;
    return available;
}

int ZRLTScopeBar::firstControlX(const Group& group) const
{
    if (group.menuMode)
        return group.popupButton ? group.popupButton->x() : 0;
    const auto* first = group.buttons.isEmpty() ? nullptr : static_cast<const QWidget*>(group.buttons.first());
    return first ? first->x() : 0;
}

// Measures from the first to the last group that has a control, so labels, separators and gaps
// between them count through the positions. The first group's label is added by its width, its
// separator is not. The result is only as good as the last layout, which is why adjustSubviews
// lays out the pop-ups first.
double ZRLTScopeBar::currentGroupsWidth() const
{
    int left = INT_MAX;
    int right = INT_MIN;
    for (const Group& group : m_groups) {
        const QWidget* first = group.menuMode ? group.popupButton
            : group.buttons.isEmpty()         ? nullptr
                                              : static_cast<const QWidget*>(group.buttons.first());
        const QWidget* last = group.menuMode ? group.popupButton
            : group.buttons.isEmpty()        ? nullptr
                                             : static_cast<const QWidget*>(group.buttons.last());
        if (!first)
            continue;
        if (left == INT_MAX)
            left = first->x() - (group.labelField ? group.labelField->width() + kGap : 0);
        right = rightEdge(last);
    }
    return left == INT_MAX ? 0 : right - left;
}

// The button list is copied first, because makePopupButtonForGroup overwrites it with menu items
// and the old buttons could then no longer be discarded.
void ZRLTScopeBar::collapseGroup(int index, int x)
{
    Group& group = m_groups[index];
    QList<QObject*> buttons = group.buttons;
    ZRLTScopePopUpButton* popup = makePopupButtonForGroup(index);
    for (QObject* button : buttons)
        discard(button);
    popup->move(x, popup->y());
    group.popupButton = popup;
    // Recorded before layoutGroupsFrom can squeeze the pop-up, and used again once there is room.
    group.popupNaturalWidth = popup->width();
    if (m_accessoryView)
        popup->stackUnder(m_accessoryView);
    popup->show();
    group.menuMode = true;
    updateMenuTitleForGroupAtIndex(index);
}

// Builds the buttons back from the menu items, so the pop-up that owns them is discarded only
// after the loop. The check marks come from m_selectedItems, not from the items.
void ZRLTScopeBar::expandGroup(int index, int x)
{
    Group& group = m_groups[index];
    ZRLTScopePopUpButton* popup = group.popupButton;
    group.popupButton = nullptr;
    for (QObject*& control : group.buttons) {
        auto* item = static_cast<QAction*>(control);
        const QImage image = item->icon().isNull() ? QImage() : item->icon().pixmap(16, 16).toImage();
        ZRLTScopeButton* button = buttonForItem(item->data().toString(), index, item->text(), std::nullopt, image);
        button->move(x, button->y());
        button->setChecked(m_selectedItems[index].contains(button->identifier()));
        if (!m_accessoryView)
            button->lower();
        button->show();
        control = button;
        x += button->width() + kGap;
    }
    // The menu items go with the pop-up's menu.
    discard(popup);
    group.menuMode = false;
}

// Places the groups from start to the last in one pass and sets the width of their pop-ups. An
// infinite available width turns squeezing off. The label and separator of the start group are not
// moved, as its first control stays where it is.
void ZRLTScopeBar::layoutGroupsFrom(int start, double available)
{
    const int count = int(m_groups.size());
    const bool squeezed = m_totalGroupsWidthForPopups > available;
    // Shared among all groups: 330 wanted with 270 available over 3 groups takes 20 from each. A
    // pop-up of 85 becomes 65, while one of 70 stops at 60 instead of 50.
    const double excess = squeezed ? (m_totalGroupsWidthForPopups - available) / count : 0;
    int x = 0;
    for (int index = start; index < count; ++index) {
        Group& group = m_groups[index];
        if (group.popupButton) {
            // The outer minimum keeps the lower limit from widening a small pop-up: with a widest
            // button of 20 the natural width is 45, and it stays 45 rather than growing to 60.
            const double natural = collapsedWidth(group.widestButtonWidth);
            const int width = squeezed ? int(std::floor(std::min(std::max<double>(kMinimumPopupWidth, natural - excess), natural)))
                                       : group.popupNaturalWidth;
            group.popupButton->resize(width, group.popupButton->height());
        }
        if (index == start) {
            // The first group of the run keeps its place.
            x = firstControlX(group);
        } else {
            if (group.hasSeparator) {
                m_separatorPositions[index] = x + kSeparatorInset;
                x += kSeparatorSlot;
            }
            if (group.labelField) {
                group.labelField->move(x, group.labelField->y());
                x = rightEdge(group.labelField) + kGap;
            }
        }
        if (group.menuMode) {
            if (group.popupButton) {
                group.popupButton->move(x, group.popupButton->y());
                x = rightEdge(group.popupButton) + kGap;
            }
        } else {
            for (QObject* control : group.buttons) {
                auto* button = static_cast<QWidget*>(control);
                button->move(x, button->y());
                x = rightEdge(button) + kGap;
            }
        }
    }
    // Separator lines are painted and are not widgets, so moving them needs a repaint.
    update();
}

void ZRLTScopeBar::adjustSubviews()
{
    const double width = this->width();
    if (!smartResizeEnabled() || m_groups.isEmpty() || (width == m_lastWidth && m_lastWidth != kNotLaidOut))
        return;
    // A freshly loaded bar is fully expanded and so counts as narrowing: collapsing is the only
    // change it can need.
    const bool narrowing = m_lastWidth == kNotLaidOut || m_lastWidth > width;
    const double available = availableWidth();
    const int count = int(m_groups.size());
    // Within this method count stands for no collapsed group, so both loops can work with plain
    // indexes.
    const int oldFirst = m_firstCollapsedGroup == kNoCollapsedGroup ? count : m_firstCollapsedGroup;
    int newFirst = oldFirst;

    // The pop-ups are measured at their own widths, not as squeezed last time.
    if (m_firstCollapsedGroup != kNoCollapsedGroup)
        layoutGroupsFrom(m_firstCollapsedGroup, std::numeric_limits<double>::infinity());

    // Collapse from the right while too wide; expand from the left while the
    // expanded group fits (exactly fitting counts).
    double current = currentGroupsWidth();
    if (narrowing && current > available) {
        for (int index = oldFirst - 1; index >= 0; --index) {
            // An estimate; nothing is built yet. With 400 available and 500 taken, a group whose
            // buttons take 162 and whose widest is 60 brings it to 500 - 162 + 85 = 423, still too
            // wide, so the group to its left follows.
            current = current - m_groups[index].totalButtonsWidth + collapsedWidth(m_groups[index].widestButtonWidth);
            newFirst = index;
            if (current <= available)
                break;
        }
    } else if (!narrowing) {
        for (int index = oldFirst; index < count; ++index) {
            // The reverse sum: with 300 taken, expanding that same group needs 300 - 85 + 162 =
            // 377. It expands at 377 available and stays collapsed at 376, and the loop stops
            // there so that the collapsed groups remain one run at the right.
            current = current - collapsedWidth(m_groups[index].widestButtonWidth) + m_groups[index].totalButtonsWidth;
            if (current > available)
                break;
            newFirst = index + 1;
        }
    }

    if (newFirst != oldFirst) {
        const int firstChanged = std::min(oldFirst, newFirst);
        int x = firstControlX(m_groups[firstChanged]);
        for (int index = firstChanged; index < std::max(oldFirst, newFirst); ++index) {
            const Group& group = m_groups[index];
            // x holds the right edge of the previous group's last control. From 94, a separator
            // and a label 30 wide lead to 94 + 21 + 36 = 151, the place of this group's first
            // control.
            if (index > firstChanged)
                x += (group.hasSeparator ? kGap + kSeparatorSlot : kGap) + (group.labelField ? group.labelField->width() + kGap : 0);
            if (newFirst < oldFirst) {
                collapseGroup(index, x);
                x = rightEdge(m_groups[index].popupButton);
            } else {
                expandGroup(index, x);
                x = m_groups[index].buttons.isEmpty() ? x : rightEdge(static_cast<QWidget*>(m_groups[index].buttons.last()));
            }
        }
        m_firstCollapsedGroup = newFirst >= count ? kNoCollapsedGroup : newFirst;
        // Moves what lies to the right of the change, labels and separators included, and now
        // applies the real width, so the pop-ups may be squeezed.
        layoutGroupsFrom(firstChanged, available);
    } else if (m_firstCollapsedGroup != kNoCollapsedGroup) {
        // Nothing collapsed or expanded: the pop-ups still take their widths
        // afresh, shrinking with the bar or growing back.
        layoutGroupsFrom(m_firstCollapsedGroup, available);
    } else if (m_totalGroupsWidthForPopups > available) {
        // Reached when groups are narrower expanded than collapsed: a lone button of 40 would
        // become a pop-up of 65. No pop-up exists here, so the controls are only placed again.
        layoutGroupsFrom(0, available);
    }
    // The next call compares its width with this one to tell narrowing from growing.
    m_lastWidth = width;
}

// --- Drawing ---

void ZRLTScopeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // Runs upwards, so position 0 is the bottom colour and 1 the top one.
    QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
    gradient.setColorAt(0, gradientBottomColor());
    gradient.setColorAt(1, gradientTopColor());
    painter.fillRect(bounds, gradient);
    // Painted after the gradient, over its bottom row.
    painter.fillRect(QRectF(0, bounds.height() - 1, bounds.width(), 1), borderColor());
    const QColor separator = separatorColor();
    for (int x : m_separatorPositions) {
        // Groups without a separator hold -1 and are skipped. A line is 16 high in the bar's 25,
        // so it starts at 4.5.
        if (x >= 0)
            painter.fillRect(QRectF(x, (kBarHeight - kSeparatorHeight) / 2.0, 1, kSeparatorHeight), separator);
    }
}
