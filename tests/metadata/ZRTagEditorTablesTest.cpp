// The info panel's tag tables and keys with the real controller and the "Meta"
// panel: Space, Tab, Shift-Tab, Return and the arrows as key presses aimed at the
// panel, clicks below the rows, the scroll bars of the two tables, the invisible
// check boxes, completion in a value cell, the value check boxes, the new-values
// sheet and the auto-tag button.

#include "app/ZRAppTestFixture.h"

#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/tags/ZRTagEntry.h"
#include "metadata/completion/ZRTagValueButton.h"
#include "metadata/info/ZRAutoTagButton.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRInvisibleButtonCell.h"
#include "platform/gui/ZRCompletionPopup.h"
#include "platform/gui/ZRTokenField.h"
#include "support/ZRScreenshot.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {
using Row = ZRInfoTagRow;

// Closes the pop-up menu that a press opens (its event loop runs inside the press)
// and tells whether one opened; what is looked at or done in the open menu first
// is the caller's.
class ZRPopupWatcher {
public:
    explicit ZRPopupWatcher(std::function<void(QMenu*)> whileOpen = {})
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, whileOpen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                m_opened = true;
                if (whileOpen)
                    whileOpen(menu);
                menu->close();
            }
        });
        m_timer.start();
    }
    bool opened() const { return m_opened; }

private:
    QTimer m_timer;
    bool m_opened = false;
};

// A value menu's lines: check boxes by title with "[x]" when ticked, "-" for
// separators, other items by text.
QStringList valueMenuLines(QMenu* menu)
{
    QStringList lines;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            lines.append(QStringLiteral("-"));
        } else if (auto* view = qobject_cast<QWidgetAction*>(item)) {
            auto* button = view->defaultWidget()->findChild<ZRTagValueButton*>();
            lines.append(button ? button->text() + (button->isChecked() ? QStringLiteral(" [x]") : QString())
                                : QStringLiteral("?"));
        } else {
            lines.append(item->text());
        }
    }
    return lines;
}

ZRTagValueButton* valueCheckBox(QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (auto* view = qobject_cast<QWidgetAction*>(item)) {
            auto* button = view->defaultWidget()->findChild<ZRTagValueButton*>();
            if (button && button->text() == title)
                return button;
        }
    }
    return nullptr;
}

class ZRTagEditorTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        controller->infoPersistentTagNames().removeAllObjects();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        for (const char* name : { "Alpha", "Bravo", "Charlie" })
            movies.append(makeMovie(folder->path(), QString::fromLatin1(name)));
        movies[0]->setValueForTag("Drama", "Genre");
        movies[0]->setValueForTag("1999", "Year");
        movies[1]->setValueForTag("War", "Genre");
        movies[2]->setValueForTag("Western", "Genre");
        ZRArray children = ZRArray::create();
        for (const auto& movie : movies)
            children.addObject(movie);
        controller->setLibrary(ZRArray { makeStorage("Library", ZRArray { makeGroup("Movies", children) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        if (controller->infoWindow() && controller->infoWindow()->isVisible())
            controller->infoCancel(nullptr);
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    void open(const QList<int>& edited)
    {
        ZRArray list = ZRArray::create();
        for (int index : edited)
            list.addObject(movies[index]);
        QAction item;
        item.setProperty("tag", 0);
        setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
        controller->showMovieInfo(&item);
        ASSERT_TRUE(controller->infoWindow());
        controller->infoWindow()->activateWindow();
    }
    ZRTagEditorTableView* tagList() { return controller->infoTagTagList(); }
    ZRPropertyEditorTableView* properties() { return controller->infoTagPropertyList(); }
    ZRDictionary row(const QString& name)
    {
        for (const ZRValue& value : controller->infoTags()) {
            if (Row::name(value.toDictionary()).compare(name, Qt::CaseInsensitive) == 0)
                return value.toDictionary();
        }
        return {};
    }
    int propertyRow(const QString& name)
    {
        return int(controller->infoTags().indexOfObjectIdenticalTo(row(name))) - 1;
    }
    int propertyCount() { return int(controller->infoTags().count()) - 1; }
    static int valueColumn(QAbstractItemView* table)
    {
        return qobject_cast<ZRTableDataSourceModel*>(table->model())->columnWithIdentifier("Value");
    }
    // A key press aimed at the panel, as the window system hands it to the focused
    // control (or the panel itself).
    void press(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QWidget* target = controller->infoWindow()->focusWidget();
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target ? target : controller->infoWindow(), &event);
    }
    // Where the edit runs now: the table (0 tags, 1 properties, -1 none) and row.
    std::pair<int, int> editing()
    {
        if (tagList()->currentEditor())
            return { 0, tagList()->editedRow() };
        if (properties()->currentEditor())
            return { 1, properties()->editedRow() };
        return { -1, -1 };
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
};

} // namespace

TEST_F(ZRTagEditorTablesTest, TabAndShiftTabGoThroughBothTablesValues)
{
    open({ 0 });
    const int last = propertyCount() - 1;
    ASSERT_GE(last, 1);
    // Nothing selected: the "Tags" value, in natural alignment although the empty
    // cell shows its placeholder on the right.
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), std::make_pair(0, 0));
    EXPECT_EQ(tagList()->editedColumn(), valueColumn(tagList()));
    auto* field = qobject_cast<ZRTokenField*>(tagList()->currentEditor());
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->alignment() & Qt::AlignLeft);
    field->setText("Seen");
    // On into the properties, row by row, the edits stored on the way.
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), std::make_pair(1, 0));
    EXPECT_EQ(Row::value(controller->infoTags().objectAtIndex(0).toDictionary()), QStringLiteral("Seen"));
    EXPECT_EQ(tagList()->selectedRow(), -1);
    EXPECT_EQ(properties()->selectedRow(), 0);
    ZRSaveScreenshot("tag-tables-tab");
    for (int expected = 1; expected <= last; ++expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(editing(), std::make_pair(1, expected));
    }
    // From the last property back to the "Tags" row, and Shift-Tab from there to
    // the last property.
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), std::make_pair(0, 0));
    EXPECT_EQ(properties()->selectedRow(), -1);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editing(), std::make_pair(1, last));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(editing(), std::make_pair(1, last - 1));
    // A selected row that is not edited starts editing.
    properties()->endEditing();
    QTest::qWait(10);
    properties()->selectRow(1);
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), std::make_pair(1, 1));
    // Another chapter leaves Tab to the focus chain.
    properties()->endEditing();
    controller->infoChapterSelector()->setSelectedSegment(1);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, {});
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&tab, controller->infoWindow()));
}

TEST_F(ZRTagEditorTablesTest, SpaceTogglesTheSelectedRowOnlyWithSeveralMovies)
{
    open({ 0, 1 });
    const int genre = propertyRow("Genre");
    properties()->setFocus();
    properties()->selectRow(genre);
    ASSERT_FALSE(Row::isEnabled(row("Genre")));
    press(Qt::Key_Space, {}, " ");
    EXPECT_TRUE(Row::isEnabled(row("Genre")));
    press(Qt::Key_Space, {}, " ");
    EXPECT_FALSE(Row::isEnabled(row("Genre")));
    EXPECT_EQ(properties()->selectedRow(), genre); // the table never saw the key
    // An undisablable row (a tag of the census that neither movie has) keeps its box.
    controller->infoAddTag(nullptr);
    properties()->endEditing();
    QTest::qWait(10);
    const ZRDictionary added = row("New Property");
    ASSERT_TRUE(Row::isUndisablable(added));
    properties()->setFocus();
    properties()->selectRow(propertyRow("New Property"));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, {}, " ");
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&space, controller->infoWindow()));
    EXPECT_TRUE(Row::isEnabled(added));
    controller->infoCancel(nullptr);

    open({ 0 });
    properties()->setFocus();
    properties()->selectRow(propertyRow("Genre"));
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&space, controller->infoWindow()));
    // Keys of other windows are never the panel's.
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&space, controller->mainWindow()));
}

