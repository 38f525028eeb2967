// The smart playlist editor: opening it for a playlist, its small actions, OK and
// Cancel, and the two commands that open it (a new smart playlist, the selected one).

#include "metadata/smarteditor/ZRMainControllerSmartPlaylistEditor.h"

#include "app/ZRMainController.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRMovieOutlineView.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSortFunctions.h"
#include "metadata/smarteditor/ZRSmartPlaylistChoices.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRBeep.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZRTokenField.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace {

// The downcast is unchecked. It holds because the facet is a base part of the controller object;
// called on an instance that is not inside a ZRMainController, it would be undefined behaviour.
ZRMainController& controllerOf(ZRMainControllerSmartPlaylistEditor* facet)
{
    return static_cast<ZRMainController&>(*facet);
}

// The rule table's tag-name and value columns, by position.
constexpr int kRuleTagColumn = 1;
// Both positions count from 0 and must follow the column order of the rule table: the value column
// is stretched when the panel loads, the tag column is opened for editing when a rule is added.
constexpr int kRuleValueColumn = 5;

// Stores the object in the outlet if it has the outlet's class. The assignment comes before the
// test, so a null object or one of the wrong class clears the outlet and gives false. A QPointer
// also turns null when its widget is destroyed, which is why the methods below test outlets before
// using them.
template <class T>
bool take(QPointer<T>& field, QObject* object)
{
    T* typed = qobject_cast<T*>(object);
    field = typed;
    return typed != nullptr;
}

// Null without a table and for a table with another kind of model, so callers need a single test.
ZRTableDataSourceModel* modelOf(QAbstractItemView* table)
{
    return table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr;
}

// Sorts in place. The sort is stable, so rules that ZRSortTags ranks equal keep the order they
// had.
void sortRules(ZRArray& rules)
{
    std::stable_sort(rules.mutableList().begin(), rules.mutableList().end(),
        [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
}

// Rows outside the model are ignored, which lets callers pass a search result of -1. The range
// test also makes the narrowing to int below harmless.
void selectAndRevealRow(QAbstractItemView* table, qsizetype row)
{
    if (!table || !table->model() || row < 0 || row >= table->model()->rowCount())
        return;
    const QModelIndex index = table->model()->index(int(row), 0);
    table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the keyboard position to the row without disturbing the selection just made.
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table->scrollTo(index);
}

} // namespace

ZRMainControllerSmartPlaylistEditor::ZRMainControllerSmartPlaylistEditor() = default;
ZRMainControllerSmartPlaylistEditor::~ZRMainControllerSmartPlaylistEditor() = default;

// --- Outlets ---

bool ZRMainControllerSmartPlaylistEditor::setSmartPlaylistEditorOutlet(const QString& name, QObject* object)
{
    using Self = ZRMainControllerSmartPlaylistEditor;
    // Built once, on the first call, and shared by all instances; the lambdas therefore get the
    // editor as an argument and capture nothing. A new outlet needs an entry here, under the name
    // used for it in the interface file.
    static const QHash<QString, std::function<bool(Self&, QObject*)>> outlets {
        { QStringLiteral("smartPlaylistPanel"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistPanel, o); } },
        { QStringLiteral("smartPlaylistChapterSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistChapterSelector, o); } },
        { QStringLiteral("smartPlaylistMatchModeSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistMatchModeSelector, o); } },
        { QStringLiteral("smartPlaylistNameSwitch"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistNameSwitch, o); } },
        { QStringLiteral("smartPlaylistNameAction"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistNameAction, o); } },
        { QStringLiteral("smartPlaylistNameField"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistNameField, o); } },
        { QStringLiteral("smartPlaylistRatingSwitch"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistRatingSwitch, o); } },
        { QStringLiteral("smartPlaylistRatingAction"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistRatingAction, o); } },
        { QStringLiteral("smartPlaylistRatingNumber"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistRatingNumber, o); } },
        { QStringLiteral("smartPlaylistTimeSwitch"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistTimeSwitch, o); } },
        { QStringLiteral("smartPlaylistTimeAction"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistTimeAction, o); } },
        { QStringLiteral("smartPlaylistTimeField"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistTimeField, o); } },
        { QStringLiteral("smartPlaylistTimeUnit"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistTimeUnit, o); } },
        { QStringLiteral("smartPlaylistDateSwitch"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistDateSwitch, o); } },
        { QStringLiteral("smartPlaylistDateAction"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistDateAction, o); } },
        { QStringLiteral("smartPlaylistDateField"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistDateField, o); } },
        { QStringLiteral("smartPlaylistDateUnit"), [](Self& f, QObject* o) { return take(f.m_smartPlaylistDateUnit, o); } },
        { QStringLiteral("smartPlaylistPlaybackDateSwitch"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistPlaybackDateSwitch, o); } },
        { QStringLiteral("smartPlaylistPlaybackDateAction"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistPlaybackDateAction, o); } },
        { QStringLiteral("smartPlaylistPlaybackDateField"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistPlaybackDateField, o); } },
        { QStringLiteral("smartPlaylistPlaybackDateUnit"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistPlaybackDateUnit, o); } },
        { QStringLiteral("smartPlaylistDividerModeSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistDividerModeSelector, o); } },
        { QStringLiteral("smartPlaylistDividerTagTokenField"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistDividerTagTokenField, o); } },
        { QStringLiteral("smartPlaylistDividerTagOtherBehaviorSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistDividerTagOtherBehaviorSelector, o); } },
        { QStringLiteral("smartPlaylistDividerTagThresholdSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistDividerTagThresholdSelector, o); } },
        { QStringLiteral("smartPlaylistDividerTagSeparatorSelector"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistDividerTagSeparatorSelector, o); } },
        { QStringLiteral("smartPlaylistSubdividerExplanationField"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistSubdividerExplanationField, o); } },
        { QStringLiteral("smartPlaylistFlattenSwitch"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistFlattenSwitch, o); } },
        { QStringLiteral("smartPlaylistCriterionWarning"),
            [](Self& f, QObject* o) { return take(f.m_smartPlaylistCriterionWarning, o); } },
    };
    // False covers two cases: a name that is not in the table, which leaves the outlets alone, and
    // an object of the wrong class, which clears the named outlet.
    const auto found = outlets.constFind(name);
    return found != outlets.constEnd() && (*found)(*this, object);
}

