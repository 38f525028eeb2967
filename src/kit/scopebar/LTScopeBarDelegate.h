#pragma once

#include "foundation/gui/ZRTextAttributes.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class ZRLTScopeBar;

// What a scope bar asks its delegate: the groups, the items of each group (by
// identifier), their titles and images, and whether a group allows one selected
// item (0, radio) or any number (1, multiple); the bar tells it of every change of
// the selection.
//
// The first five are required. The others are optional: their defaults here stand
// for a delegate that does not answer them (an empty optional, a null image, no
// view), and the bar then takes its own default.
class LTScopeBarDelegate {
public:
    virtual int numberOfGroupsInScopeBar(ZRLTScopeBar* scopeBar) = 0;
    virtual QStringList scopeBarItemIdentifiersForGroup(ZRLTScopeBar* scopeBar, int group) = 0;
    // Null or empty: no label.
    virtual QString scopeBarLabelForGroup(ZRLTScopeBar* scopeBar, int group) = 0;
    // 0 radio, 1 multiple; any other answer counts as radio.
    virtual int scopeBarSelectionModeForGroup(ZRLTScopeBar* scopeBar, int group) = 0;
    virtual QString scopeBarTitleOfItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) = 0;

    // Unanswered: a separator before every group but the first.
    virtual std::optional<bool> scopeBarShowSeparatorBeforeGroup(ZRLTScopeBar* scopeBar, int group) { return {}; }
    virtual QImage scopeBarImageForItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) { return {}; }
    // Unanswered: enabled.
    virtual std::optional<bool> scopeBarEnableItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group)
    {
        return {};
    }
    // Unanswered: the bar's font and colours.
    virtual std::optional<ZRTextAttributes> scopeBarTitleAttributesForItemInGroup(
        ZRLTScopeBar* scopeBar, const QString& identifier, int group)
    {
        return {};
    }
    // A view the bar shows at its right end; it stays the delegate's.
    virtual QWidget* accessoryViewForScopeBar(ZRLTScopeBar* scopeBar) { return nullptr; }
    virtual void scopeBarSelectedStateChangedForItemInGroup(
        ZRLTScopeBar* scopeBar, bool selected, const QString& identifier, int group)
    {
    }

protected:
    ~LTScopeBarDelegate() = default;
};