TEST_F(ZRTagEditorTablesTest, ReturnConfirmsThePanelUnlessAnEditOrTheNotesTakeIt)
{
    open({ 0 });
    properties()->editColumnRow(valueColumn(properties()), propertyRow("Genre"));
    auto* field = qobject_cast<QLineEdit*>(properties()->currentEditor());
    ASSERT_TRUE(field);
    field->setText("Crime");
    // Return in the field editor ends the edit; the panel stays.
    press(Qt::Key_Return);
    EXPECT_TRUE(controller->infoWindow()->isVisible());
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Crime"));
    QTest::qWait(10);
    // In the notes it is a new line.
    controller->infoTagNotesField()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, {});
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&enter, controller->infoWindow()));
    // Elsewhere it confirms the panel.
    properties()->setFocus();
    press(Qt::Key_Return);
    EXPECT_FALSE(controller->infoWindow()->isVisible());
    EXPECT_EQ(ZRTagEntry::value(movies[0]->tags().dictionaryForKey("genre")), QStringLiteral("Crime"));
}

TEST_F(ZRTagEditorTablesTest, ArrowsInAnEditedValueOpenTheValueMenu)
{
    open({ 0 });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, {});
    // No edit: the arrows are the table's.
    properties()->setFocus();
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&down, controller->infoWindow()));
    properties()->editColumnRow(valueColumn(properties()), propertyRow("Genre"));
    ASSERT_TRUE(properties()->currentEditor());
    {
        ZRPopupWatcher watcher;
        press(Qt::Key_Down);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.opened(); }, 3000));
    }
    // While an input method composes text, the arrows are the field editor's.
    properties()->editColumnRow(valueColumn(properties()), propertyRow("Genre"));
    ASSERT_TRUE(properties()->currentEditor());
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(properties()->currentEditor(), &composing);
    EXPECT_TRUE(properties()->editorHasMarkedText());
    EXPECT_FALSE(controller->handlePopertyEditorKeyDown(&down, controller->infoWindow()));
    // The tag column takes the arrows without opening anything.
    properties()->endEditing();
    QTest::qWait(10);
    properties()->editColumnRow(1, propertyRow("Genre"));
    ZRPopupWatcher watcher;
    EXPECT_TRUE(controller->handlePopertyEditorKeyDown(&down, controller->infoWindow()));
    QTest::qWait(100);
    EXPECT_FALSE(watcher.opened());
}

TEST_F(ZRTagEditorTablesTest, ClicksBelowTheRowsLeaveNoRowSelected)
{
    open({ 0 });
    const auto below = [](QAbstractItemView* table) {
        return QPoint(20, std::min(table->viewport()->height() - 2,
                              table->model()->rowCount() * static_cast<QTableView*>(table)->rowHeight(0) + 3));
    };
    ASSERT_LT(propertyCount() * properties()->rowHeight(0), properties()->viewport()->height());
    tagList()->selectRow(0);
    QTest::mouseClick(properties()->viewport(), Qt::LeftButton, {}, below(properties()));
    EXPECT_EQ(tagList()->selectedRow(), -1);
    EXPECT_EQ(properties()->selectedRow(), -1);
    properties()->selectRow(0);
    EXPECT_EQ(tagList()->selectedRow(), -1);
    QTest::mouseClick(tagList()->viewport(), Qt::LeftButton, {}, below(tagList()));
    EXPECT_EQ(properties()->selectedRow(), -1);
    // A row selected in one table deselects the other.
    tagList()->selectRow(0);
    EXPECT_EQ(properties()->selectedRow(), -1);
    QTest::mouseClick(properties()->viewport(), Qt::LeftButton, {},
        properties()->visualRect(properties()->model()->index(0, 1)).center());
    EXPECT_EQ(properties()->selectedRow(), 0);
    EXPECT_EQ(tagList()->selectedRow(), -1);
}

