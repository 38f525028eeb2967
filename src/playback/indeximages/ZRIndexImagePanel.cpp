// The index-image panel and its interface file "IndexImage": the settings'
// controls in a strip above the view that shows the sheet.

#include "playback/indeximages/ZRIndexImagePanel.h"

#include "app/ZRMainController.h"
#include "app/preferences/ZRColorWell.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "playback/indeximages/ZRIndexImageView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ZRIndexImagePanel::ZRIndexImagePanel(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

void ZRIndexImagePanel::closeEvent(QCloseEvent* event)
{
    // The view may refuse the close; ignoring the event then keeps the panel open. A panel without
    // a view closes freely.
    if (m_view && !m_view->windowShouldClose(this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

namespace {
// The strip takes the top 76 points, which leaves the sheet view 480 - 76 = 404 at the initial
// size.
constexpr int kStripHeight = 76;
constexpr int kPanelWidth = 720;
constexpr int kPanelHeight = 480;

// Lives only while the interface is built. The widgets belong to the panel, and the connections
// capture the view and the control rather than the builder, so nothing refers to it afterwards.
class ZRStripBuilder {
public:
    ZRStripBuilder(QWidget* panel, ZRIndexImageView* view)
        : m_panel(panel)
        , m_view(view)
    {
    }

    QLineEdit* field(const char* name, const char* label, int x, int y)
    {
        addLabel(label, x, y, 64);
        auto* field = new QLineEdit(m_panel);
        field->setObjectName(QLatin1String(name));
        field->setValidator(new QIntValidator(-99999, 99999, field));
        // A cell spans 120 points: at x 124 the label covers 124 to 188 and the field 192 to 244,
        // so the next cell can begin at 248.
        setFrame(field, QRect(x + 68, y, 52, 24), ZRViewFlexibleRightMargin);
        // textEdited reports typing only, so values the view writes into the field do not come
        // back as changes. Half-typed text such as a lone minus sign is reported too.
        QObject::connect(field, &QLineEdit::textEdited, m_view, [view = m_view, field] { view->controlTextDidChange(field); });
        return field;
    }

    QComboBox* popUp(const char* name, const char* label, const QStringList& items, int x, int y)
    {
        addLabel(label, x, y, 64);
        auto* popUp = new QComboBox(m_panel);
        popUp->setObjectName(QLatin1String(name));
        // The order of the items fixes their indexes, so reordering them changes what a chosen
        // index means.
        for (const QString& item : items)
            popUp->addItem(ZRLocalizedString(item.toUtf8().constData()));
        setFrame(popUp, QRect(x + 68, y - 1, 100, 26), ZRViewFlexibleRightMargin);
        // activated is sent for a choice by the user, not when the index is set from code.
        QObject::connect(popUp, &QComboBox::activated, m_view, [view = m_view, popUp] { view->changeSetting(popUp); });
        return popUp;
    }

    void addLabel(const char* text, int x, int y, int width)
    {
        auto* label = new QLabel(ZRLocalizedString(text), m_panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFrame(label, QRect(x, y, width, 24), ZRViewFlexibleRightMargin);
    }

private:
    QWidget* m_panel;
    ZRIndexImageView* m_view;
};
} // namespace

QList<QObject*> ZRBuildIndexImageInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // Another kind of owner gives null; the panel is still built, but no update action is set.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    // Has no parent, so it is handed over through the returned list; the controls made below are
    // its children and go with it.
    auto* panel = new ZRIndexImagePanel;
    panel->setObjectName(QStringLiteral("indexImagePanel"));
    panel->setWindowTitle(ZRLocalizedString("Index Image"));
    panel->resize(kPanelWidth, kPanelHeight);
    // The buttons follow the right edge while the fields stay at the left; a narrower panel would
    // push them over each other.
    panel->setMinimumWidth(kPanelWidth);
    auto* view = new ZRIndexImageView(panel);
    view->setObjectName(QStringLiteral("indexImageWell"));
    setFrame(view, QRect(0, kStripHeight, kPanelWidth, kPanelHeight - kStripHeight), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    panel->setIndexImageView(view);

    ZRStripBuilder strip(panel, view);
    view->numberOfFramesField = strip.field("numberOfFramesField", "Frames:", 0, 10);
    view->numberOfColumnsField = strip.field("numberOfColumnsField", "Columns:", 124, 10);
    view->singleImageWidthField = strip.field("singleImageWidthField", "Width:", 248, 10);
    view->timeSelector = strip.popUp("timeSelector", "Times:", { "Hidden", "Shown" }, 372, 10);
    view->spacingField = strip.field("spacingField", "Spacing:", 0, 44);
    view->borderField = strip.field("borderField", "Border:", 124, 44);
    strip.addLabel("Colour:", 248, 44, 64);
    auto* well = new ZRColorWell(panel);
    well->setObjectName(QStringLiteral("borderColorWell"));
    // Lines up with the cells made by the builder: 248 + 68 = 316, and one point higher than the
    // label because it is two points taller.
    setFrame(well, QRect(316, 43, 52, 26), ZRViewFlexibleRightMargin);
    QObject::connect(well, &ZRColorWell::activated, view, [view, well] { view->changeSetting(well); });
    view->borderColorWell = well;
    view->shadowSelector = strip.popUp("shadowSelector", "Shadow:", { "None", "Shadow" }, 372, 44);

    auto* update = new QPushButton(ZRLocalizedString("Update"), panel);
    update->setObjectName(QStringLiteral("updateButton"));
    // Begins at 720 - 106 = 614 and ends at 710, a margin of 10 that is kept when the panel
    // widens.
    setFrame(update, QRect(kPanelWidth - 106, 8, 96, 28), ZRViewFlexibleLeftMargin);
    auto* save = new QPushButton(ZRLocalizedString("Save..."), panel);
    save->setObjectName(QStringLiteral("saveButton"));
    setFrame(save, QRect(kPanelWidth - 106, 42, 96, 28), ZRViewFlexibleLeftMargin);
    view->updateButton = update;
    view->saveButton = save;
    QObject::connect(update, &QPushButton::clicked, view, [view] { view->update(view); });
    QObject::connect(save, &QPushButton::clicked, view, [view, save] { view->save(save); });
    if (controller)
        view->setUpdateAction([controller](QObject* sender) { controller->showIndexImage(sender); });
    // Comes last, when the view's controls and its update action are all in place for it to use.
    view->awakeFromNib();
    return { panel };
}
