// Tag completion and tag values: the census's names and value components, the
// completions the controller offers each control (plain widgets stand in for the
// editors' tables and fields), the value check boxes and toggling a value, the
// new-values sheet, and the token fields' paste rule.

#include "app/ZRAppTestFixture.h"

#include "metadata/completion/ZRTagValueButton.h"

#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

TEST(ZRTagValueButtonTest, AClickSendsTheButtonWithItsNewState)
{
    ZRTagValueButton button(QStringLiteral("War"));
    button.setTag(3);
    EXPECT_EQ(button.property("tag").toInt(), 3);
    EXPECT_FALSE(button.sendAction()); // no action
    QObject target;
    QList<std::pair<int, bool>> sent;
    button.setAction([&](ZRTagValueButton* sender) { sent.append({ sender->tag(), sender->isChecked() }); });
    EXPECT_FALSE(button.sendAction()); // no target
    button.setTarget(&target);

    button.setChecked(true); // filling the menu sends nothing
    EXPECT_TRUE(sent.isEmpty());
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(sent, (QList<std::pair<int, bool>> { { 3, false }, { 3, true } }));

    {
        QObject gone;
        button.setTarget(&gone);
    }
    EXPECT_FALSE(button.sendAction());
}

TEST(ZRTagValueButtonTest, AMenuItemHoldsTheButtonInset)
{
    QMenu menu;
    auto* button = new ZRTagValueButton(QStringLiteral("Science Fiction"));
    QWidgetAction* item = button->makeMenuItem(&menu);
    menu.addAction(item);
    QWidget* view = item->defaultWidget();
    ASSERT_TRUE(view);
    EXPECT_EQ(button->parentWidget(), view);
    EXPECT_EQ(button->x(), ZRTagValueButton::MenuItemInset);
    EXPECT_EQ(view->width(), button->width() + 2 * ZRTagValueButton::MenuItemInset);
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_TRUE(item->text().isEmpty());
}
