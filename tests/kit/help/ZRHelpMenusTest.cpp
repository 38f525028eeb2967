/*
 * Checks the parts of the help viewer that need no web page: index menus, the quick access strip,
 * the reading of help links, and the list of defaults such links may set. Page and anchor records
 * are built by hand, filled into menus and compared as lines of text, and items are triggered to
 * see which path reaches the callback. Link parsing and the key list are separate steps:
 * ZRHelpLink reads any key with a typed value, and ZRHelpLinkDefaults then decides whether that
 * key takes that kind of value. Both are covered by tables of cases.
 */
#include "kit/help/ZRHelpIndexMenu.h"
#include "kit/help/ZRHelpLink.h"
#include "kit/help/ZRHelpLinkDefaults.h"
#include "kit/help/ZRHelpManagerQuickAccessView.h"
#include "kit/help/ZRHelpPageRecord.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The name also serves as the sort string. Without a category the key is left out of the record
// altogether, which makes the anchor a plain one.
ZRDictionary anchor(const QString& path, const QString& fragment, const QString& name, const QString& category = {})
{
    ZRDictionary record = ZRDictionary::create();
    record.setObject(path, ZRHelpAnchorRecord::kPath);
    record.setObject(fragment, ZRHelpAnchorRecord::kFragment);
    record.setObject(name, ZRHelpAnchorRecord::kName);
    record.setObject(name, ZRHelpAnchorRecord::kSortString);
    if (!category.isNull())
        record.setObject(category, ZRHelpAnchorRecord::kCategory);
    return record;
}

// The index is text because it can carry more than a number: "1_" asks for a separator after the
// page. A null anchor array is replaced by an empty one, so the record has an array in either
// case.
ZRDictionary page(const QString& path, const QString& title, const QString& index, const ZRArray& anchors)
{
    ZRDictionary record = ZRDictionary::create();
    record.setObject(path, ZRHelpPageRecord::kPath);
    record.setObject(title, ZRHelpPageRecord::kTitle);
    record.setObject(index, ZRHelpPageRecord::kIndex);
    record.setObject(anchors ? anchors : ZRArray::create(), ZRHelpPageRecord::kAnchors);
    return record;
}

// The menu as lines: "-" for a separator, "title -> data" for items, submenus
// indented below their item.
QStringList describe(const QMenu* menu, const QString& indent = QString())
{
    QStringList lines;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            lines.append(indent + QStringLiteral("-"));
            continue;
        }
        // The data is the path an item opens, so one line shows both what the user reads and where
        // the item leads.
        lines.append(indent + item->text() + QStringLiteral(" -> ") + item->data().toString());
        if (item->menu())
            lines.append(describe(item->menu(), indent + QStringLiteral("  ")));
    }
    return lines;
}

// Built once and shared by several tests, so they must leave it as it is. Page one has a plain and
// a categorised anchor and a trailing underscore in its index; page two has neither anchors nor
// underscore.
const ZRArray& twoPages()
{
    static const ZRArray pages = {
        page(QStringLiteral("one.html"), QStringLiteral("One"), QStringLiteral("1_"),
            ZRArray{anchor("one.html", "Plain_", "Plain"), anchor("one.html", "[Tips]Tip", "Tip", "Tips")}),
        page(QStringLiteral("two.html"), QStringLiteral("Two"), QStringLiteral("2"), ZRArray::create()),
    };
    return pages;
}

} // namespace

TEST(ZRHelpIndexMenu, OnePageListsItsAnchorsAfterASeparator)
{
    QMenu menu;
    // A trailing underscore in a fragment puts a separator after that anchor: "[Tips]Keys_" is
    // followed by one, "Intro" is not. The title drops category and underscore, but the path keeps
    // the fragment whole, since it has to match the anchor in the page. Only the categorised
    // anchor gets a bullet.
    const ZRArray pages = {page(QStringLiteral("only.html"), QStringLiteral("Only"), QStringLiteral("1"),
        ZRArray{anchor("only.html", "Intro", "Intro"), anchor("only.html", "[Tips]Keys_", "Keys", "Tips"),
            anchor("only.html", "Last", "Last")})};
    ZRHelpIndexMenu::fill(&menu, pages, true, {});
    EXPECT_EQ(describe(&menu), QStringList({"Only -> only.html", "-", "Intro -> only.html#Intro",
                                   "• Keys -> only.html#[Tips]Keys_", "-", "Last -> only.html#Last"}));
}

