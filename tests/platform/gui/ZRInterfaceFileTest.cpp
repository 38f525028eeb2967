/*
 * Covers loading interface files through builder functions registered by name. A load runs the
 * builder, walks the objects it returns and offers each named one to the owner, which keeps those
 * it knows. The registry outlives a test, so a builder registered here is removed again at the
 * end.
 */
#include "platform/gui/ZRInterfaceFile.h"

#include "support/ZRLogCapture.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// An owner with two outlets, each of one class.
struct ZRTestOwner : ZRInterfaceFileOwner {
    // Guarded pointers, since the owner does not own the objects: they turn null when the objects
    // are deleted.
    QPointer<QWidget> panel;
    QPointer<QAction> item;
    QStringList offered;
    // Notes each name before judging it, so offered also lists refused ones such as inner. An
    // object is taken when both name and class fit; the qobject_cast is what makes the static_cast
    // valid.
    bool setOutlet(const QString& name, QObject* object) override
    {
        offered.append(name);
        if (name == QLatin1String("panel") && qobject_cast<QWidget*>(object)) {
            panel = static_cast<QWidget*>(object);
            return true;
        }
        if (name == QLatin1String("item") && qobject_cast<QAction*>(object)) {
            item = static_cast<QAction*>(object);
            return true;
        }
        return false;
    }
};
} // namespace

TEST(ZRInterfaceFile, LoadingSetsEveryNamedObjectAsAnOutlet)
{
    int built = 0;
    ZRInterfaceFileOwner* seenOwner = nullptr;
    ZRInterfaceFile::registerBuilder(QStringLiteral("TestPanel"), [&](ZRInterfaceFileOwner* owner) {
        ++built;
        seenOwner = owner;
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("panel"));
        auto* inner = new QWidget(panel);
        inner->setObjectName(QStringLiteral("inner"));
        new QWidget(inner); // unnamed: never offered
        // A menu's action that is not the menu's child is found through the menu.
        auto* menu = new QMenu(inner);
        menu->setObjectName(QStringLiteral("menu"));
        auto* item = new QAction(QStringLiteral("Item"), panel);
        item->setObjectName(QStringLiteral("item"));
        menu->addAction(item);
        return QList<QObject*> { panel };
    });
    ZRTestOwner owner;
    QList<QObject*> objects;
    ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("TestPanel"), &owner, &objects));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(seenOwner, &owner);
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(owner.panel.data(), objects.first());
    ASSERT_TRUE(owner.item);
    EXPECT_EQ(owner.item->text(), "Item");
    // Each named object once, the top-level object first.
    EXPECT_EQ(owner.offered.first(), "panel");
    // item can be reached twice, as a child of panel and through the menu's actions, yet is
    // offered once.
    EXPECT_EQ(owner.offered.count(QStringLiteral("item")), 1);
    EXPECT_TRUE(owner.offered.contains(QStringLiteral("inner")));
    EXPECT_TRUE(owner.offered.contains(QStringLiteral("menu")));
    // panel, inner, menu and item; the unnamed widget is left out.
    EXPECT_EQ(owner.offered.size(), 4);
    // Each load builds anew.
    ZRTestOwner second;
    ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("TestPanel"), &second));
    EXPECT_NE(second.panel.data(), owner.panel.data());
    // Deleting the top-level panel takes its whole tree along.
    delete owner.panel.data();
    delete second.panel.data();
    // The builder refers to local variables of this test, so it must not stay registered after the
    // return.
    EXPECT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("TestPanel")));
}

TEST(ZRInterfaceFile, AMissingFileIsLoggedAndLoadsNothing)
{
    ZRLogCapture log;
    ZRTestOwner owner;
    EXPECT_FALSE(ZRInterfaceFile::hasBuilder(QStringLiteral("Nowhere")));
    EXPECT_FALSE(ZRInterfaceFile::loadNibNamed(QStringLiteral("Nowhere"), &owner));
    // Compares the whole log, so exactly one line may be written.
    EXPECT_EQ(log.lines, QStringList { "cannot load <Nowhere.nib>" });
    EXPECT_TRUE(owner.offered.isEmpty());
    EXPECT_FALSE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("Nowhere")));
}
