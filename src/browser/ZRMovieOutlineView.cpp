#include "browser/ZRMovieOutlineView.h"

#include <QHeaderView>

ZRMovieOutlineView::ZRMovieOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(true);
}

ZRMovieOutlineView::~ZRMovieOutlineView() = default;

void ZRMovieOutlineView::registerForDraggedTypes(const QStringList& types)
{
    for (const QString& type : types) {
        if (!m_registeredDraggedTypes.contains(type))
            m_registeredDraggedTypes.append(type);
    }
    setAcceptDrops(!m_registeredDraggedTypes.isEmpty());
}

void ZRMovieOutlineView::sizeLastColumnToFit()
{
    if (model() && model()->columnCount() > 0)
        setColumnWidth(model()->columnCount() - 1, viewport()->width());
}

void ZRMovieOutlineView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    sizeLastColumnToFit();
}