TEST(ZRHelpIndexMenu, SeveralPagesShowAnchorsInSubmenusOrDirectlyWithBullets)
{
    // With submenus, the underscore of "Plain_" separates the two anchors and only the categorised
    // one has a bullet.
    QMenu submenus;
    ZRHelpIndexMenu::fill(&submenus, twoPages(), true, {});
    EXPECT_EQ(describe(&submenus), QStringList({"One -> one.html", "  Plain -> one.html#Plain_", "  -",
                                       "  • Tip -> one.html#[Tips]Tip", "-", "Two -> two.html"}));

    // In the flat form both anchors get bullets, to tell them from pages, and "Plain_" no longer
    // brings a separator. The one from the index "1_" stays, and comes after the page's anchors.
    QMenu flat;
    ZRHelpIndexMenu::fill(&flat, twoPages(), false, {});
    EXPECT_EQ(describe(&flat), QStringList({"One -> one.html", "• Plain -> one.html#Plain_",
                                   "• Tip -> one.html#[Tips]Tip", "-", "Two -> two.html"}));
}

TEST(ZRHelpIndexMenu, ItemsOpenWhatTheyNameAndTheCurrentPageIsMarked)
{
    QMenu menu;
    QStringList opened;
    ZRHelpIndexMenu::fill(&menu, twoPages(), false, [&opened](const QString& path) { opened.append(path); });
    const QList<QAction*> items = menu.actions();
    // Position 2 is the "Tip" anchor, after "One" and "Plain"; the separator takes position 3 and
    // "Two" is last. An anchor passes on its path with the fragment, a page its path alone.
    items.at(2)->trigger();
    items.last()->trigger();
    EXPECT_EQ(opened, QStringList({"one.html#[Tips]Tip", "two.html"}));

    // The last argument is the number of pages. Marking another page must also clear the earlier
    // mark, which the second call checks.
    ZRHelpIndexMenu::markCurrentPage(&menu, QStringLiteral("two.html"), 2);
    QStringList checked;
    for (QAction* item : menu.actions()) {
        if (item->isChecked())
            checked.append(item->text());
    }
    EXPECT_EQ(checked, QStringList({"Two"}));
    ZRHelpIndexMenu::markCurrentPage(&menu, QStringLiteral("one.html"), 2);
    EXPECT_TRUE(items.first()->isChecked());
    EXPECT_FALSE(items.last()->isChecked());
    // With one page nothing is marked.
    QMenu single;
    // Page two on its own. The path matches, but with a count of 1 the item stays unmarked.
    ZRHelpIndexMenu::fill(&single, ZRArray{twoPages().objectAtIndex(1)}, false, {});
    ZRHelpIndexMenu::markCurrentPage(&single, QStringLiteral("two.html"), 1);
    EXPECT_FALSE(single.actions().first()->isChecked());
}

TEST(ZRHelpManagerQuickAccessView, OffersOnePullDownPerCategory)
{
    ZRHelpManagerQuickAccessView strip;
    // The strip is never shown or put in a layout here, so it gets its size by hand.
    strip.resize(600, ZRHelpManagerQuickAccessView::kHeight);
    // Keyed by the category as written in the pages; the buttons show it with each word
    // capitalised. "menu keys" has no entry on purpose.
    QHash<QString, ZRArray> anchors;
    anchors.insert(QStringLiteral("tips"), ZRArray{anchor("a.html", "[tips]One", "One", "tips"),
                                               anchor("b.html", "[tips]Two", "Two", "tips")});
    QStringList opened;
    strip.showCategories({QStringLiteral("tips"), QStringLiteral("menu keys")}, anchors, false,
        [&opened](const QString& path) { opened.append(path); });
    const QList<QToolButton*> buttons = strip.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Tips"));
    EXPECT_EQ(buttons.at(1)->text(), QStringLiteral("Menu Keys"));
    EXPECT_EQ(buttons.at(0)->menu()->actions().size(), 2);
    // A category no anchor carries has an empty menu.
    EXPECT_TRUE(buttons.at(1)->menu()->actions().isEmpty());
    // The second item belongs to the second anchor, so the callback must receive the path on
    // b.html.
    buttons.at(0)->menu()->actions().at(1)->trigger();
    EXPECT_EQ(opened, QStringList({"b.html#[tips]Two"}));
    EXPECT_EQ(strip.findChild<QLabel*>()->text(), QStringLiteral("Quick Access"));

    // Showing other categories replaces the buttons.
    strip.showCategories({QStringLiteral("tips")}, anchors, true, {});
    // Counted without running the event loop, so the old buttons must be gone from the strip by
    // the time the call returns.
    EXPECT_EQ(strip.findChildren<QToolButton*>().size(), 1);
}