// The slots go by position: switch, action, text field, rating view, unit. A criterion passes null
// for the controls it lacks, here the rating view and the unit. The same set serves for showing a
// record and for reading it back.
ZRSmartCriterionControls ZRMainControllerSmartPlaylistEditor::smartPlaylistNameControls() const
{
    return { m_smartPlaylistNameSwitch, m_smartPlaylistNameAction, m_smartPlaylistNameField, nullptr, nullptr };
}

// The rating view takes the place of the text field, and there is no unit.
ZRSmartCriterionControls ZRMainControllerSmartPlaylistEditor::smartPlaylistRatingControls() const
{
    return { m_smartPlaylistRatingSwitch, m_smartPlaylistRatingAction, nullptr, m_smartPlaylistRatingNumber, nullptr };
}

ZRSmartCriterionControls ZRMainControllerSmartPlaylistEditor::smartPlaylistTimeControls() const
{
    return { m_smartPlaylistTimeSwitch, m_smartPlaylistTimeAction, m_smartPlaylistTimeField, nullptr,
        m_smartPlaylistTimeUnit };
}

ZRSmartCriterionControls ZRMainControllerSmartPlaylistEditor::smartPlaylistDateControls() const
{
    return { m_smartPlaylistDateSwitch, m_smartPlaylistDateAction, m_smartPlaylistDateField, nullptr,
        m_smartPlaylistDateUnit };
}

ZRSmartCriterionControls ZRMainControllerSmartPlaylistEditor::smartPlaylistPlaybackDateControls() const
{
    return { m_smartPlaylistPlaybackDateSwitch, m_smartPlaylistPlaybackDateAction, m_smartPlaylistPlaybackDateField,
        nullptr, m_smartPlaylistPlaybackDateUnit };
}

// Read from the defaults at each call: once when the criteria are turned into a record on opening,
// and again when OK turns the record back into criteria.
int ZRMainControllerSmartPlaylistEditor::tagValueSeparatorIndex()
{
    return ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Auto-Tag Separator"));
}

// --- Opening ---