TEST_F(ZRTagEditorTablesTest, BothTablesShowTheirScrollBarsWhileEitherOverflows)
{
    open({ 0 });
    EXPECT_EQ(properties()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(tagList()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    controller->infoCancel(nullptr);
    for (int i = 0; i < 40; ++i)
        movies[0]->setValueForTag(QString::number(i), QStringLiteral("Tag %1").arg(i));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    open({ 0 });
    EXPECT_EQ(properties()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(tagList()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The one-row table keeps the bar's room: the columns line up.
    QTest::qWait(20);
    EXPECT_EQ(tagList()->viewport()->width(), properties()->viewport()->width());
    ZRSaveScreenshot("tag-tables-scroll-bars");
    // Tall enough for every row: both hide them again.
    const QSize size = controller->infoWindow()->size();
    controller->infoWindow()->resize(size.width(), 1600);
    QTest::qWait(20);
    EXPECT_EQ(properties()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(tagList()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(tagList()->viewport()->width(), properties()->viewport()->width());
    controller->infoWindow()->resize(size);
}

TEST_F(ZRTagEditorTablesTest, ADisabledCheckBoxIsDrawnOnlyWhenAllAreShown)
{
    const auto drawsSomething = [](bool enabled) {
        QImage image(22, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        ZRTableCellAppearance cell;
        cell.kind = ZRTableCellKind::CheckBox;
        cell.enabled = enabled;
        cell.objectValue = 1;
        ZRInvisibleButtonCell::drawWithFrameInView(&painter, option, cell);
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawsSomething(true));
    EXPECT_FALSE(drawsSomething(false));
    appDefaults().setBool(true, "Show All Tag Editor Checkboxes");
    EXPECT_TRUE(drawsSomething(false));
}

TEST_F(ZRTagEditorTablesTest, AValueCellCompletesFromTheCensus)
{
    open({ 0 });
    properties()->editColumnRow(valueColumn(properties()), propertyRow("Genre"));
    auto* field = qobject_cast<QLineEdit*>(properties()->currentEditor());
    ASSERT_TRUE(field);
    field->clear();
    QTest::keyClicks(field, "w");
    ZRCompletionPopup* popup = ZRCompletionPopup::of(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isShown(); }, 2000));
    EXPECT_EQ(popup->completions(), (QStringList { "War", "Western" }));
    EXPECT_EQ(popup->currentRow(), -1);
    ZRSaveScreenshot("tag-tables-completion");
    popup->insertCompletion("Western");
    popup->popup()->hide();
    EXPECT_EQ(field->text(), QStringLiteral("Western"));
    // The tag column completes nothing.
    properties()->endEditing();
    QTest::qWait(10);
    properties()->editColumnRow(1, propertyRow("Genre"));
    int selected = 0;
    EXPECT_TRUE(controller->controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        properties(), "G", &selected).isEmpty());
}

TEST_F(ZRTagEditorTablesTest, TheValueCheckBoxesAddAndRemoveValues)
{
    open({ 0, 1 });
    const auto toggle = [&](int index, bool on) {
        ZRTagValueButton button;
        button.setTag(index);
        button.setChecked(on);
        controller->toggleTagValue(&button);
    };
    // No selection: nothing.
    toggle(0, true);
    EXPECT_EQ(Row::value(row("Genre")), QString());
    // Genre's values are Drama, War, Western.
    properties()->selectRow(propertyRow("Genre"));
    toggle(2, true);
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Western"));
    EXPECT_TRUE(Row::isEnabled(row("Genre")));
    toggle(0, true);
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Drama; Western"));
    toggle(2, false);
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Drama"));
    toggle(7, true); // no such value
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Drama"));

    // A tag without known values offers the check mark alone; unticking it leaves
    // an empty value.
    tagList()->selectRow(0);
    toggle(0, true);
    const ZRDictionary tags = controller->infoTags().objectAtIndex(0).toDictionary();
    EXPECT_EQ(Row::value(tags), QStringLiteral("\u2713"));
    EXPECT_TRUE(Row::isEnabled(tags));
    toggle(0, false);
    EXPECT_EQ(Row::value(tags), QString());
    EXPECT_TRUE(tags.containsKey(Row::ValueKey));
}

TEST_F(ZRTagEditorTablesTest, TheValueMenuOffersACheckBoxPerKnownValueAboveItsLastItem)
{
    const auto lines = valueMenuLines;
    const auto valueMenu = [](const ZRValue& entry) {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("New..."));
        addSeparator(menu.get());
        setRepresentedObject(menu->addAction(QStringLiteral("Clear")), entry);
        return menu;
    };
    const struct {
        const char* label;
        ZRValue entry;
        QStringList lines;
    } cases[] = {
        { "the known values, ticked where the entry has them in any case",
            ZRDictionary { { "Tag", "Genre" }, { "Value", "war ; Other" } },
            { "New...", "-", "Drama", "War [x]", "Western", "-", "Clear" } },
        { "a tag without known values: the check mark alone", ZRDictionary { { "Tag", "Mood" }, { "Value", "" } },
            { "New...", "-", "\u2713", "-", "Clear" } },
        { "a last item without a tag: untouched", ZRDictionary { { "Value", "Drama" } }, { "New...", "-", "Clear" } },
        { "a last item without an entry: untouched", ZRValue(QStringLiteral("Genre")), { "New...", "-", "Clear" } },
    };
    open({ 0, 1 });
    for (const auto& c : cases) {
        const auto menu = valueMenu(c.entry);
        controller->menuNeedsUpdate(menu.get());
        EXPECT_EQ(lines(menu.get()), c.lines) << c.label;
    }

    // A click on a check box adds its value to the selected row; the buttons are
    // numbered by their place among the values.
    const auto menu = valueMenu(ZRDictionary { { "Tag", "Genre" }, { "Value", "" } });
    controller->menuNeedsUpdate(menu.get());
    ASSERT_EQ(menu->actions().size(), 7);
    auto* western
        = qobject_cast<QWidgetAction*>(menu->actions().at(4))->defaultWidget()->findChild<ZRTagValueButton*>();
    ASSERT_TRUE(western);
    EXPECT_EQ(western->tag(), 2);
    properties()->selectRow(propertyRow("Genre"));
    western->click();
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Western"));

    // Closed, the panel's menus are left alone.
    controller->infoCancel(nullptr);
    const auto closed = valueMenu(ZRDictionary { { "Tag", "Genre" }, { "Value", "" } });
    controller->menuNeedsUpdate(closed.get());
    EXPECT_EQ(lines(closed.get()), QStringList({ "New...", "-", "Clear" }));
}

TEST_F(ZRTagEditorTablesTest, TheValueChooserOpensTheValueMenuWithItsCheckBoxes)
{
    // Opened by the arrow key in an edited value and by a click on the chooser: the
    // known values as check boxes, ticked where the row holds them in any case; a
    // click on one toggles its value in the row while the menu stays open.
    open({ 0 });
    const int genre = propertyRow("Genre");
    const auto byArrow = [&] {
        properties()->editColumnRow(valueColumn(properties()), genre);
        ASSERT_TRUE(properties()->currentEditor());
        press(Qt::Key_Down);
    };
    const auto byClick = [&] {
        auto* model = qobject_cast<ZRTableDataSourceModel*>(properties()->model());
        const QRect chooser = properties()->visualRect(model->index(genre, model->columnWithIdentifier("ChooseValue")));
        ASSERT_TRUE(chooser.isValid());
        QTest::mouseClick(properties()->viewport(), Qt::LeftButton, {}, chooser.center());
    };
    const struct {
        const char* label;
        std::function<void()> opening;
        QString value;
        QStringList lines;
        QString valueAfterWesternClicked;
    } cases[] = {
        { "arrow key", byArrow, QStringLiteral("Drama"),
            { "New...", "-", "Drama [x]", "War", "Western", "-", "Clear" }, QStringLiteral("Drama; Western") },
        { "click", byClick, QStringLiteral("western; war"),
            { "New...", "-", "Drama", "War [x]", "Western [x]", "-", "Clear" }, QStringLiteral("war") },
    };
    for (const auto& c : cases) {
        ZRDictionary record = row("Genre");
        record.setObject(c.value, Row::ValueKey);
        QStringList lines;
        QString afterClick;
        bool stayedOpen = false;
        int shownCheckBoxes = 0;
        ZRPopupWatcher watcher([&](QMenu* menu) {
            if (!lines.isEmpty())
                return;
            lines = valueMenuLines(menu);
            ZRSaveScreenshot("value-menu");
            for (QAction* item : menu->actions()) {
                if (qobject_cast<QWidgetAction*>(item) && menu->actionGeometry(item).height() > 4)
                    ++shownCheckBoxes;
            }
            if (ZRTagValueButton* western = valueCheckBox(menu, QStringLiteral("Western")))
                QTest::mouseClick(western, Qt::LeftButton, {}, QPoint(4, western->height() / 2));
            afterClick = Row::value(row("Genre"));
            stayedOpen = menu->isVisible();
        });
        c.opening();
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.opened(); }, 3000)) << c.label;
        EXPECT_EQ(lines, c.lines) << c.label;
        EXPECT_EQ(shownCheckBoxes, 3) << c.label << ": each check box has its line";
        EXPECT_EQ(afterClick, c.valueAfterWesternClicked) << c.label;
        EXPECT_TRUE(stayedOpen) << c.label;
        properties()->endEditing();
        QTest::qWait(10);
    }
}

