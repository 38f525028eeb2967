#pragma once

#include <QFont>
#include <QString>
#include <QWidgetAction>

// A menu item whose title mixes faces (a part in bold or italics): a QWidgetAction
// whose widget draws the title as rich text. The widget lets the mouse through, so
// the menu itself tracks, highlights and triggers the item as it does any other;
// the widget paints the highlight while the item is the menu's active one, and
// the disabled text colour while the item is disabled. text() is the plain title.
class ZRRichTextMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    ZRRichTextMenuItem(const QString& plainTitle, const QString& html, const QFont& font, QObject* parent);

    QString html() const { return m_html; }
    QFont titleFont() const { return m_font; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_html;
    QFont m_font;
};
