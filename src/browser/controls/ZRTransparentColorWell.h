#pragma once

#include <QColor>
#include <QPushButton>

class QColorDialog;

// A colour well whose tag says whether it keeps the colour's alpha (non-zero:
// yes). The shared colour panel opens with or without opacity to match, and while
// it is open a colour whose alpha does not fit this well is ignored.
class ZRTransparentColorWell : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit ZRTransparentColorWell(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool takesAlpha() const { return m_tag != 0; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isActive() const { return m_panel != nullptr; }
    // Opens the shared colour panel for this well.
    void activate();
    void deactivate();
    static QColorDialog* sharedColorPanel();

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag = 0;
    QColor m_color = Qt::white;
    QColorDialog* m_panel = nullptr;
};
