/*
 * Exercises a button in its two modes: with a menu, a press pops that menu up, and without one the
 * button clicks in the ordinary way. Two subclasses supply what the tests need, one a menu to
 * show, the other a log of the senders whose click requests arrive. The drawing test renders the
 * button and compares its centre pixel with a table of states. Before mouse input or rendering the
 * tests wait for the window to be exposed or active, because both come about asynchronously.
 */
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/buttons/ZRContextButton.h"

#include "ZRKitWindowsFixture.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A button for which the controller has a menu (the real controller has none for
// a plain button yet).
class ButtonWithMenu : public ZRContextButton {
public:
    using ZRContextButton::ZRContextButton;
    int menusMade = 0;
    QMenu* primaryMenu() override
    {
        ++menusMade;
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Lock"));
        menu->addAction(QStringLiteral("Unlock"));
        return menu;
    }
};

class RecordingButton : public ZRContextButton {
public:
    using ZRContextButton::ZRContextButton;
    // Senders in order of arrival. The override passes each request on to the base class, so the
    // click itself still happens.
    QList<QObject*> requests;
    bool handlePerformClickRequestFromSender(QObject* sender) override
    {
        requests.append(sender);
        return ZRContextButton::handlePerformClickRequestFromSender(sender);
    }
};

QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(255, 0, 0));
    return QIcon(pixmap);
}

QColor renderedCentre(ZRContextButton& button)
{
    // fromRgba() keeps the alpha, which the QColor(QRgb) constructor would drop. A button of 17 by
    // 22 is read at (8, 11).
    return QColor::fromRgba(renderedImage(button).pixel(button.width() / 2, button.height() / 2));
}

} // namespace

TEST(ZRContextButton, PressPopsTheControllersMenuUpAt16By9EvenWhenDisabled)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        QWidget window;
        window.setGeometry(200, 200, 200, 100);
        auto* button = new ButtonWithMenu(&window);
        button->setGeometry(40, 30, 24, 22);
        button->setEnabled(enabled);
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QPoint menuPosition;
        bool highlighted = false;
        // Armed before the press, because the press is expected to return only once the menu has
        // closed: the checks below it do not wait. The timer fires while the menu is open, notes
        // the state and closes the menu.
        QTimer::singleShot(100, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuPosition = menu->pos();
                highlighted = button->isDown();
                menu->close();
            }
        });
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Stays at (0, 0) if no menu appeared. With the window at its requested place the expected
        // point is 200 + 40 + 16 = 256 across and 200 + 30 + 9 = 239 down.
        EXPECT_EQ(menuPosition, button->mapToGlobal(QPoint(16, 9)));
        EXPECT_TRUE(highlighted);
        EXPECT_FALSE(button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(clicks, 0);
        EXPECT_GE(button->menusMade, 1);
    }
}

TEST(ZRContextButton, WithoutAMenuItIsAButtonThatADisabledStateSilences)
{
    QWidget window;
    auto* button = new ZRContextButton(&window);
    button->setGeometry(10, 10, 24, 22);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(button->primaryMenu(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);

    // Neither the mouse nor performClick() may raise the count while the button is disabled, so it
    // stays at 1; enabled again, performClick() takes it to 2.
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    button->performClick();
    EXPECT_EQ(clicks, 1);
    button->setEnabled(true);
    button->performClick();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->isDown());
}

TEST(ZRContextButton, MenuItemsClickThroughTheButtonsOwnRequestAndFollowTheParentWindow)
{
    QWidget parentWindow;
    parentWindow.setGeometry(100, 100, 200, 200);
    // A tool window keeps its parent but is not shown along with it. The button's own window
    // therefore stays hidden throughout, and the item's validity turns on the parent window's
    // visibility.
    QWidget childWindow(&parentWindow, Qt::Tool);
    auto* button = new RecordingButton(&childWindow);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    QAction item;
    setTargetControl(&item, button);

    item.trigger();
    ASSERT_EQ(button->requests.size(), 1);
    EXPECT_EQ(button->requests.first(), &item);
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(button->validateMenuItem(&item));
    parentWindow.show();
    EXPECT_TRUE(button->validateMenuItem(&item));
    button->setEnabled(false);
    EXPECT_FALSE(button->validateMenuItem(&item));
    QAction other;
    EXPECT_TRUE(button->validateMenuItem(&other));
}

TEST(ZRContextButton, ImageIsDimmedWhenIdleOrBehindAndDarkenedWhenPressed)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    QWidget other;
    other.setGeometry(400, 300, 100, 100);
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* name;
        int width;
        bool target;
        bool front;
        bool pressed;
        QColor centre;
    };
    // Alpha shows the dimming and red the darkening: 0.5 * 255 gives 128, 0.8 * 255 gives 204 and
    // 0.9 * 255 gives 230. Widths 16 and 17 lie on either side of a change in the look.
    const Case cases[] = {
        {"16 wide without target or menu", 16, false, true, false, QColor(0, 0, 0, 0)},
        {"17 wide without target or menu", 17, false, true, false, QColor(255, 0, 0, 128)},
        {"active in front", 17, true, true, false, QColor(255, 0, 0, 255)},
        {"active behind", 17, true, false, false, QColor(255, 0, 0, 204)},
        {"pressed wide", 17, true, true, true, QColor(204, 0, 0, 255)},
        {"pressed 16 in front", 16, true, true, true, QColor(230, 0, 0, 255)},
        {"pressed 16 behind", 16, true, false, true, QColor(204, 0, 0, 204)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* button = new ZRContextButton(&window);
        button->setIcon(redIcon());
        button->setIconSize(QSize(16, 16));
        button->setGeometry(10, 10, test.width, 22);
        button->show();
        // A receiver for clicked() is what makes the button count as having a target, so an empty
        // slot is enough.
        if (test.target)
            QObject::connect(button, &QAbstractButton::clicked, [] {});
        button->setDown(test.pressed);
        QWidget& front = test.front ? window : other;
        front.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
        const QColor centre = renderedCentre(*button);
        EXPECT_NEAR(centre.alpha(), test.centre.alpha(), 2);
        // A fully transparent pixel has no meaningful colour, so only its alpha is checked.
        if (test.centre.alpha() > 0) {
            EXPECT_NEAR(centre.red(), test.centre.red(), 3);
            EXPECT_EQ(centre.green(), 0);
        }
        delete button;
    }
}