TEST_F(ZRTagEditorTablesTest, TheNewValuesSheetAddsEachValueOnce)
{
    open({ 0 });
    properties()->selectRow(propertyRow("Genre"));
    controller->tableViewSetObjectValueForTableColumnRow(properties(), 1, "ChooseValue", propertyRow("Genre"));
    ASSERT_TRUE(controller->infoNewTagPanel() && controller->infoNewTagPanel()->isVisible());
    controller->infoNewTagTokenField()->setText("a; A; b");
    controller->newTagValueOK(nullptr);
    EXPECT_FALSE(controller->infoNewTagPanel()->isVisible());
    const QStringList components = Row::value(row("Genre")).split("; ");
    EXPECT_EQ(components.size(), 3) << Row::value(row("Genre")).toStdString();
    for (const char* expected : { "a", "b", "Drama" })
        EXPECT_TRUE(components.contains(expected)) << expected;
    const ZRDictionary known = controller->allTagTypes().dictionaryForKey("genre").dictionaryForKey("Values");
    EXPECT_EQ(known.stringForKey("a"), QStringLiteral("a"));
    EXPECT_EQ(known.stringForKey("b"), QStringLiteral("b"));
    // The sheet's field pastes by the token rule too.
    EXPECT_EQ(controller->infoNewTagTokenField()->delegate(), static_cast<ZRTokenFieldDelegate*>(controller));
}

namespace {
// The auto-tag button with a menu of its own (the controller has none for it yet).
class ZRAutoTagButtonWithMenu : public ZRAutoTagButton {
public:
    using ZRAutoTagButton::ZRAutoTagButton;
    QMenu* primaryMenu() override
    {
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Match"));
        return menu;
    }
};
} // namespace

TEST(ZRAutoTagButtonTest, APressOpensTheMenuOnlyWhileEnabled)
{
    QWidget window;
    window.resize(200, 60);
    auto* button = new ZRAutoTagButtonWithMenu(&window);
    button->setGeometry(10, 10, 90, 22);
    window.show();
    {
        ZRPopupWatcher watcher;
        button->setEnabled(false);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(100);
        EXPECT_FALSE(watcher.opened());
        EXPECT_FALSE(button->isDown());
    }
    button->setEnabled(true);
    {
        ZRPopupWatcher watcher;
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(watcher.opened());
        EXPECT_FALSE(button->isDown());
    }
    // A click asked for by a key or a menu item is a real click on the button.
    ZRPopupWatcher watcher;
    EXPECT_TRUE(button->handlePerformClickRequestFromSender(nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.opened(); }, 3000));
}
