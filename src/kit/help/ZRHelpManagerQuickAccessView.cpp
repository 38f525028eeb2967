/*
 * Builds a strip of pull-down menus from anchor records and hands the chosen target to a callback.
 * Each call of showCategories() throws away the previous row and makes a new one, so no state
 * passes from one page to the next except the row pointer. The background is painted by the strip
 * itself, beneath the child widgets.
 */
#include "kit/help/ZRHelpManagerQuickAccessView.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "kit/help/ZRHelpManagerStringExtensions.h"
#include "kit/help/ZRHelpPageRecord.h"
#include "kit/web/ZRBrowserWindowSearchContainer.h"
#include "platform/ZRLocalizedString.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kFirstMargin = 14;
constexpr int kCenteredFirstMargin = 5;
constexpr int kGap = 5;
} // namespace

ZRHelpManagerQuickAccessView::ZRHelpManagerQuickAccessView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZRHelpManagerQuickAccessView"));
    // Qt no longer erases the background with this attribute, so paintEvent() has to cover the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeight);
}

void ZRHelpManagerQuickAccessView::showCategories(const QStringList& categories,
    const QHash<QString, ZRArray>& anchorsByCategory, bool centered, const Opener& open)
{
    // Deleting the row also deletes its child buttons, their menus and the connected actions. The
    // old layout must go too, because a widget that still has one does not accept another.
    delete m_row;
    delete layout();
    auto* stripLayout = new QHBoxLayout(this);
    // The bottom point is the strip's line; the controls sit in the 32 above it.
    stripLayout->setContentsMargins(0, 0, 0, 1);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("row"));
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(centered ? kCenteredFirstMargin : kFirstMargin, 0, 0, 0);
    row->setSpacing(kGap);
    if (centered) {
        stripLayout->addStretch(1);
        stripLayout->addWidget(m_row);
        stripLayout->addStretch(1);
    } else {
        // The row takes the full width here, while in the centred case two equal stretches hold it
        // at its own width.
        stripLayout->addWidget(m_row, 1);
    }

    auto* label = new QLabel(ZRLocalizedString("Quick Access"), m_row);
    label->setFont(ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(ZRSmallControlSize)));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::darkGray);
    label->setPalette(palette);
    row->addWidget(label, 0, Qt::AlignVCenter);

    for (const QString& category : categories) {
        auto* button = new QToolButton(m_row);
        button->setObjectName(category);
        button->setText(helpManagerCapitalizedString(category));
        button->setFont(ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(ZRSmallControlSize)));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto* menu = new QMenu(category, button);
        for (const ZRValue& anchorValue : anchorsByCategory.value(category)) {
            const ZRDictionary anchor = anchorValue.toDictionary();
            // Joined as "path#fragment", for example "setup.html#[basics]Printing", the form that
            // the opener's parameter name asks for.
            const QString target = anchor.stringForKey(ZRHelpAnchorRecord::kPath) + QLatin1Char('#')
                + anchor.stringForKey(ZRHelpAnchorRecord::kFragment);
            QAction* item = menu->addAction(anchor.stringForKey(ZRHelpAnchorRecord::kName));
            item->setData(target);
            // The lambda holds its own copies of the opener and the target, so neither has to
            // outlive this call. An empty opener is skipped, since calling an empty std::function
            // throws.
            connect(item, &QAction::triggered, this, [open, target] {
                if (open)
                    open(target);
            });
        }
        button->setMenu(menu);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    if (!centered)
        row->addStretch(1);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_row->show();
}

void ZRHelpManagerQuickAccessView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ZRBrowserWindowSearchContainer::drawBarBackground(painter, rect(), 0.9, 0.85, 0.75);
}
