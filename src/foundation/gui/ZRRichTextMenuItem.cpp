/*
 * Shows rich text in a menu by giving the menu a widget that lays out and paints an HTML document.
 * The action keeps the HTML and the font; createWidget() builds a view that copies both into its
 * own document once and later asks the action only whether it is enabled. The highlight is not
 * stored: paintEvent() derives it from the menu's active action.
 */
#include "foundation/gui/ZRRichTextMenuItem.h"

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace {

// Where the title sits in the item, as the style places a plain item's text.
constexpr int kLeftMargin = 24;
constexpr int kRightMargin = 14;
constexpr int kVerticalMargin = 3;

class ZRRichTextMenuItemView : public QWidget {
public:
    ZRRichTextMenuItemView(ZRRichTextMenuItem* item, QWidget* parent)
        : QWidget(parent)
        , m_item(item)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt's default document margin would add to the fixed margins above and shift the title.
        m_document.setDocumentMargin(0);
        m_document.setDefaultFont(item->titleFont());
        m_document.setHtml(item->html());
        // This widget gets no mouse events, so the menu's signal is what repaints it when the
        // active item changes.
        if (auto* menu = qobject_cast<QMenu*>(parent))
            connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

    QSize sizeHint() const override
    {
        const QSizeF size = m_document.size();
        return QSize(int(std::ceil(size.width())) + kLeftMargin + kRightMargin,
            int(std::ceil(size.height())) + 2 * kVerticalMargin);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        auto* menu = qobject_cast<QMenu*>(parentWidget());
        const bool active = m_item->isEnabled() && menu && menu->activeAction() == m_item;
        if (active)
            painter.fillRect(rect(), palette().brush(QPalette::Active, QPalette::Highlight));
        QAbstractTextDocumentLayout::PaintContext context;
        const QPalette::ColorGroup group = m_item->isEnabled() ? QPalette::Active : QPalette::Disabled;
        // The layout draws text that has no colour of its own in the palette's Text role, so the
        // state's colour goes there.
        context.palette.setColor(QPalette::Text,
            palette().color(group, active ? QPalette::HighlightedText : QPalette::WindowText));
        painter.translate(kLeftMargin, (height() - m_document.size().height()) / 2);
        m_document.documentLayout()->draw(&painter, context);
    }

private:
    ZRRichTextMenuItem* m_item;
    QTextDocument m_document;
};

} // namespace

ZRRichTextMenuItem::ZRRichTextMenuItem(const QString& plainTitle, const QString& html, const QFont& font, QObject* parent)
    : QWidgetAction(parent)
    , m_html(html)
    , m_font(font)
{
    setText(plainTitle);
}

QWidget* ZRRichTextMenuItem::createWidget(QWidget* parent)
{
    return new ZRRichTextMenuItemView(this, parent);
}