TEST(ZRHelpLink, ReadsMessageAndDefaultLinks)
{
    // The result expected of one link. A link that is not understood has the kind None, an empty
    // key and a null value.
    struct Case {
        const char* url;
        ZRHelpLink::Kind kind;
        const char* key;
        ZRValue value;
    };
    using Kind = ZRHelpLink::Kind;
    // Integers are read leniently: "integer:%20-12abc" decodes to "integer: -12abc", the space is
    // skipped and reading stops at the "a", giving -12, while "integer:x" has no digits and gives
    // 0. With nothing after the colon the text is kept as a string. Yes and FALSE become booleans,
    // and an empty fragment gives the null value that stands for removing the key.
    const Case cases[] = {
        {"x-orbitfold-help://default/Coalesce%20User%20Notifications#Yes", Kind::Default,
            "Coalesce User Notifications", true},
        {"x-orbitfold-help://default/Window%20Vanish%20Interval#integer:42", Kind::Default, "Window Vanish Interval",
            42},
        {"x-orbitfold-help://default/Key#Integer:7", Kind::Default, "Key", 7},
        {"x-orbitfold-help://default/Key#double:0.5", Kind::Default, "Key", 0.5},
        {"x-orbitfold-help://default/Key#integer:%20-12abc", Kind::Default, "Key", -12},
        {"x-orbitfold-help://default/Key#integer:x", Kind::Default, "Key", 0},
        {"x-orbitfold-help://default/Key#integer:", Kind::Default, "Key", "integer:"},
        {"x-orbitfold-help://default/Key#FALSE", Kind::Default, "Key", false},
        {"x-orbitfold-help://default/Key#Some%20Text", Kind::Default, "Key", "Some Text"},
        {"x-orbitfold-help://default/Key#", Kind::Default, "Key", ZRValue()},
        {"x-orbitfold-help://default/Key#%FF", Kind::Default, "Key", ZRValue()}, // undecodable: empty
        {"x-orbitfold-help://default/Key", Kind::None, "", ZRValue()},           // no "#"
        {"x-orbitfold-help://default/#Yes", Kind::None, "", ZRValue()},          // no key
        {"x-orbitfold-help://default/K%FFey#Yes", Kind::None, "", ZRValue()},    // undecodable key
        {"x-orbitfold-help://other/Key#Yes", Kind::None, "", ZRValue()},
        {"https://default/Key#Yes", Kind::None, "", ZRValue()},
    };
    for (const Case& c : cases) {
        const ZRHelpLink link = ZRHelpLink::fromURL(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(link.kind, c.kind) << c.url;
        EXPECT_EQ(link.key, QString::fromUtf8(c.key)) << c.url;
        // The type is compared too, so that a 7 read as a real number, or a 1 in place of true,
        // would not pass.
        EXPECT_TRUE(link.value.isEqual(c.value) && link.value.type() == c.value.type())
            << c.url << " gave " << link.value.debugDescription().toStdString();
    }
    // The capital in "Message" does no harm because QUrl puts host names in lower case. Unlike
    // keys and values, the message keeps its percent encoding.
    const ZRHelpLink message = ZRHelpLink::fromURL(QUrl(QStringLiteral("x-orbitfold-help://Message/hello%20there")));
    EXPECT_EQ(message.kind, Kind::Message);
    EXPECT_EQ(message.message, QStringLiteral("hello%20there"));
}

TEST(ZRHelpLinkDefaults, TakesOnlyListedKeysWithTheirKindOfValue)
{
    struct Case {
        const char* key;
        ZRValue value;
        bool accepted;
    };
    // The kind has to match the key: a yes-or-no key refuses both 1 and "Yes", and a whole-number
    // key refuses 0.5. Hover Preview Delay takes 0.5 and also the integer 2, but no boolean. A
    // null value is accepted for a listed key, as it removes the setting. For an unlisted key even
    // a well-formed value is refused.
    const Case cases[] = {
        {"Coalesce User Notifications", true, true},
        {"Coalesce User Notifications", ZRValue(), true}, // removing
        {"Coalesce User Notifications", 1, false},
        {"Coalesce User Notifications", "Yes", false},
        {"Window Vanish Interval", 7, true},
        {"Window Vanish Interval", 0.5, false},
        {"Hover Preview Delay", 0.5, true},
        {"Hover Preview Delay", 2, true},
        {"Hover Preview Delay", true, false},
        // Never: scripts, programs, paths, addresses, the updater.
        {"Pre-Startup Scripts", "/tmp/run.sh", false},
        {"Library Path", "/tmp", false},
        {"ZRUpdater: Feed URL", "http://example.com/feed", false},
        {"ZRUpdater: Public Key", "AAAA", false},
        {"ZRUpdater: Check Automatically", true, false},
        {"coalesce user notifications", true, false}, // keys are exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRHelpLinkDefaults::acceptsValueForKey(c.value, QString::fromUtf8(c.key)), c.accepted)
            << c.key << " " << c.value.debugDescription().toStdString();
}