bool ZRMainControllerSmartPlaylistEditor::loadSmartPlaylistPanel()
{
    // The outlet doubles as the "loaded" flag: the file is loaded on first use and the panel is
    // kept for later runs. If loading leaves the outlet null the call fails, and the next call
    // tries again.
    if (m_smartPlaylistPanel)
        return true;
    ZRMainController& controller = controllerOf(this);
    // A missing file is logged ("cannot load <Smart.nib>") and beeps there.
    if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("Smart"), &controller) || !m_smartPlaylistPanel)
        return false;
    ZRSmartPlaylistPanel* panel = m_smartPlaylistPanel;
    QPalette palette = panel->palette();
    // The flat style gets a light grey, 0.8 of 255 or 204 per channel; the other style a dark one
    // of 64.
    palette.setColor(QPalette::Window, ZRDrawFlatUserInterface() ? QColor::fromRgbF(0.8, 0.8, 0.8) : QColor(64, 64, 64));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    // The value column takes the width the others leave.
    if (auto* rules = qobject_cast<QTableView*>(m_smartPlaylistTagList.data()); rules && rules->model()
        && rules->model()->columnCount() > kRuleValueColumn) {
        // A stretching last section would compete with the value column for the spare width. The
        // column count is tested first because a header cannot set a resize mode for a section it
        // does not have.
        rules->horizontalHeader()->setStretchLastSection(false);
        rules->horizontalHeader()->setSectionResizeMode(kRuleValueColumn, QHeaderView::Stretch);
    }
    if (m_smartPlaylistChapterSelector)
        m_smartPlaylistChapterSelector->setSelectedSegment(0);
    return true;
}

// Fills the panel from the playlist, runs it modally and tells whether it was accepted. The new
// criteria are not written here but in smartPlaylistOK, while exec() below is still running.
bool ZRMainControllerSmartPlaylistEditor::runSmartPlaylistEditor(QObject* sender, const ZRDictionary& item)
{
    Q_UNUSED(sender);
    ZRMainController& controller = controllerOf(this);
    ZRDictionary playlist = item;
    // For a subgroup the editor opens on the ancestor the controller names instead. If that is
    // nil, the next test refuses it.
    if (!playlist.isNil() && ZRLibraryContainer(playlist).isSubsmartGroup())
        playlist = controller.nonVolatileAncestorOfLibraryItem(playlist);
    // There is one panel and one set of editing state, so opening it again while it is visible
    // would overwrite the edit in progress.
    if (playlist.isNil() || (m_smartPlaylistPanel && m_smartPlaylistPanel->isVisible())) {
        ZRBeep();
        return false;
    }
    if (!loadSmartPlaylistPanel())
        return false;

    // smartPlaylistOK writes to this playlist. It is set after the panel has loaded, so a failed
    // load leaves no playlist marked as being edited.
    m_currentlyEditedSmartPlaylist = playlist;
    const ZRSmartCriteriaRecord record = ZRSmartCriteriaRecord::fromCriteria(
        playlist.dictionaryForKey(QStringLiteral("Criteria")), tagValueSeparatorIndex());
    showSmartCriteriaRecord(record, playlist.boolForKey(QStringLiteral("Flatten")));

    ZRLibraryContainer container(playlist);
    const QString name = container.displayName();
    const QString untitled = ZRLocalizedString("Untitled Smart Playlist");
    // A playlist named Comedy gets its name in quotes as the title, while one that still has the
    // default name shows it without quotes.
    m_smartPlaylistPanel->setWindowTitle(
        name == untitled ? name : ZRLocalizedString("\"%@\"").replace(QLatin1String("%@"), name));
    m_smartPlaylistPanel->setWindowFilePath(controller.libraryPath());
    m_smartPlaylistPanel->setWindowIcon(QIcon(QPixmap::fromImage(container.icon())));
    // The warning is worked out from the controls, so this has to come after the record was shown
    // in them.
    updateSmartPlaylistCriterionWarning();

    // Centring is done for the first run alone; later runs do not move the panel from here. The
    // flag is set even when there is no primary screen, so the attempt is not repeated.
    if (!m_smartPlaylistPanelCentred) {
        m_smartPlaylistPanelCentred = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_smartPlaylistPanel->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_smartPlaylistPanel->move(frame.topLeft());
        }
    }
    return m_smartPlaylistPanel->exec() == QDialog::Accepted;
}

