#pragma once

#include <QString>
#include <QTableView>

// The list mode of the browser (the controller's groupList): a table whose shown
// columns, their order and widths are kept in the user defaults and travel with
// the library. A column is known by its identifier, the header's Qt::UserRole data
// of the model (a list ID such as "GroupListName", or "AccessoryTagListName: "
// and a tag name), else its header text.
//
// Still to come with the browser views: the "Columns" menu and making tag
// columns, click-to-edit, the empty-state text, drag rules and the context menu.
class ZRGroupTableView : public QTableView {
    Q_OBJECT
public:
    explicit ZRGroupTableView(QWidget* parent = nullptr);
    ~ZRGroupTableView() override;

    // The name the table's settings are kept under.
    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString& name) { m_autosaveName = name; }

    // "%@ Visible Columns %@" with the class name and the autosave name.
    QString visibleTableColumnsUserDefaultsKey() const;
    // Stores the shown columns in their order, each an archived record
    // {"Identifier", "Title", "Width"}.
    void storeTableColumns();
    // Shows the stored columns in their order and widths and hides the others;
    // stored columns that cannot be read or that the table lacks are skipped, and
    // with none readable the table keeps its columns.
    void restoreTableColumns();

    // Shows the shown group's rows afresh. Still to come with the group list: its
    // rows from the controller's groupMovieItems; until then the view resets.
    void reloadData();

    // The identifier of a column of the model.
    QString columnIdentifier(int logicalIndex) const;

private:
    QString m_autosaveName;
};
