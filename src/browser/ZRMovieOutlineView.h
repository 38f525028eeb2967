#pragma once

#include <QStringList>
#include <QTreeView>

// The library outline of the main window (the controller's libraryList): one column
// of library items over the lazy model that asks the application controller's
// data-source operations (app/ZRLibraryOutlineModel.h), no header, no expansion
// state of its own (the controller stores and restores it).
//
// Still to come with the outline view: its selection drawing, context menus, keys,
// the cancel glyph of the row cell, renaming in place and drags.
class ZRMovieOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit ZRMovieOutlineView(QWidget* parent = nullptr);
    ~ZRMovieOutlineView() override;

    // The drag types the outline accepts, in their order (drops come with the drag
    // and drop of the library).
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return m_registeredDraggedTypes; }

    // The indentation of each level in points.
    void setIndentationPerLevel(double points) { setIndentation(int(points)); }
    double indentationPerLevel() const { return indentation(); }
    // The one column takes the view's width; it never grows by itself to its content.
    void sizeLastColumnToFit();
    void setAutoresizesOutlineColumn(bool flag) { m_autoresizesOutlineColumn = flag; }
    bool autoresizesOutlineColumn() const { return m_autoresizesOutlineColumn; }
    void setAutosaveExpandedItems(bool flag) { m_autosaveExpandedItems = flag; }
    bool autosaveExpandedItems() const { return m_autosaveExpandedItems; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_registeredDraggedTypes;
    bool m_autoresizesOutlineColumn = false;
    bool m_autosaveExpandedItems = false;
};
