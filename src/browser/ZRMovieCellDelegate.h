#pragma once

#include "browser/ZRMovieCell.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints the rows of an item view with a ZRMovieCell and edits their names in the
// cell's text frame. Whoever owns the view fills the cell's fields for each row that
// is painted (the application controller, as the delegate of the library outline);
// rows that are not painted are never configured.
class ZRMovieCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Configurator = std::function<void(ZRMovieCell& cell, const QModelIndex& index)>;

    ZRMovieCellDelegate(ZRMovieCellDrawingContext::View kind, QObject* parent = nullptr);
    ~ZRMovieCellDelegate() override;

    void setConfigurator(Configurator configurator) { m_configurator = std::move(configurator); }
    // The cell of a row moved right within the row's rectangle by this many points
    // (its right edge stays).
    void setCellLeftInset(double inset) { m_cellLeftInset = inset; }
    QRectF cellFrameForRect(const QRect& rect) const;

    // The cell of a row as it draws now: the view's state, the row's name and
    // selection, and the fields the configurator gives it.
    ZRMovieCell cellForIndex(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // How many cells were configured since the process started.
    static qint64 numberOfConfiguredCells();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Return, Enter, Tab and Backtab end an edit and commit it without moving to
    // another row; Escape ends it without committing.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ZRMovieCellDrawingContext::View m_kind;
    Configurator m_configurator;
    double m_cellLeftInset = 0;
};
