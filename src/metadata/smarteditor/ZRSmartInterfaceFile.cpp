/*
 * Builds the widgets of the "Smart" panel in code and connects them to the controller. The panel
 * holds a chapter selector and the match pop-up at the top, a stack of two pages in the middle,
 * and the flatten switch, warning and buttons at the bottom. Widgets that the controller needs
 * carry object names equal to the editor's outlet names, so a renamed widget needs its outlet
 * renamed too. With an owner that is not a ZRMainController the same panel is built, but without
 * connections and without columns in the rule table. Connections are made after the pop-ups and
 * pages are filled, so building does not call back into the controller through them.
 */
#include "metadata/smarteditor/ZRSmartInterfaceFile.h"

#include "app/ZRButtonImage.h"
#include "app/ZRMainController.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "browser/table/ZRSingleClickEditTableView.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/buttons/ZRContextButton.h"
#include "metadata/smarteditor/ZRSmartPlaylistChoices.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZRTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 560;
constexpr int kMargin = 20;
constexpr int kInner = kWidth - 2 * kMargin;
constexpr int kPageTop = 84;
// The pages end at 84 + 370 = 454. The flatten switch follows at 458 and ends at 482, and the
// warning starts at 560 - 48 = 512, so a taller page needs a taller panel.
constexpr int kPageHeight = 370;
// The criteria rows: the switch, the action, the value and the unit.
constexpr int kActionX = kMargin + 150;
// kActionX is 170 and this is 346. The action pop-ups are 170 wide, which leaves a gap of 6 before
// the value.
constexpr int kValueX = kActionX + 176;
constexpr int kRowHeight = 30;

// The margins named here are the ones that stretch: a view with flexible right and bottom margins
// keeps its size and its distance from the top left corner.
constexpr ZRAutoresizingMask kTopLeft = ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin;
constexpr ZRAutoresizingMask kBottomLeft = ZRViewFlexibleRightMargin | ZRViewFlexibleTopMargin;
constexpr ZRAutoresizingMask kBottomRight = ZRViewFlexibleLeftMargin | ZRViewFlexibleTopMargin;

// Returns the view with its own type, so that creation, naming and placing fit in one expression.
// A null name leaves the object name unset, for views that nobody looks up.
template <class T>
T* place(T* view, const char* name, const QRect& frame, ZRAutoresizingMask mask = kTopLeft)
{
    if (name)
        view->setObjectName(QString::fromLatin1(name));
    setFrame(view, frame, mask);
    return view;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& frame, ZRAutoresizingMask mask = kTopLeft)
{
    auto* view = place(new QLabel(text, parent), nullptr, frame, mask);
    // A QLabel otherwise detects markup by itself and would format a translated text that happens
    // to look like it.
    view->setTextFormat(Qt::PlainText);
    return view;
}

QComboBox* popUp(QWidget* parent, const char* name, const QList<ZRSmartPlaylistChoices::Item>& items, const QRect& frame)
{
    auto* box = place(new QComboBox(parent), name, frame);
    ZRSmartPlaylistChoices::fill(box, items);
    return box;
}

