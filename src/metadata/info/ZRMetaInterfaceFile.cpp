// The interface file "Meta": the info panel. Above the chapters the name field
// (one movie) and the chapter selector; chapter 0 holds the rating, the one-row
// "Tags" table, the property table with its buttons and the notes; chapter 1 is a
// page view with the movie's info (one movie: images, location, size, application)
// or the names of several movies (batch rename). At the bottom the previous and
// next buttons, Cancel and OK.

#include "metadata/info/ZRMetaInterfaceFile.h"

#include "app/ZRButtonImage.h"
#include "app/ZRMainController.h"
#include "browser/table/ZRSingleClickEditTableView.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "kit/buttons/ZRContextButton.h"
#include "kit/controls/ZRLinkTextField.h"
#include "metadata/info/ZRAutoTagButton.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/info/ZRPropertyEditorTableView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZRTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

// The frames below are laid out for this size. Vertically the chapter view covers 82 to 562 and
// the bottom buttons 578 to 606 of the 620, so a change here means moving those frames as well.
constexpr int kWidth = 560;
constexpr int kHeight = 620;
constexpr int kMargin = 20;
// Comes to 560 - 2 * 20 = 520. Some frames spell that sum out in literals, such as 428 + 92 in the
// numbering row and 260 + 260 in the field pairs, so they do not follow when the width or the
// margin changes.
constexpr int kInner = kWidth - 2 * kMargin;

// Creates a view as a child of parent, which therefore owns and deletes it; the returned pointer
// is only for further setup. The object name is what a lookup by name, such as findChild, has to
// match, so it must stay unique within the panel and change together with its users. With a null
// name the view stays anonymous, as the plain captions do.
template <class T>
T* make(QWidget* parent, const char* name, const QRect& frame, ZRAutoresizingMask mask)
{
    auto* view = new T(parent);
    if (name)
        view->setObjectName(QString::fromLatin1(name));
    // The frame is set once the view has its parent, because the mask describes the margins and
    // sizes relative to that parent. The parent should already have its design size by then.
    setFrame(view, frame, mask);
    return view;
}

// Makes an anonymous caption. A caller that needs to find the label later sets an object name on
// the result, as the rating and notes labels do.
QLabel* label(QWidget* parent, const QString& text, const QRect& frame, ZRAutoresizingMask mask)
{
    auto* view = make<QLabel>(parent, nullptr, frame, mask);
    view->setText(text);
    return view;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& title, const QRect& frame,
    ZRAutoresizingMask mask = ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin)
{
    auto* box = make<QCheckBox>(parent, name, frame, mask);
    box->setText(title);
    return box;
}

// Fills the box straight away, and adding items to an empty, non-editable box selects the first
// one. Each selector therefore starts at index 0, for example "Auto" for the digits.
QComboBox* popUp(QWidget* parent, const char* name, const QStringList& items, const QRect& frame)
{
    auto* box = make<QComboBox>(parent, name, frame, ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin);
    box->addItems(items);
    return box;
}

// The table's model asks the controller's table operations and its cells are
// painted by the controller tables' delegate; the columns are the file's
// (identifier, title, kind, width). A click-to-edit table makes its own model.
void setColumns(QTableView* table, ZRMainController* controller, const QList<ZRTableColumn>& columns)
{
    // Without a controller the table is left with no model at all, so callers test table->model()
    // before they address a column of its header.
    if (!controller)
        return;
    ZRTableDataSourceModel* model = nullptr;
    if (auto* editable = qobject_cast<ZRSingleClickEditTableView*>(table)) {
        editable->setController(controller);
        model = editable->tableModel();
    } else {
        // Model and delegate both get the table as their parent. setModel and setItemDelegate do
        // not take ownership, so it is this parent that deletes them along with the table.
        model = new ZRTableDataSourceModel(controller, table, table);
        table->setModel(model);
        table->setItemDelegate(new ZRTableCellDelegate(table));
    }
    model->setColumns(columns);
    // Widths come last because the header has sections to size only once the model is set and has
    // its columns. A column that is later switched to Stretch gives up the width set here.
    for (int i = 0; i < columns.size(); ++i)
        table->setColumnWidth(i, columns.at(i).width);
}

