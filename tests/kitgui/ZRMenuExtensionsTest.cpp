/*
 * Tests functions that extend QMenu and QAction: trimming and separating items, headings, copies,
 * pop-up fonts, title suffixes and actions bound to a button. fill() turns a string such as "a -
 * b" into a menu and titles() turns a menu back into a list, so layouts can be written and
 * compared as short text. Tests that need geometry or a running menu show real windows first.
 */
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList found;
    for (const QAction* item : menu.actions())
        found.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return found;
}

void fill(QMenu& menu, const QString& layout)
{
    // Spaces separate the entries, so a title cannot contain one, and an empty string leaves the
    // menu empty.
    for (const QString& title : layout.split(u' ', Qt::SkipEmptyParts)) {
        if (title == QStringLiteral("-"))
            addSeparator(&menu);
        else
            addItemWithTitle(&menu, title, nullptr, [] {});
    }
}

} // namespace

TEST(ZRMenuExtensions, RemovesItemsBetweenHeadAndTail)
{
    QMenu menu;
    fill(menu, QStringLiteral("1 2 3 4 5 6"));
    QPointer<QAction> removed = menu.actions().at(2);
    // Keeping two at the top and one at the bottom leaves positions 2 to 4 to remove, which are 3,
    // 4 and 5. With three items the same numbers leave nothing in between.
    removeItemsSparingAtTop(&menu, 2, 1);
    EXPECT_EQ(titles(menu), (QStringList{"1", "2", "6"}));
    // Deletion is deferred to the event loop, which is not running here, so the pending events are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(removed.isNull()); // the menu's own items are deleted

    QMenu small;
    fill(small, QStringLiteral("1 2 3"));
    removeItemsSparingAtTop(&small, 2, 1);
    EXPECT_EQ(titles(small), (QStringList{"1", "2", "3"}));
}

TEST(ZRMenuExtensions, SeparatorsOnlyWhereNeeded)
{
    const struct {
        const char* before;
        const char* afterAddIfNecessary;
        const char* afterTrimming;
    } cases[] = {
        {"", "", ""},
        {"a", "a -", "a"},
        {"a -", "a -", "a"},
        {"- - -", "- - -", ""},
        {"a - b - -", "a - b - -", "a - b"},
    };
    // Trimming works on the menu as the first call left it: "a" becomes "a -" and then "a" again.
    // An empty menu gets no separator, and one between two items survives.
    for (const auto& c : cases) {
        QMenu menu;
        fill(menu, QString::fromUtf8(c.before));
        addSeparatorIfNecessary(&menu);
        EXPECT_EQ(titles(menu), QString::fromUtf8(c.afterAddIfNecessary).split(u' ', Qt::SkipEmptyParts)) << c.before;
        removeTrailingSeparators(&menu);
        EXPECT_EQ(titles(menu), QString::fromUtf8(c.afterTrimming).split(u' ', Qt::SkipEmptyParts)) << c.before;
    }
}

TEST(ZRMenuExtensions, HeadingsAndGaps)
{
    QMenu menu;
    int chosen = 0;
    QAction* item = addItemWithTitle(&menu, QStringLiteral("Play"), &emphasizedSmallMenuAttributes(), [&] { ++chosen; });
    QAction* heading = addNonActionItemWithSmallTitle(&menu, QStringLiteral("Tags"));
    QAction* gap = addPseudoSeparatorWithHeight(&menu, 4);
    addNonActionItemWithTitle(&menu, QStringLiteral("Label"));

    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_TRUE(item->font().bold());
    item->trigger();
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(heading->isEnabled());
    EXPECT_EQ(heading->font().pixelSize(), 11);
    EXPECT_FALSE(gap->isSeparator());

    // The menu has to be laid out and on screen before the row's geometry can be read and clicked.
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The gap is a 4-point blank row that nothing answers.
    EXPECT_EQ(menu.actionGeometry(gap).height(), 4);
    QSignalSpy triggered(gap, &QAction::triggered);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(gap).center());
    EXPECT_EQ(triggered.count(), 0);
    menu.close();
}

TEST(ZRMenuExtensions, CopiedItemsMoveIntoAnotherMenu)
{
    QMenu source;
    fill(source, QStringLiteral("a - b"));
    QMenu target;
    addItems(&target, autoreleasedCopiedMenuItems(&source));
    EXPECT_EQ(titles(target), (QStringList{"a", "-", "b"}));
    // The source keeps its three entries, since copies were added to the target and not the
    // originals.
    EXPECT_EQ(titles(source), (QStringList{"a", "-", "b"}));
}

TEST(ZRMenuExtensions, PopUpUsesTheFontOfTheControlSize)
{
    QWidget view;
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QMenu menu;
    fill(menu, QStringLiteral("a b"));
    const QFont regularFont = menu.font();

    const struct {
        int controlSize;
        int pixelSize;
    } cases[] = {{ZRSmallControlSize, 11}, {ZRMiniControlSize, 9}, {ZRRegularControlSize, -1}};
    for (const auto& c : cases) {
        QFont shownFont;
        QPoint shownAt;
        // popUpWithEvent() returns after the menu has closed, so the timer is set first. It fires
        // while the menu is up, records font and position, and closes the menu; without that close
        // the call would keep waiting.
        QTimer::singleShot(0, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shownFont = popup->font();
                shownAt = popup->pos();
                popup->close();
            }
        });
        popUpWithEvent(&menu, nullptr, &view, QPointF(30, 40), c.controlSize);
        // A pixel size of -1 marks the regular size, which must show the menu's font unchanged.
        if (c.pixelSize > 0)
            EXPECT_EQ(shownFont.pixelSize(), c.pixelSize) << c.controlSize;
        else
            EXPECT_EQ(shownFont, regularFont);
        EXPECT_EQ(shownAt, view.mapToGlobal(QPoint(30, 40)));
        // The menu's own font is back afterwards.
        EXPECT_EQ(menu.font(), regularFont);
    }
}

TEST(ZRMenuItemExtensions, TitleSuffixesAndTargetControls)
{
    QAction item(QStringLiteral("Comedy"));
    setTitleSuffix(&item, QString(), 13);
    EXPECT_EQ(item.text(), QStringLiteral("Comedy"));
    setTitleSuffix(&item, QStringLiteral(" (12)"), 13);
    EXPECT_EQ(item.text(), QStringLiteral("Comedy (12)"));
    EXPECT_EQ(item.font().pixelSize(), 13);
    // A new suffix replaces the old one rather than adding to it.
    setTitleSuffix(&item, QStringLiteral(" (13)"), 11);
    // The plain title is kept apart from the shown text; otherwise this would read "Comedy (12)
    // (13)".
    EXPECT_EQ(item.text(), QStringLiteral("Comedy (13)"));
    EXPECT_EQ(plainTitle(&item), QStringLiteral("Comedy"));
    setTitle(&item, QStringLiteral("Drama"), QString(), 11);
    EXPECT_EQ(item.text(), QStringLiteral("Drama"));
    EXPECT_TRUE(titleSuffix(&item).isEmpty());

    QPushButton button;
    QSignalSpy clicked(&button, &QPushButton::clicked);
    setTargetControl(&item, &button);
    // Setting the same control twice must not connect it twice: one trigger gives one click.
    setTargetControl(&item, &button);
    EXPECT_EQ(targetControl(&item), &button);
    item.trigger();
    EXPECT_EQ(clicked.count(), 1);
}