// A count of units: digits only, as many as the largest stored value has and one
// more, so that a value past it can be typed and is clamped on OK.
QLineEdit* periodField(QWidget* parent, const char* name, const QRect& frame)
{
    auto* field = place(new QLineEdit(parent), name, frame);
    // The pattern has to match the whole text. Seven digits admit 1000000, one past the largest
    // stored value. The field may also be empty, which reads as 0 and is stored as 1.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), field));
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The switch type is a parameter because the rating row needs a ZROnStateViaActionSwitch in the
// same place. The width is 170 - 20 - 6 = 144, which ends 6 before the action pop-up.
template <class Switch = QCheckBox>
Switch* criterionSwitch(QWidget* parent, const char* name, const QString& title, int y)
{
    auto* box = place(new Switch(parent), name, QRect(kMargin, y, kActionX - kMargin - 6, 24));
    box->setText(title);
    return box;
}

ZRTableColumn column(const char* identifier, ZRTableCellKind kind, int width, const QString& title = {})
{
    return { QString::fromLatin1(identifier), title, kind, width };
}

// Lays out the upper 200 points of the criteria page: the table down to 168, and below it the two
// buttons and the explanation.
void buildRuleTable(QWidget* page, ZRMainController* controller)
{
    auto* rules = place(new ZRSingleClickEditTableView(page), "smartPlaylistTagList", QRect(kMargin, 0, kInner, 168),
        ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    rules->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns add up to 24 + 130 + 24 + 160 + 6 + 170 + 24 = 538 of the 580 available. Without
    // a horizontal scroll bar, wider columns could end up out of sight.
    rules->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (controller) {
        rules->setController(controller);
        // The tag name is column 1 and the value column 5; the gap keeps the value
        // apart from the action.
        const QList<ZRTableColumn> columns { column("Enabled", ZRTableCellKind::CheckBox, 24),
            column("Tag", ZRTableCellKind::Text, 130, ZRLocalizedString("Tag")),
            column("ChooseTag", ZRTableCellKind::PopUp, 24), column("Action", ZRTableCellKind::Choice, 160),
            column("", ZRTableCellKind::Text, 6), column("Value", ZRTableCellKind::Text, 170, ZRLocalizedString("Value")),
            column("ChooseValue", ZRTableCellKind::PopUp, 24) };
        // The model gets its columns first, because the view can only size columns that exist.
        rules->tableModel()->setColumns(columns);
        for (int i = 0; i < columns.size(); ++i)
            rules->setColumnWidth(i, columns.at(i).width);
        // Every change of a rule may turn the criterion warning on or off.
        ZRTableDataSourceModel* model = rules->tableModel();
        // The controller is also the context object of both connections, so they end with it and
        // the captured pointer is not used after its destruction.
        const auto update = [controller] { controller->updateSmartPlaylistCriterionWarning(); };
        QObject::connect(model, &QAbstractItemModel::modelReset, controller, update);
        QObject::connect(model, &QAbstractItemModel::dataChanged, controller, update);
    }

    auto* add = place(new ZRContextButton(page), "smartPlaylistTagAddButton", QRect(kMargin, 172, 24, 22));
    setButtonImageNamed(add, QStringLiteral("ZRAddPlaylist"));
    add->setToolTip(ZRLocalizedString("Add Tag Rule"));
    auto* remove = place(new ZRContextButton(page), "smartPlaylistTagDeleteButton", QRect(kMargin + 26, 172, 24, 22));
    setButtonImageNamed(remove, QStringLiteral("ZRRemove"));
    remove->setToolTip(ZRLocalizedString("Delete Tag Rule"));
    // A new table has no selected row, so there is nothing to delete yet.
    remove->setEnabled(false);
    auto* explanation = label(page,
        ZRLocalizedString("Values are compared without regard to case; \"is less than\" and \"is greater than\" "
                          "compare them as numbers."),
        QRect(kMargin + 60, 170, kInner - 60, 30), ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    explanation->setObjectName(QStringLiteral("smartPlaylistTagExplanationField"));
    explanation->setWordWrap(true);
    explanation->hide();
    if (controller) {
        // Each handler receives the clicked button as its sender, as the actions of the panel
        // expect.
        QObject::connect(add, &QPushButton::clicked, controller, [controller, add] { controller->smartPlaylistTagAdd(add); });
        QObject::connect(
            remove, &QPushButton::clicked, controller, [controller, remove] { controller->smartPlaylistTagDelete(remove); });
    }
}

void buildFixedCriteria(QWidget* page, ZRMainController* controller)
{
    // The rows start below the rule table's explanation, which ends at 200. With a step of 30 the
    // five rows lie at 212, 242, 272, 302 and 332; the last ends at 358, within the page height of
    // 370.
    int y = 212;
    criterionSwitch(page, "smartPlaylistNameSwitch", ZRLocalizedString("Name"), y);
    popUp(page, "smartPlaylistNameAction", ZRSmartPlaylistChoices::nameActions(), QRect(kActionX, y, 170, 26));
    place(new QLineEdit(page), "smartPlaylistNameField", QRect(kValueX, y, kWidth - kMargin - kValueX, 24),
        ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);

    y += kRowHeight;
    // The switch is made before the rating view because the view is given a pointer to it below.
    auto* ratingSwitch = criterionSwitch<ZROnStateViaActionSwitch>(page, "smartPlaylistRatingSwitch", ZRLocalizedString("Rating"), y);
    popUp(page, "smartPlaylistRatingAction", ZRSmartPlaylistChoices::ratingActions(), QRect(kActionX, y, 170, 26));
    auto* rating = place(new ZRRatingView(page), "smartPlaylistRatingNumber", QRect(kValueX, y + 2, 100, 22));
    rating->setOnStateSwitch(ratingSwitch);

    // The duration and the two dates have the same four controls, so they are described as data
    // and built by one loop. A further period criterion needs an entry here, outlets with the same
    // names and 30 more points of page height.
    const struct {
        const char *switchName, *actionName, *fieldName, *unitName;
        QString title;
        QList<ZRSmartPlaylistChoices::Item> actions, units;
    } periods[] = {
        { "smartPlaylistTimeSwitch", "smartPlaylistTimeAction", "smartPlaylistTimeField", "smartPlaylistTimeUnit",
            ZRLocalizedString("Duration"), ZRSmartPlaylistChoices::timeActions(), ZRSmartPlaylistChoices::timeUnits() },
        { "smartPlaylistDateSwitch", "smartPlaylistDateAction", "smartPlaylistDateField", "smartPlaylistDateUnit",
            ZRLocalizedString("Date Added"), ZRSmartPlaylistChoices::dateActions(), ZRSmartPlaylistChoices::dateUnits() },
        { "smartPlaylistPlaybackDateSwitch", "smartPlaylistPlaybackDateAction", "smartPlaylistPlaybackDateField",
            "smartPlaylistPlaybackDateUnit", ZRLocalizedString("Last Played"), ZRSmartPlaylistChoices::dateActions(),
            ZRSmartPlaylistChoices::dateUnits() },
    };
    for (const auto& period : periods) {
        // The step comes first because y still stands at the rating row when the loop begins.
        y += kRowHeight;
        criterionSwitch(page, period.switchName, period.title, y);
        popUp(page, period.actionName, period.actions, QRect(kActionX, y, 170, 26));
        periodField(page, period.fieldName, QRect(kValueX, y, 80, 24));
        popUp(page, period.unitName, period.units, QRect(kValueX + 86, y, 110, 26));
    }

    // The search below finds the check boxes that exist at this moment, so a new criterion has to
    // be built above this point to update the warning.
    if (!controller)
        return;
    // Turning a criterion on or off may turn the criterion warning on or off.
    for (auto* box : page->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, controller, [controller] { controller->updateSmartPlaylistCriterionWarning(); });
}

void buildSubdivisionChapter(QWidget* page, ZRMainController* controller)
{
    label(page, ZRLocalizedString("Subdivide by:"), QRect(kMargin, 6, 150, 22));
    auto* mode = popUp(page, "smartPlaylistDividerModeSelector", ZRSmartPlaylistChoices::subdivisionModes(),
        QRect(kActionX, 2, 240, 26));

    // The tag field and its explanation share a container of their own, so they can be shown,
    // hidden or moved as one.
    auto* tagView = place(new QWidget(page), "smartPlaylistDividerTagView", QRect(kMargin, 40, kInner, 150),
        ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    label(tagView, ZRLocalizedString("Tags:"), QRect(0, 4, 150, 22));
    // Frames in here are relative to the container, which itself starts at kMargin. Subtracting it
    // gives x = 150, which is 170 on the page and lines the field up with the pop-ups. The width
    // is 580 - 150 = 430.
    auto* tags = place(new ZRTokenField(tagView), "smartPlaylistDividerTagTokenField",
        QRect(kActionX - kMargin, 0, kInner - (kActionX - kMargin), 26), ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    tags->setPlaceholderText(ZRLocalizedString("Genre; Year"));
    // Created empty, since the text depends on the mode and the separator. The height of 110 with
    // word wrap and top alignment leaves room for several lines.
    auto* explanation = label(tagView, QString(), QRect(kActionX - kMargin, 34, kInner - (kActionX - kMargin), 110),
        ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    explanation->setObjectName(QStringLiteral("smartPlaylistSubdividerExplanationField"));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label(page, ZRLocalizedString("Small subgroups:"), QRect(kMargin, 206, 150, 22));
    popUp(page, "smartPlaylistDividerTagThresholdSelector", ZRSmartPlaylistChoices::thresholds(),
        QRect(kActionX, 202, 240, 26));
    label(page, ZRLocalizedString("Their movies:"), QRect(kMargin, 240, 150, 22));
    popUp(page, "smartPlaylistDividerTagOtherBehaviorSelector", ZRSmartPlaylistChoices::othersBehaviors(),
        QRect(kActionX, 236, 300, 26));
    label(page, ZRLocalizedString("Value separator:"), QRect(kMargin, 274, 150, 22));
    auto* separator = popUp(page, "smartPlaylistDividerTagSeparatorSelector", ZRSmartPlaylistChoices::separators(),
        QRect(kActionX, 270, 240, 26));

    if (!controller)
        return;
    // The controller completes tag names and pastes by the token rule.
    tags->setDelegate(controller);
    // Only these two pop-ups affect the explanation and the related controls, so the threshold and
    // the behaviour for small subgroups are not connected. Their first selection has already
    // happened while they were filled.
    for (QComboBox* box : { mode, separator })
        QObject::connect(box, &QComboBox::currentIndexChanged, controller,
            [controller, box] { controller->smartPlaylistUpdateSubdividerSettings(box); });
}

} // namespace

QList<QObject*> ZRBuildSmartInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // The cast gives null for a null owner and for one of another class; the builders below check
    // for that before they connect anything.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    // The panel has no parent. Its widgets become its descendants and are deleted with it.
    auto* panel = new ZRSmartPlaylistPanel;
    panel->setObjectName(QStringLiteral("smartPlaylistPanel"));
    panel->resize(kWidth, kHeight);
    // The minimum equals the design size, so the panel can grow but the fixed frames are not
    // squeezed into each other.
    panel->setMinimumSize(kWidth, kHeight);

    auto* chapters = place(new QStackedWidget(panel), "smartPlaylistTabView", QRect(0, kPageTop, kWidth, kPageHeight),
        ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    // The selector spans x = 190 to 430. Both side margins are flexible, which keeps it in the
    // middle when the panel is widened.
    auto* selector = place(new ZRTabSegmentedControl(panel), "smartPlaylistChapterSelector",
        QRect(kWidth / 2 - 120, 12, 240, 28), ZRViewFlexibleLeftMargin | ZRViewFlexibleRightMargin);
    // The tabs are added in the order of the pages below: "Criteria" is index 0 in both,
    // "Subdivision" index 1. A new chapter has to take the same position in both lists.
    selector->addTab(ZRLocalizedString("Criteria"));
    selector->addTab(ZRLocalizedString("Subdivision"));
    selector->setExpanding(true);
    selector->setTabView(chapters);

    // This lies on the panel and not on a page, so it is not switched with the stack. It ends at
    // 78, just above the pages at 84.
    auto* matchView = place(new QWidget(panel), "smartPlaylistMatchModeView", QRect(kMargin, 50, kInner, 28),
        ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    label(matchView, ZRLocalizedString("Match"), QRect(0, 4, 50, 22));
    popUp(matchView, "smartPlaylistMatchModeSelector", ZRSmartPlaylistChoices::matchModes(), QRect(54, 0, 80, 26));
    label(matchView, ZRLocalizedString("of the following criteria:"), QRect(140, 4, 300, 22));

    // Made without a parent, because addWidget hands the page over to the stack.
    auto* criteriaPage = new QWidget;
    // The page gets its full size before it is filled, since the frames inside it are computed
    // from kWidth and from margins that refer to that size.
    criteriaPage->resize(kWidth, kPageHeight);
    buildRuleTable(criteriaPage, controller);
    buildFixedCriteria(criteriaPage, controller);
    chapters->addWidget(criteriaPage);
    auto* subdivisionPage = new QWidget;
    subdivisionPage->resize(kWidth, kPageHeight);
    buildSubdivisionChapter(subdivisionPage, controller);
    chapters->addWidget(subdivisionPage);

    auto* flatten = place(new QCheckBox(panel), "smartPlaylistFlattenSwitch", QRect(kMargin, kPageTop + kPageHeight + 4, kInner, 24),
        kBottomLeft);
    flatten->setText(ZRLocalizedString("Also show all movies beside the subgroups"));
    // The width of 380 ends the warning at x = 400, before the Cancel button at 412. A longer
    // translation wraps within the height of 36.
    auto* warning = label(panel,
        ZRLocalizedString("No criterion is on: the playlist stays empty until a rule or another criterion is turned on."),
        QRect(kMargin, kHeight - 48, kInner - 200, 36), kBottomLeft);
    warning->setObjectName(QStringLiteral("smartPlaylistCriterionWarning"));
    warning->setWordWrap(true);
    // The palette is changed in a copy and set again, so the other colours of the label stay as
    // they are.
    QPalette palette = warning->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.8, 0.1, 0.1));
    warning->setPalette(palette);
    auto* cancel = place(new QPushButton(ZRLocalizedString("Cancel"), panel), "smartPlaylistCancelButton",
        QRect(kWidth - kMargin - 188, kHeight - 44, 90, 28), kBottomRight);
    // In a dialog an auto-default button takes the Return key while it has the focus. Switching
    // that off keeps Return from cancelling, and OK is the default.
    cancel->setAutoDefault(false);
    auto* ok = place(new QPushButton(ZRLocalizedString("OK"), panel), "smartPlaylistOKButton",
        QRect(kWidth - kMargin - 90, kHeight - 44, 90, 28), kBottomRight);
    ok->setDefault(true);

    // Connected after both pages are in the stack: adding the first page makes it current and
    // emits currentChanged, which would otherwise reach the controller while the panel is half
    // built.
    if (controller) {
        QObject::connect(chapters, &QStackedWidget::currentChanged, controller,
            [controller, chapters](int index) { controller->tabViewDidSelectTabViewItem(chapters, index); });
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->smartPlaylistCancel(cancel); });
        QObject::connect(ok, &QPushButton::clicked, controller, [controller, ok] { controller->smartPlaylistOK(ok); });
        // Typing in a criterion's field turns the criterion on.
        controller->observeTextFields(panel);
    }
    // Only the panel is listed, as the one top-level object; the named widgets have to be found
    // among its descendants.
    return { panel };
}

void ZRRegisterSmartPlaylistInterfaceFile()
{
    // The builder is passed as a function and not called here, so registering creates no widgets.
    // It has to happen before "Smart" is loaded for the first time.
    ZRInterfaceFile::registerBuilder(QStringLiteral("Smart"), &ZRBuildSmartInterfaceFile);
}