// Takes the title last so that it can be left out, while the braces below follow the field order
// of ZRTableColumn: identifier, title, kind, width. Columns without a title get an empty string.
ZRTableColumn column(const char* identifier, ZRTableCellKind kind, int width, const QString& title = {})
{
    return { QString::fromLatin1(identifier), title, kind, width };
}

// Both ends are included: numbers(0, 10) gives the eleven items "0" to "10", and a from above to
// gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list.append(QString::number(n));
    return list;
}

// Builds chapter 0 from top to bottom. When the page grows taller, the properties container takes
// the extra height, while the notes keep their 140 and move down with the bottom edge. Everything
// is built without a controller too; then only the table models, the menu filler and the
// connections are left out.
void buildTagsChapter(QWidget* page, ZRMainController* controller)
{
    auto* ratingSwitch = make<ZROnStateViaActionSwitch>(page, "infoRatingSwitch", QRect(kMargin, 8, 80, 22),
        ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin);
    ratingSwitch->setText(ZRLocalizedString("Rating"));
    // In the switch's place while the switch is hidden (every movie agrees).
    label(page, ZRLocalizedString("Rating"), QRect(kMargin, 8, 80, 22), ZRViewFlexibleRightMargin)
        ->setObjectName(QStringLiteral("infoRatingLabel"));
    auto* rating = make<ZRRatingView>(page, "infoRatingSelector", QRect(kMargin + 86, 8, 100, 22),
        ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin);
    rating->setOnStateSwitch(ratingSwitch);

    label(page, ZRLocalizedString("Tags"), QRect(kMargin, 36, 200, 16), ZRViewFlexibleRightMargin);
    auto* tagList = make<ZRTagEditorTableView>(page, "infoTagTagList", QRect(kMargin, 54, kInner, 28), ZRViewFlexibleWidth);
    // Its vertical scroll bar shows while the property table's does (the tables'
    // columns line up).
    tagList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Inside the 250 high container the table takes 0 to 222 and the buttons 226 to 248. The table
    // stretches in height and the buttons hold to the bottom, so the gap of 4 between them remains
    // on resizing.
    auto* properties = make<QWidget>(page, "infoTagPropertiesContainer", QRect(kMargin, 88, kInner, 250),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    auto* propertyList = make<ZRPropertyEditorTableView>(
        properties, "infoTagPropertyList", QRect(0, 0, kInner, 222), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    // The link is made in both directions, so both tables have to exist before either call.
    propertyList->setSiblingEditorTableView(tagList);
    tagList->setSiblingEditorTableView(propertyList);
    // The second-to-last column fills the width; "Enabled" shows only while
    // several movies are edited.
    setColumns(tagList, controller,
        { column("", ZRTableCellKind::Text, 8), column("Enabled", ZRTableCellKind::CheckBox, 22),
            column("Value", ZRTableCellKind::Token, kInner - 8 - 22 - 28 - 2),
            column("ChooseValue", ZRTableCellKind::PopUp, 28) });
    // The widths add up to 8 + 150 + 22 + 292 + 28 = 500 and leave 20 of the 520 free; the tag
    // table's add up to 8 + 22 + 460 + 28 = 518 and leave 2. "Enabled", "Value" and "ChooseValue"
    // come last in both tables in the same order.
    setColumns(propertyList, controller,
        { column("", ZRTableCellKind::Text, 8), column("Tag", ZRTableCellKind::Text, 150),
            column("Enabled", ZRTableCellKind::CheckBox, 22),
            column("Value", ZRTableCellKind::Token, kInner - 8 - 150 - 22 - 28 - 20),
            column("ChooseValue", ZRTableCellKind::PopUp, 28) });
    // The casts give the braced list a single element type, which the loop needs because the two
    // pointers are of different classes.
    for (ZRTagEditorTableView* table : { static_cast<ZRTagEditorTableView*>(tagList),
             static_cast<ZRTagEditorTableView*>(propertyList) }) {
        table->horizontalHeader()->setStretchLastSection(false);
        // Counting from the end finds "Value" in both tables: 4 - 2 = 2 for the tags and 5 - 2 = 3
        // for the properties. A column added after "Value" would shift the stretch to the wrong
        // one. The test is needed because without a model the header has no such section.
        if (table->model())
            table->horizontalHeader()->setSectionResizeMode(
                table->model()->columnCount() - 2, QHeaderView::Stretch);
        // The value chooser's menu is a value menu like the menu bar's: the
        // controller adds the known values as check boxes when it opens.
        if (controller)
            table->cellDelegate()->setMenuFiller([controller](QMenu* menu) { controller->menuNeedsUpdate(menu); });
    }
    const ZRAutoresizingMask atBottom = ZRViewFlexibleTopMargin | ZRViewFlexibleRightMargin;
    auto* add = make<ZRContextButton>(properties, "infoAddTagButton", QRect(0, 226, 24, 22), atBottom);
    setButtonImageNamed(add, QStringLiteral("ZRAddPlaylist"));
    add->setToolTip(ZRLocalizedString("Add Property"));
    auto* remove = make<ZRContextButton>(properties, "infoTagDeleteButton", QRect(26, 226, 24, 22), atBottom);
    remove->setToolTip(ZRLocalizedString("Delete Property (Shift or Alt: Clear All)"));
    auto* autoTag = make<ZRAutoTagButton>(properties, "infoAutoTagButton", QRect(kInner - 90, 226, 90, 22),
        ZRViewFlexibleTopMargin | ZRViewFlexibleLeftMargin);
    autoTag->setText(ZRLocalizedString("Auto-Tag"));

    auto* notes = make<QWidget>(page, "infoTagNotesContainer", QRect(kMargin, 344, kInner, 140),
        ZRViewFlexibleWidth | ZRViewFlexibleTopMargin);
    // The switch and the label below share one frame, as the rating's do, and would be drawn over
    // each other if both were visible.
    checkBox(notes, "infoTagNotesSwitch", ZRLocalizedString("Notes"), QRect(0, 0, 200, 20));
    label(notes, ZRLocalizedString("Notes"), QRect(0, 0, 200, 20), ZRViewFlexibleRightMargin)
        ->setObjectName(QStringLiteral("infoTagNotesLabel"));
    auto* notesField = make<QTextEdit>(notes, "infoTagNotesField", QRect(0, 22, kInner, 118),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    // Pasted or dropped text arrives without its formatting, so the notes remain plain text.
    notesField->setAcceptRichText(false);

    if (!controller)
        return;
    QObject::connect(add, &QPushButton::clicked, controller, [controller, add] { controller->infoAddTag(add); });
    QObject::connect(remove, &QPushButton::clicked, controller, [controller, remove] { controller->infoDeleteTag(remove); });
    // textChanged is emitted for changes made in code as well as for typing, so textDidChange also
    // runs when the notes are filled in by the program.
    QObject::connect(
        notesField, &QTextEdit::textChanged, controller, [controller, notesField] { controller->textDidChange(notesField); });
}

// Builds page 0 of the single/multiple view. The cover keeps its width of 160 and the preview,
// from 200 to 540, takes up the extra width of a wider panel.
void buildSingleMoviePage(QWidget* page, ZRMainController* controller)
{
    label(page, ZRLocalizedString("Cover"), QRect(kMargin, 4, 160, 16), ZRViewFlexibleRightMargin);
    auto* cover = make<ZRImageWell>(page, "infoCoverImageWell", QRect(kMargin, 22, 160, 220), ZRViewFlexibleRightMargin);
    label(page, ZRLocalizedString("Preview"), QRect(200, 4, 200, 16), ZRViewFlexibleRightMargin);
    auto* preview = make<ZRImageWell>(page, "infoPreviewImageWell", QRect(200, 22, kWidth - 200 - kMargin, 220),
        ZRViewFlexibleWidth);
    make<ZRLinkTextField>(page, "infoLocationField", QRect(kMargin, 256, kInner, 22), ZRViewFlexibleWidth);
    auto* size = make<QLabel>(page, "infoSizeField", QRect(kMargin, 284, kInner, 36), ZRViewFlexibleWidth);
    size->setWordWrap(true);
    size->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label(page, ZRLocalizedString("Open with:"), QRect(kMargin, 334, 80, 24), ZRViewFlexibleRightMargin);
    auto* application = popUp(page, "infoApplicationSelector", { ZRLocalizedString("Default Application") },
        QRect(kMargin + 86, 332, 300, 26));
    application->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    if (!controller)
        return;
    QObject::connect(cover, &ZRImageWell::imageChanged, controller, [controller, cover] { controller->infoChangeCoverImage(cover); });
    QObject::connect(
        preview, &ZRImageWell::imageChanged, controller, [controller, preview] { controller->infoChangePreviewImage(preview); });
    // activated is emitted only when the user picks an item, not when code sets the index, so
    // filling or presetting this selector does not call infoChangeApplication.
    QObject::connect(application, &QComboBox::activated, controller,
        [controller, application] { controller->infoChangeApplication(application); });
}

// Builds page 1 of the single/multiple view. The rename controls are connected at the very end by
// searching the page for them, so a new field, check box or selector is picked up as long as it is
// added before that search.
void buildNamesPage(QWidget* page, ZRMainController* controller)
{
    auto* size = make<QLabel>(page, "infoMultipleItemsSizeField", QRect(kMargin, 6, kInner, 20), ZRViewFlexibleWidth);
    size->setTextInteractionFlags(Qt::TextSelectableByMouse);
    checkBox(page, "infoBatchRenameSwitch", ZRLocalizedString("Batch rename:"), QRect(kMargin, 34, 130, 24));
    // The order of these items is the order of the options pages added below: 0 is numbering, 5 is
    // "Capitalized". A new action needs its page at the same index.
    auto* action = popUp(page, "infoBatchRenameActionSelector",
        { ZRLocalizedString("Numbering"), ZRLocalizedString("Find and Replace"), ZRLocalizedString("Prefix and Suffix"),
            ZRLocalizedString("Upper Case"), ZRLocalizedString("Lower Case"), ZRLocalizedString("Capitalized") },
        QRect(kMargin + 136, 32, 200, 26));

    // Only the page of the current action is visible, so all of them share this 92 high strip,
    // which ends at 156, just above the list at 160.
    auto* options = make<QStackedWidget>(page, "infoBatchRenameOptionsTabView", QRect(kMargin, 64, kInner, 92), ZRViewFlexibleWidth);
    const ZRAutoresizingMask fieldMask = ZRViewFlexibleWidth;
    // Each options page has the tab view's size before its controls are placed,
    // so that the autoresizing masks keep the frames as given.
    auto optionsPage = [] {
        // Made without a parent; addWidget later hands the page to the stacked widget, which then
        // owns it together with its controls.
        auto* optionsPage = new QWidget;
        optionsPage->resize(kInner, 92);
        return optionsPage;
    };
    // 0: numbering.
    auto* numbering = optionsPage();
    // The first row fills the 520 exactly, with gaps of 6: 0 to 110, 116 to 266, 272 to 422 and
    // 428 to 520.
    checkBox(numbering, "infoBatchRenameNPrependNameSwitch", ZRLocalizedString("Name first"), QRect(0, 0, 110, 22));
    make<QLineEdit>(numbering, "infoBatchRenameNPrefixField", QRect(116, 0, 150, 22), fieldMask)
        ->setPlaceholderText(ZRLocalizedString("Prefix"));
    make<QLineEdit>(numbering, "infoBatchRenameNSuffixField", QRect(272, 0, 150, 22), fieldMask)
        ->setPlaceholderText(ZRLocalizedString("Suffix"));
    checkBox(numbering, "infoBatchRenameNAppendNameSwitch", ZRLocalizedString("Name last"), QRect(428, 0, 92, 22),
        ZRViewFlexibleLeftMargin);
    label(numbering, ZRLocalizedString("Start:"), QRect(0, 32, 40, 22), ZRViewNotSizable);
    // Here the index equals the number, since the list starts at 0. In the step selector below it
    // is one less: index 0 stands for a step of 1.
    popUp(numbering, "infoBatchRenameNStartSelector", numbers(0, 10), QRect(44, 30, 60, 26));
    label(numbering, ZRLocalizedString("Step:"), QRect(116, 32, 40, 22), ZRViewNotSizable);
    popUp(numbering, "infoBatchRenameNIncrementSelector", numbers(1, 10), QRect(156, 30, 60, 26));
    label(numbering, ZRLocalizedString("Digits:"), QRect(228, 32, 50, 22), ZRViewNotSizable);
    // "Auto" goes in front of 1 to 6, so index 0 means automatic and any other index equals the
    // number of digits.
    QStringList digits { ZRLocalizedString("Auto") };
    digits.append(numbers(1, 6));
    popUp(numbering, "infoBatchRenameNDigitsSelector", digits, QRect(280, 30, 80, 26));
    auto* identifierView = make<QWidget>(numbering, "infoBatchRenameNIdentifierView", QRect(0, 62, kInner, 26), fieldMask);
    checkBox(identifierView, "infoBatchRenameNIdentifierSwitch", ZRLocalizedString("Sequences by:"), QRect(0, 2, 116, 22));
    make<QLineEdit>(identifierView, "infoBatchRenameNIdentifierField", QRect(116, 2, kInner - 116, 22), fieldMask);
    options->addWidget(numbering);
    // Two fields side by side along the top of an options page, with their placeholders.
    auto fieldPair = [fieldMask](QWidget* optionsPage, const char* leftOutlet, const QString& leftPlaceholder,
                         const char* rightOutlet, const QString& rightPlaceholder) {
        make<QLineEdit>(optionsPage, leftOutlet, QRect(0, 0, 250, 22), fieldMask)->setPlaceholderText(leftPlaceholder);
        make<QLineEdit>(optionsPage, rightOutlet, QRect(260, 0, 260, 22), ZRViewFlexibleWidth | ZRViewFlexibleLeftMargin)
            ->setPlaceholderText(rightPlaceholder);
    };
    // 1: find and replace.
    auto* find = optionsPage();
    fieldPair(find, "infoBatchRenameFFindField", ZRLocalizedString("Find"), "infoBatchRenameFReplaceField",
        ZRLocalizedString("Replace with"));
    checkBox(find, "infoBatchRenameFIgnoreCaseSwitch", ZRLocalizedString("Ignore case"), QRect(0, 30, 140, 22));
    checkBox(find, "infoBatchRenameFRegExSwitch", ZRLocalizedString("Regular expression"), QRect(150, 30, 180, 22));
    options->addWidget(find);
    // 2: prefix and suffix.
    auto* affixes = optionsPage();
    fieldPair(affixes, "infoBatchRenameAPrefixField", ZRLocalizedString("Prefix"), "infoBatchRenameASuffixField",
        ZRLocalizedString("Suffix"));
    options->addWidget(affixes);
    // 3 to 5: the letter cases need no options.
    for (int i = 0; i < 3; ++i)
        options->addWidget(new QWidget);

    auto* list = make<QTableView>(page, "infoBatchRenameList", QRect(kMargin, 160, kInner, 266),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->verticalHeader()->hide();
    setColumns(list, controller,
        { column("Old", ZRTableCellKind::Text, 230, ZRLocalizedString("Old")), column("Arrow", ZRTableCellKind::Text, 24),
            column("New", ZRTableCellKind::Text, 230, ZRLocalizedString("New")) });
    // "Old" and "New" share the width equally.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (list->model())
        list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    make<QLabel>(page, "infoBatchRenameStatusField", QRect(kMargin, 432, kInner, 20), ZRViewFlexibleWidth | ZRViewFlexibleTopMargin);

    if (!controller)
        return;
    // This selector is connected twice, here and in the loop over the selectors below. When the
    // user picks another action, currentIndexChanged comes first and activated after it; picking
    // the current action again emits only activated, and setting the index in code only
    // currentIndexChanged.
    QObject::connect(action, &QComboBox::activated, controller,
        [controller, action] { controller->infoChangeBatchRenameAction(action); });
    // Every change of a rename control, by the user or by the panel, brings the
    // names, the preview and the status line up to date (the user's typing also
    // turns the rename on: controlTextDidChange).
    const auto changed = [controller] { controller->batchRenameControlDidChange(); };
    // The search is recursive and reaches the fields on the options pages because addWidget has
    // already made those pages descendants of this one. It must therefore stay after the last
    // addWidget. Connecting this late also means that the index changes caused by filling the
    // selectors are not reported.
    for (QLineEdit* field : page->findChildren<QLineEdit*>())
        QObject::connect(field, &QLineEdit::textChanged, controller, changed);
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, controller, changed);
    for (QComboBox* box : page->findChildren<QComboBox*>())
        QObject::connect(box, &QComboBox::currentIndexChanged, controller, changed);
}

} // namespace

// Builds the whole panel and returns it as the only top-level object; it has no parent, while
// every other view ends up below it. An owner that is null or not a ZRMainController makes the
// cast give null, and the panel is then built with its views but without models or connections.
QList<QObject*> ZRBuildMetaInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new ZRPropertyEditorPanel;
    panel->setObjectName(QStringLiteral("infoWindow"));
    panel->resize(kWidth, kHeight);
    // The minimum width equals the design width, so the panel can only get wider than its frames
    // were laid out for. In height it may shrink by 100, which the flexible views have to absorb.
    panel->setMinimumSize(kWidth, 520);

    make<QLineEdit>(panel, "infoNameField", QRect(kMargin, 12, kInner, 26), ZRViewFlexibleWidth);
    // Created ahead of the selector, although it lies below it, because setTabView needs it.
    auto* chapters = make<QStackedWidget>(panel, "infoChapterTabView", QRect(0, 82, kWidth, 480),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    auto* selector = make<ZRTabSegmentedControl>(panel, "infoChapterSelector", QRect(kWidth / 2 - 100, 46, 200, 28),
        ZRViewFlexibleLeftMargin | ZRViewFlexibleRightMargin);
    // The tabs have to be in the order in which the pages are added to the chapter view: 0 for the
    // tags, 1 for the info.
    selector->addTab(ZRLocalizedString("Tags"));
    selector->addTab(ZRLocalizedString("Info"));
    selector->setExpanding(true);
    selector->setTabView(chapters);

    auto* tagsPage = new QWidget;
    // The page gets the chapter view's size before it is filled, for the same reason as the
    // options pages: its controls' masks start from the intended frames.
    tagsPage->resize(kWidth, 480);
    buildTagsChapter(tagsPage, controller);
    chapters->addWidget(tagsPage);
    auto* infoPage = new QWidget;
    infoPage->resize(kWidth, 480);
    // A second stack inside chapter 1: index 0 is the page for one movie, index 1 the one for
    // several, as set by the order of the addWidget calls.
    auto* singleMultiple = make<QStackedWidget>(infoPage, "infoSingleMultipleTabView", QRect(0, 0, kWidth, 480),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    auto* single = new QWidget;
    single->resize(kWidth, 480);
    buildSingleMoviePage(single, controller);
    singleMultiple->addWidget(single);
    auto* several = new QWidget;
    several->resize(kWidth, 480);
    buildNamesPage(several, controller);
    singleMultiple->addWidget(several);
    chapters->addWidget(infoPage);

    const ZRAutoresizingMask atBottomLeft = ZRViewFlexibleTopMargin | ZRViewFlexibleRightMargin;
    const ZRAutoresizingMask atBottomRight = ZRViewFlexibleTopMargin | ZRViewFlexibleLeftMargin;
    auto* previous = make<QPushButton>(panel, "infoPreviousButton", QRect(kMargin, 578, 36, 28), atBottomLeft);
    previous->setText(QStringLiteral("\u25C0"));
    previous->setToolTip(ZRLocalizedString("Previous Movie"));
    auto* next = make<QPushButton>(panel, "infoNextButton", QRect(kMargin + 40, 578, 36, 28), atBottomLeft);
    next->setText(QStringLiteral("\u25B6"));
    next->setToolTip(ZRLocalizedString("Next Movie"));
    // Starts at 560 - 20 - 188 = 352 and ends at 442, which leaves a gap of 8 before OK at 450 to
    // 540.
    auto* cancel = make<QPushButton>(panel, "infoCancelButton", QRect(kWidth - kMargin - 188, 578, 90, 28), atBottomRight);
    cancel->setText(ZRLocalizedString("Cancel"));
    cancel->setAutoDefault(false);
    auto* ok = make<QPushButton>(panel, "infoOKButton", QRect(kWidth - kMargin - 90, 578, 90, 28), atBottomRight);
    ok->setText(ZRLocalizedString("OK"));
    ok->setDefault(true);
    // In a QDialog push buttons are auto-default to begin with, and one that has the focus takes
    // the default role. Turning this off here and for Cancel leaves the Return key with OK.
    for (QPushButton* button : { previous, next })
        button->setAutoDefault(false);

    if (controller) {
        QObject::connect(previous, &QPushButton::clicked, controller, [controller, previous] { controller->infoStep(previous); });
        QObject::connect(next, &QPushButton::clicked, controller, [controller, next] { controller->infoStep(next); });
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->infoCancel(cancel); });
        QObject::connect(ok, &QPushButton::clicked, controller, [controller, ok] { controller->infoOK(ok); });
        // Called once all pages are in place, so the name field and the fields of both chapters
        // are already descendants of the panel.
        controller->observeTextFields(panel);
    }
    return { panel };
}

// Builds the small dialog for entering new values. Like the info panel it is returned without a
// parent, and without a ZRMainController it is only a set of unconnected views.
QList<QObject*> ZRBuildNewTagValueInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("infoNewTagPanel"));
    panel->resize(360, 124);
    auto* title = make<QLabel>(panel, "infoNewTagTitleField", QRect(20, 14, 320, 20), ZRViewFlexibleWidth);
    // A label guesses the format of its text by default; as plain text, a title with characters
    // such as "<b>" is shown exactly as it is.
    title->setTextFormat(Qt::PlainText);
    auto* tokens = make<ZRTokenField>(panel, "infoNewTagTokenField", QRect(20, 40, 320, 26), ZRViewFlexibleWidth);
    tokens->setPlaceholderText(ZRLocalizedString("Values, separated by \";\""));
    const ZRAutoresizingMask atBottomRight = ZRViewFlexibleTopMargin | ZRViewFlexibleLeftMargin;
    auto* cancel = make<QPushButton>(panel, "infoNewTagCancelButton", QRect(156, 82, 90, 28), atBottomRight);
    cancel->setText(ZRLocalizedString("Cancel"));
    cancel->setAutoDefault(false);
    auto* ok = make<QPushButton>(panel, "infoNewTagOKButton", QRect(250, 82, 90, 28), atBottomRight);
    ok->setText(ZRLocalizedString("Add"));
    ok->setDefault(true);
    // The token field starts out empty, so there is nothing to add yet. Nothing in this function
    // enables the button again; that is left to the controller.
    ok->setEnabled(false);
    if (controller) {
        // OK is enabled while the field holds a token (controlTextDidChange).
        controller->observeTextFields(panel);
        tokens->setDelegate(controller);
        QObject::connect(ok, &QPushButton::clicked, controller, [controller, ok] { controller->newTagValueOK(ok); });
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->newTagValueCancel(cancel); });
        // Covers leaving the dialog without the Cancel button, such as with Escape or the close
        // box. No button is involved then, so newTagValueCancel has to accept a null sender.
        QObject::connect(panel, &QDialog::rejected, controller, [controller] { controller->newTagValueCancel(nullptr); });
    }
    return { panel };
}

// Ties the names "Meta" and "NewTagValue" to their builders. It has to be called before either
// interface file is requested by name; only function addresses are passed on, so no view is
// created here.
void ZRRegisterMetadataInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("Meta"), &ZRBuildMetaInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("NewTagValue"), &ZRBuildNewTagValueInterfaceFile);
}