// The counterpart of smartCriteriaRecordFromControls: what is put into a control here is read from
// the same control there. The rules are the exception. They go to
// m_currentlyEditedSmartPlaylistTags, which has to be set before the table reloads.
void ZRMainControllerSmartPlaylistEditor::showSmartCriteriaRecord(const ZRSmartCriteriaRecord& record, bool flatten)
{
    if (m_smartPlaylistMatchModeSelector)
        ZRSmartPlaylistChoices::select(m_smartPlaylistMatchModeSelector, record.matchAny ? 1 : 0);
    m_currentlyEditedSmartPlaylistTags = record.rules;
    reloadSmartPlaylistRules();
    // A selection left from an earlier run would point at a rule of another playlist, so the
    // selection, the explanation and the delete button all start afresh.
    if (m_smartPlaylistTagList)
        m_smartPlaylistTagList->clearSelection();
    if (m_smartPlaylistTagExplanationField)
        m_smartPlaylistTagExplanationField->hide();
    if (m_smartPlaylistTagDeleteButton)
        m_smartPlaylistTagDeleteButton->setEnabled(false);

    smartPlaylistNameControls().show(record.name);
    smartPlaylistRatingControls().show(record.rating);
    smartPlaylistTimeControls().show(record.time);
    smartPlaylistDateControls().show(record.relativeDate);
    smartPlaylistPlaybackDateControls().show(record.relativePlaybackDate);

    if (m_smartPlaylistDividerTagTokenField)
        m_smartPlaylistDividerTagTokenField->setTokens(record.subdividerTags);
    // The pop-ups are set by code and not by position, and selectedCode reads the codes back, so
    // both directions depend on the same choices being installed in them.
    const std::pair<QComboBox*, int> selections[] = { { m_smartPlaylistDividerModeSelector, record.mode },
        { m_smartPlaylistDividerTagOtherBehaviorSelector, record.othersBehavior },
        { m_smartPlaylistDividerTagThresholdSelector, record.threshold },
        { m_smartPlaylistDividerTagSeparatorSelector, record.separator } };
    for (const auto& [popUp, code] : selections) {
        if (popUp)
            ZRSmartPlaylistChoices::select(popUp, code);
    }
    if (m_smartPlaylistFlattenSwitch)
        m_smartPlaylistFlattenSwitch->setChecked(flatten);
    // Comes last because it reads the mode and the separator back from the pop-ups set above.
    smartPlaylistUpdateSubdividerSettings(nullptr);
}

// Collects the panel's present state without changing it, so it can run for the warning at any
// moment as well as for OK. Text in a rule cell that is still being edited may not be in the rules
// yet; commitSmartPlaylistRuleEdit has to run first where that matters.
ZRSmartCriteriaRecord ZRMainControllerSmartPlaylistEditor::smartCriteriaRecordFromControls() const
{
    ZRSmartCriteriaRecord record;
    // Any item after the first means "match any", which fits the choices 1 and 0 made when a
    // record is shown. Without the selector the record matches all.
    record.matchAny = m_smartPlaylistMatchModeSelector && m_smartPlaylistMatchModeSelector->currentIndex() > 0;
    // The array is nil before the first run and after closing; the record gets an empty one then,
    // so its rules are not nil.
    record.rules = m_currentlyEditedSmartPlaylistTags.isNil() ? ZRArray::create() : m_currentlyEditedSmartPlaylistTags;
    record.name = smartPlaylistNameControls().read(true);
    record.rating = smartPlaylistRatingControls().read(false);
    record.time = smartPlaylistTimeControls().read(false);
    record.relativeDate = smartPlaylistDateControls().read(false);
    record.relativePlaybackDate = smartPlaylistPlaybackDateControls().read(false);
    record.mode = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerModeSelector);
    if (m_smartPlaylistDividerTagTokenField)
        record.subdividerTags = m_smartPlaylistDividerTagTokenField->tokens();
    record.othersBehavior = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerTagOtherBehaviorSelector);
    record.threshold = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerTagThresholdSelector);
    record.separator = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerTagSeparatorSelector);
    return record;
}

