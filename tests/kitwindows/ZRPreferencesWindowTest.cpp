/*
 * Drives preferences windows with real key events and activation changes, and checks when they
 * close, where they open and when their menu item is checked. The key and menu item tests share a
 * helper window with a focused text field and a Ctrl+W action, while the placement test uses a
 * bare window. Activation arrives from the window system later, so tests wait for it before they
 * send keys or read the item's state.
 */
#include "kit/windows/ZRPreferencesWindow.h"
#include "kit/windows/ZRStaticMainPreferencesWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A preferences window with a text field that has the focus, as the real one has.
struct PreferencesWindow {
    PreferencesWindow()
    {
        window.resize(300, 200);
        field = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        // Has a shortcut but closes nothing by itself, so a test can tell a key that reached the
        // action from one that closed the window.
        closeWindowAction = new QAction(&window);
        closeWindowAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        window.addAction(closeWindowAction);
    }
    bool show()
    {
        // The window is brought up before the field takes the focus, and the result tells whether
        // it became active in time. Keys sent earlier might not reach the field.
        window.makeKeyAndOrderFront();
        field->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    ZRStaticMainPreferencesWindow window;
    QLineEdit* field = nullptr;
    QAction* closeWindowAction = nullptr;
};

} // namespace

TEST(ZRPreferencesWindow, CommandPeriodAndEscapeCloseItWhileOtherKeysGoOn)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Case cases[] = {
        {"Ctrl+period", Qt::Key_Period, Qt::ControlModifier, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
        {"Shift+Escape", Qt::Key_Escape, Qt::ShiftModifier, true},
        {"Alt+Escape", Qt::Key_Escape, Qt::AltModifier, true},
        {"period", Qt::Key_Period, Qt::NoModifier, false},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new window for each case, since the closing keys leave the previous one hidden.
        PreferencesWindow preferences;
        ASSERT_TRUE(preferences.show());
        int shortcuts = 0;
        QObject::connect(preferences.closeWindowAction, &QAction::triggered, [&] { ++shortcuts; });
        // Sent to the native window rather than to a widget, so the key passes through shortcut
        // handling and then to the focused field, as a typed one would.
        QTest::keyClick(preferences.window.windowHandle(), test.key, test.modifiers);
        EXPECT_EQ(preferences.window.isVisible(), !test.closes);
        if (test.key == Qt::Key_Period && !test.closes) {
            EXPECT_EQ(preferences.field->text(), QStringLiteral("."));
        }
        if (test.key == Qt::Key_W) {
            // Ctrl+W must trigger the action exactly once and leave the window visible, since
            // nothing connected to the action closes it.
            EXPECT_EQ(shortcuts, 1);
        }
    }
}

TEST(ZRPreferencesWindow, OpeningFromHiddenCentresItAndAVisibleOneKeepsItsPlace)
{
    ZRPreferencesWindow window;
    window.resize(300, 200);
    window.move(5, 5);
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Centred before its first showing, when the frame's margins are not known yet.
    const QRect available = window.screen()->availableGeometry();
    // The distance is the horizontal and vertical offsets added together. Ten pixels allow for the
    // unknown margins; after the second opening, when they are known, one pixel for rounding is
    // enough.
    EXPECT_LE((window.frameGeometry().center() - available.center()).manhattanLength(), 10);

    window.move(40, 30);
    const QPoint moved = window.pos();
    window.makeKeyAndOrderFront();
    QTest::qWait(20);
    EXPECT_EQ(window.pos(), moved);

    window.hide();
    window.makeKeyAndOrderFront();
    EXPECT_LE((window.frameGeometry().center() - available.center()).manhattanLength(), 1);
}

TEST(ZRStaticMainPreferencesWindow, OpeningItemIsCheckedExactlyWhileTheWindowIsVisibleAndActive)
{
    PreferencesWindow preferences;
    QAction* item = preferences.window.makeKeyAndOrderFrontAction();
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(preferences.window.validateMenuItem(item));

    item->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preferences.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->isChecked(); }, 500));

    QWidget other;
    other.move(500, 400);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The window is still visible here, so being visible alone does not keep the item checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item->isChecked(); }, 500));
    EXPECT_TRUE(preferences.window.isVisible());

    preferences.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preferences.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->isChecked(); }, 500));
    preferences.window.close();
    // Read without waiting: closing has to clear the check mark before close returns.
    EXPECT_FALSE(item->isChecked());
    // Another item is simply enabled.
    QAction unrelated;
    EXPECT_TRUE(preferences.window.validateMenuItem(&unrelated));
}
