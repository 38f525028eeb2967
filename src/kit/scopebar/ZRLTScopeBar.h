#pragma once

#include "kit/scopebar/LTScopeBarDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <climits>

class QAction;
class QLabel;
class ZRLTScopeButton;
class ZRLTScopePopUpButton;

// A bar, 25 points high, of groups of scope buttons from left to right, each group
// with an optional label before it and an optional separator line before that.
// The delegate supplies groups and items; the bar keeps the selection (a radio
// group always has exactly one selected item, a multiple group any number) and
// tells the delegate of every change.
//
// With smart resizing on, a bar too narrow for its groups collapses whole groups,
// rightmost first, into pop-up buttons listing their items; growing again expands
// them, leftmost collapsed group first. When even the pop-ups do not fit they
// share the shortfall equally, none narrower than 60 points; their widths are
// worked out afresh at every layout, so they widen again as the bar does.
//
// The theme hooks (inset, font size, colours, label fields) are virtual so that a
// bar can follow the window it sits in (ZRLTAdaptiveScopeBar).
class ZRLTScopeBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool canReloadData READ canReloadData WRITE setCanReloadData)
public:
    static constexpr int kBarHeight = 25;
    static constexpr int kNoCollapsedGroup = INT_MAX;

    explicit ZRLTScopeBar(QWidget* parent = nullptr);
    ~ZRLTScopeBar() override;

    // Not owned; a different delegate reloads the bar.
    LTScopeBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(LTScopeBarDelegate* delegate);
    // A change reloads the bar.
    virtual bool smartResizeEnabled() const { return m_smartResizeEnabled; }
    void setSmartResizeEnabled(bool enabled);
    // Off, reloadData does nothing (a delegate turns it off while it changes the
    // selection itself).
    bool canReloadData() const { return m_canReloadData; }
    void setCanReloadData(bool flag) { m_canReloadData = flag; }

    // Asks the delegate for everything again; false (and nothing done) while
    // reloading is off.
    bool reloadData();

    // Per group, the selected identifiers in the order they were selected.
    QList<QStringList> selectedItems() const { return m_selectedItems; }
    // Selects or deselects an item. In a radio group selecting deselects the
    // others (the delegate is told only of the new one) and deselecting the
    // selected item does nothing. Unknown groups and empty identifiers are ignored.
    void setSelected(bool selected, const QString& identifier, int group, bool informDelegate = true);

    // 0 while smart resizing is on; else the right edge of the rightmost control
    // plus the inset (0 without controls), the width a caller gives the bar.
    double minimumWidth() const;
    // The bar's height becomes 25; its top edge stays.
    void sizeToFit();
    // Collapses or expands groups to fit the width (see above).
    void adjustSubviews();

    // The control that stands for the item in the group: its scope button while
    // the group is expanded, its menu item (a QAction) while collapsed; or null.
    QObject* getButtonForItem(const QString& identifier, int group) const;
    // The pop-up of a collapsed group, else null.
    ZRLTScopePopUpButton* popupButtonForGroup(int group) const;
    QLabel* labelFieldForGroup(int group) const;
    int numberOfGroups() const { return int(m_groups.size()); }
    bool isGroupCollapsed(int group) const;
    // The leftmost collapsed group, kNoCollapsedGroup when none is.
    int firstCollapsedGroup() const { return m_firstCollapsedGroup; }
    // The x of each group's separator line, -1 for none.
    QList<int> separatorPositions() const { return m_separatorPositions; }
    // The width the groups would take with every group collapsed.
    double totalGroupsWidthForPopups() const { return m_totalGroupsWidthForPopups; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Theme hooks.
    virtual double horizontalInset() const { return 8; }
    virtual double fontSize() const { return 12; }
    virtual QLabel* labelFieldWithFrame(const QRect& frame);
    virtual QColor gradientTopColor() const;
    virtual QColor gradientBottomColor() const;
    virtual QColor borderColor() const;
    virtual QColor separatorColor() const;
    virtual QColor labelColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Group {
        QStringList identifiers;
        // The scope buttons while expanded, the menu items while collapsed.
        QList<QObject*> buttons;
        int selectionMode = 0;
        bool menuMode = false;
        QLabel* labelField = nullptr;
        bool hasSeparator = false;
        double totalButtonsWidth = 0;
        double widestButtonWidth = 0;
        ZRLTScopePopUpButton* popupButton = nullptr;
        // The pop-up's width before any squeezing.
        int popupNaturalWidth = 0;
    };

    QFont barFont() const;
    void clearContents();
    void loadGroup(int group, int& x);
    void placeAccessoryView();

    void scopeButtonClicked(QObject* sender);
    void updateSelectedState(bool selected, const QString& identifier, int group, bool informDelegate);
    void keepControlInStepWithSelection(const QString& identifier, int group);
    ZRLTScopeButton* buttonForItem(const QString& identifier, int group, const QString& title,
        const std::optional<ZRTextAttributes>& attributes, const QImage& image);
    QAction* menuItemForItem(const QString& identifier, int group, const QString& title, const QIcon& image,
        ZRLTScopePopUpButton* popup);
    ZRLTScopePopUpButton* makePopupButtonForGroup(int group);
    void setControl(QObject* control, const QString& identifier, int group);
    void updateMenuTitleForGroupAtIndex(int group);

    double availableWidth() const;
    double currentGroupsWidth() const;
    void collapseGroup(int group, int x);
    void expandGroup(int group, int x);
    int firstControlX(const Group& group) const;
    void layoutGroupsFrom(int start, double available);

    LTScopeBarDelegate* m_delegate = nullptr;
    bool m_canReloadData = true;
    QList<int> m_separatorPositions;
    QList<Group> m_groups;
    QPointer<QWidget> m_accessoryView;
    QHash<QString, QList<QObject*>> m_identifiers;
    QList<QStringList> m_selectedItems;
    double m_lastWidth;
    int m_firstCollapsedGroup = kNoCollapsedGroup;
    double m_totalGroupsWidthForPopups = 0;
    bool m_smartResizeEnabled = true;
};