// --- The criterion warning and the subdivision controls ---

bool ZRMainControllerSmartPlaylistEditor::currentlyEditedSmartPlaylistHasCriterion()
{
    // Judges the controls as they stand now and not the criteria stored in the playlist, so the
    // warning follows the edit.
    return smartCriteriaRecordFromControls().hasCriterion();
}

void ZRMainControllerSmartPlaylistEditor::updateSmartPlaylistCriterionWarning()
{
    // The warning is visible exactly while the record has no criterion.
    if (m_smartPlaylistCriterionWarning)
        m_smartPlaylistCriterionWarning->setHidden(currentlyEditedSmartPlaylistHasCriterion());
}

// Brings the controls that depend on the subdivision mode and separator up to date. The sender is
// ignored, so code may call it with null.
void ZRMainControllerSmartPlaylistEditor::smartPlaylistUpdateSubdividerSettings(QObject* sender)
{
    Q_UNUSED(sender);
    const int mode = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerModeSelector);
    const bool pastFirstChapter = m_smartPlaylistChapterSelector && m_smartPlaylistChapterSelector->indexOfSelectedItem() > 0;
    // Flattening is offered when a subdivision mode is chosen and a chapter after the first is
    // open. With mode 1 the switch is hidden on chapter 0 and visible on chapter 1.
    // tabViewDidSelectTabViewItem applies the same rule, so the two must change together.
    if (m_smartPlaylistFlattenSwitch)
        m_smartPlaylistFlattenSwitch->setHidden(!(mode > 0 && pastFirstChapter));
    if (!m_smartPlaylistSubdividerExplanationField)
        return;
    // Hiding the parent takes everything else inside it along with the explanation.
    if (QWidget* enclosing = m_smartPlaylistSubdividerExplanationField->parentWidget())
        enclosing->setVisible(mode == ZRSmartCriteriaRecord::ByTagValues);
    // The one separator fills both places in the text: if it is a slash, the first example reads
    // "Genre/Year" and the second gets a slash between its two names.
    const QString separator = seperatorStringWithIndex(
        ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerTagSeparatorSelector), true);
    m_smartPlaylistSubdividerExplanationField->setText(
        ZRLocalizedString("You may specify several subdividing tags - Example: \"Genre%@Year\". Doing so will result "
                          "in a corresponding number of subgroup levels. The same separator characters will be used "
                          "to determine whether a given tag value actually consists of several values - Example: "
                          "\"Cast: Wallace%@Gromit\".")
            .replace(QLatin1String("%@"), separator));
}

void ZRMainControllerSmartPlaylistEditor::tabViewDidSelectTabViewItem(QStackedWidget* tabView, int index)
{
    // Selections in tab views outside this panel are ignored, so the method can be told about any
    // of them.
    if (!tabView || !m_smartPlaylistPanel || !m_smartPlaylistPanel->isAncestorOf(tabView))
        return;
    // The parent is hidden as well, so whatever stands beside the match mode selector disappears
    // with it on the other tabs.
    if (m_smartPlaylistMatchModeSelector && m_smartPlaylistMatchModeSelector->parentWidget())
        m_smartPlaylistMatchModeSelector->parentWidget()->setVisible(index == 0);
    const int mode = ZRSmartPlaylistChoices::selectedCode(m_smartPlaylistDividerModeSelector);
    // The same condition as in smartPlaylistUpdateSubdividerSettings, turned round, with the tab
    // index in place of the chapter selector.
    if (m_smartPlaylistFlattenSwitch)
        m_smartPlaylistFlattenSwitch->setHidden(index == 0 || mode < 1);
}

// --- The rules ---

void ZRMainControllerSmartPlaylistEditor::reloadSmartPlaylistRules()
{
    // Callers change the array first and reload afterwards. Without a table, or with another kind
    // of model, this does nothing.
    if (ZRTableDataSourceModel* model = modelOf(m_smartPlaylistTagList))
        model->reloadData();
}

void ZRMainControllerSmartPlaylistEditor::commitSmartPlaylistRuleEdit()
{
    // A cell still open for editing has to be finished before the rules are read, sorted or
    // dropped. Adding a rule, OK and Cancel therefore call this first.
    controllerOf(this).cleanUpCurrentEditorForControls({ m_smartPlaylistTagList.data() });
}

