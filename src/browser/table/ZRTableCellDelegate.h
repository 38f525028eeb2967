#pragma once

#include "browser/table/ZRTableCellAppearance.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QMenu;

// Paints and edits the cells of the controller's tables from the one appearance
// the model answers per cell (ZRTableCellAppearanceRole): texts with their colour,
// font, alignment and placeholder; movie cells (ZRMovieCell); stars (ZRRatingCell);
// check boxes; pop-up buttons; choices (a pop-up showing its chosen item); tokens. Only painted cells are asked.
//
// Clicks: stars follow the pointer from the press to the release, the value set on
// every move and the release stated as the current event (the controller refreshes
// once, then); a check box toggles on the release; a pop-up shows its menu on the
// press (filled further by the menu filler) and hands the chosen item's index to
// the model, as a choice does. Texts and tokens are edited
// in a line editor: Return and Tab end the edit without moving to another cell, the
// key stated as the current event while the edit is committed (the controller goes
// on after Tab itself); Escape ends it without committing. Tokens are edited as
// their text joined with "; " and committed as a list of strings split at ";".
class ZRTableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZRTableCellDelegate(QObject* parent = nullptr);
    ~ZRTableCellDelegate() override;

    // Makes the editor of a kind's cells in place of the line editor (the token
    // editor, for one). The editor's user property carries the value: a string, or
    // for tokens a list of strings.
    using EditorFactory = std::function<QWidget*(QWidget* parent, const QModelIndex& index)>;
    void setEditorFactory(ZRTableCellKind kind, EditorFactory factory);

    // Paints a kind's cells in place of the delegate's own painting (a column
    // whose cells are of a class of their own), after the row's background.
    using CellPainter
        = std::function<void(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell)>;
    void setCellPainter(ZRTableCellKind kind, CellPainter painter);
    // Fills a pop-up's menu as it opens, after the cell's items are in, each
    // carrying its ZRTableMenuItem's represented object (the controller's
    // menuNeedsUpdate, which adds the value check boxes of the info panel's tags).
    using MenuFiller = std::function<void(QMenu* menu)>;
    void setMenuFiller(MenuFiller filler) { m_menuFiller = std::move(filler); }
    // A check box, on or off, dimmed when disabled, centred in the option's rectangle.
    static void drawCheckBox(QPainter* painter, const QStyleOptionViewItem& option, bool on, bool enabled);

    // Stars being dragged across now: the cell pressed, or an invalid index.
    QModelIndex trackedRatingIndex() const { return m_trackedRating; }
    // The view sends the moves and the release of a press that began on stars here,
    // wherever the pointer is.
    void continueRatingTracking(QMouseEvent* event, const QStyleOptionViewItem& option);

    // The frame the stars of a rating cell take in the cell's rectangle.
    static QRectF ratingFrameForRect(const QRect& rect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Return, Enter, Tab and Backtab end the delegate's edit in the editor and commit
    // it without moving to another cell; the commit runs with the key as the current
    // event, so a controller can tell that Tab ended it. Answers whether the key was
    // taken. Shared by the table delegates' event filters.
    static bool endEditingOnKey(QAbstractItemDelegate* delegate, QObject* object, QEvent* event);

signals:
    // An editor was made for the cell (the table watches what is typed into it).
    void editorCreated(QWidget* editor, const QModelIndex& index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static ZRTableCellAppearance appearanceOf(const QModelIndex& index);
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintMovieCell(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintRating(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintPopUp(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintChoice(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    void paintTokens(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const;
    // The menu of the items from firstItem on; the chosen item's index is the value.
    bool showPopUpMenu(
        QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index, int firstItem);

    QHash<int, EditorFactory> m_editorFactories;
    QHash<int, CellPainter> m_cellPainters;
    MenuFiller m_menuFiller;
    QPersistentModelIndex m_trackedRating;
    int m_trackedRatingValue = -1;
};