void ZRMainControllerSmartPlaylistEditor::smartPlaylistTagAdd(QObject* sender)
{
    Q_UNUSED(sender);
    ZRMainController& controller = controllerOf(this);
    commitSmartPlaylistRuleEdit();
    if (m_smartPlaylistPanel)
        m_smartPlaylistPanel->setFocus();
    if (m_currentlyEditedSmartPlaylistTags.isNil())
        m_currentlyEditedSmartPlaylistTags = ZRArray::create();

    // The first tag of the census that no rule names yet, else the first one.
    QSet<QString> used;
    // Names are compared in lower case, so a rule for "Genre" also uses up "genre".
    for (const ZRValue& rule : m_currentlyEditedSmartPlaylistTags)
        used.insert(rule.toDictionary().stringForKey(QStringLiteral("Tag")).toLower());
    const QStringList names = controller.tagNamesWithPrefix(QString());
    const auto unused = std::find_if(
        names.begin(), names.end(), [&used](const QString& name) { return !used.contains(name.toLower()); });
    // With the names Actor, Cast and Genre and rules for the first two, the new rule gets Genre.
    // With rules for all three it gets Actor again, and with no names at all the word "Property".
    const QString name = unused != names.end() ? *unused
        : names.isEmpty()                      ? ZRLocalizedString("Property")
                                               : names.first();

    ZRDictionary rule { { QStringLiteral("Enabled"), qint64(1) }, { QStringLiteral("Tag"), name } };
    m_currentlyEditedSmartPlaylistTags.addObject(rule);
    sortRules(m_currentlyEditedSmartPlaylistTags);
    reloadSmartPlaylistRules();
    // Done before the return below, so the warning is right even when there is no table to show
    // the rule in.
    updateSmartPlaylistCriterionWarning();
    QAbstractItemView* table = m_smartPlaylistTagList;
    // Sorting may have moved the new rule away from the end. It is sought by identity because,
    // once every tag is in use, another rule can have the same contents.
    const qsizetype row = m_currentlyEditedSmartPlaylistTags.indexOfObjectIdenticalTo(rule);
    if (!table || row < 0)
        return;
    selectAndRevealRow(table, row);
    table->setFocus(Qt::OtherFocusReason);
    // The whole row was selected first; now the current cell moves to the tag name, where the
    // editor opens.
    const QModelIndex tagCell = table->model()->index(int(row), kRuleTagColumn);
    table->setCurrentIndex(tagCell);
    table->edit(tagCell);
    // The view places its cell editor inside the viewport, so it can be found there once edit()
    // has run. With the text selected, typing replaces the suggested name.
    if (auto* field = table->viewport()->findChild<QLineEdit*>())
        field->selectAll();
}

void ZRMainControllerSmartPlaylistEditor::smartPlaylistTagDelete(QObject* sender)
{
    Q_UNUSED(sender);
    QAbstractItemView* table = m_smartPlaylistTagList;
    if (!table || !table->selectionModel())
        return;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // One rule is removed, the first of the selected rows. The row number is noted before the
    // reload, after which the model index may no longer be valid. It is used directly as an array
    // index, so the table must list the rules in array order.
    const int row = selected.first().row();
    table->clearSelection();
    m_currentlyEditedSmartPlaylistTags.removeObjectAtIndex(row);
    reloadSmartPlaylistRules();
    // Removing row 3 selects row 2; removing row 0 leaves nothing selected.
    if (row > 0)
        selectAndRevealRow(table, row - 1);
    updateSmartPlaylistCriterionWarning();
}

// --- OK and Cancel ---

void ZRMainControllerSmartPlaylistEditor::closeSmartPlaylistEditor(bool confirmed)
{
    // Ends the modal run and then drops the editing state. Callers that still need the playlist or
    // the contents of the controls must take them before this call, as smartPlaylistOK does. The
    // reload then brings the table in line with the emptied rules.
    if (m_smartPlaylistPanel)
        m_smartPlaylistPanel->endModalRun(confirmed);
    m_currentlyEditedSmartPlaylist = ZRDictionary();
    m_currentlyEditedSmartPlaylistTags = ZRArray();
    reloadSmartPlaylistRules();
}

void ZRMainControllerSmartPlaylistEditor::smartPlaylistOK(QObject* sender)
{
    Q_UNUSED(sender);
    // Must precede reading the record, or the last text typed into a rule could be lost.
    commitSmartPlaylistRuleEdit();
    // Taken into a local because closing the editor resets the member.
    ZRDictionary playlist = m_currentlyEditedSmartPlaylist;
    const ZRDictionary criteria = smartCriteriaRecordFromControls().criteria(tagValueSeparatorIndex());
    const bool flatten = m_smartPlaylistFlattenSwitch && m_smartPlaylistFlattenSwitch->isChecked();
    closeSmartPlaylistEditor(true);
    // Without a playlist being edited, OK just closes the panel.
    if (playlist.isNil())
        return;
    ZRLibraryContainer(playlist).setCriteria(criteria);
    // The flag is stored on the playlist beside the criteria and not in them, which is where
    // runSmartPlaylistEditor reads it. The library is updated after both writes, so it sees them
    // together.
    playlist.setBool(flatten, QStringLiteral("Flatten"));
    controllerOf(this).updateLibraryWhileKeepingSelections();
}

void ZRMainControllerSmartPlaylistEditor::smartPlaylistCancel(QObject* sender)
{
    Q_UNUSED(sender);
    // Finishes an open cell before its rules are dropped. The criteria are not collected or stored
    // on this path.
    commitSmartPlaylistRuleEdit();
    closeSmartPlaylistEditor(false);
}

// --- The commands ---

void ZRMainControllerSmartPlaylistEditor::addSmartPlaylist(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // The playlist joins the library before the editor opens and is taken out again on Cancel.
    // Each way out has to end the freeze: releaseFrozenSelections when the playlist stays,
    // unfreezeSelections when it could not be added or was given up.
    controller.freezeSelections();
    const ZRDictionary playlist { { QStringLiteral("Type"), QStringLiteral("Container") },
        { QStringLiteral("Name"), ZRLocalizedString("Untitled Smart Playlist") }, { QStringLiteral("Smart"), true } };
    // Receives the array the playlist was put into, so that Cancel can remove it from the same
    // one. If it is nil or lacks the playlist, nothing was added and the editor does not open.
    ZRArray siblings;
    controller.addAndSelectItem(playlist, controller.smartGroupStorage(), &siblings);
    if (siblings.isNil() || siblings.indexOfObjectIdenticalTo(playlist) < 0) {
        controller.unfreezeSelections();
        return;
    }
    if (runSmartPlaylistEditor(sender, playlist)) {
        controller.releaseFrozenSelections();
        ZRMovieOutlineView* outline = controller.libraryList();
        ZRLibraryOutlineModel* model = controller.libraryListModel();
        // Renaming needs a row to work on, so the outline model must know the playlist and the
        // playlist must be accessible.
        if (outline && model && model->indexForItem(playlist).isValid() && controller.isPlaylistAccessible())
            outline->selectAndRenameItem(playlist);
        return;
    }
    // Cancelled (or the editor could not open): the playlist goes again.
    siblings.removeObjectIdenticalTo(playlist);
    // The playlist was selected when it was added, so the selection is cleared before the library
    // updates without it.
    if (ZRMovieOutlineView* outline = controller.libraryList())
        outline->clearSelection();
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    controller.unfreezeSelections();
}

void ZRMainControllerSmartPlaylistEditor::editSmartPlaylist(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    auto* editButton = qobject_cast<QAbstractButton*>(controller.smartGroupEditButton());
    // A menu item's press shows on the button, which then asks again itself.
    if (editButton && sender != editButton && tagOfItem(sender) == 1
        && ZRMainControllerApplication::windowOfView(editButton)) {
        // The second call has the button as its sender, so the condition above fails and the
        // editor opens instead of clicking again.
        editButton->click();
        return;
    }
    const ZRDictionary selected = controller.selectedContainer();
    // With nothing selected, or something other than a smart playlist, the command does nothing;
    // the beep for a nil playlist belongs to runSmartPlaylistEditor, which is not reached.
    if (!selected.isNil() && ZRLibraryContainer(selected).isSmartGroup())
        runSmartPlaylistEditor(sender, selected);
}
