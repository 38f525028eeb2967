#pragma once

#include <QAbstractButton>
#include <QImage>

// A scope button of a scope bar: a small toggle with a recessed bezel, a rounded
// plate that shows while the button is on, pressed or (when asked) hovered, and
// an optional 16 x 16 image left of its title. It carries its item's identifier
// and its group's number (the tag).
class ZRLTScopeButton : public QAbstractButton {
    Q_OBJECT
public:
    // How the recessed bezel is drawn.
    enum class Bezel { None, Hovered, On, Pressed };

    explicit ZRLTScopeButton(QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QImage image() const { return m_image; }
    // Scaled to 16 x 16 points.
    void setImage(const QImage& image);
    // The colour of the title while the bezel does not show; none: the bar's.
    void setTitleColor(const QColor& color);
    // The small control size is 2 points lower.
    void setSmallControlSize(bool small);
    // The bezel shows while the pointer is inside even when the button is off.
    void setShowsBorderOnlyWhileMouseInside(bool flag) { m_showsBorderOnlyWhileMouseInside = flag; }

    // Sizes the button to its title and image.
    void sizeToFit();
    QSize sizeHint() const override;

    // The bezel of a recessed button in the rectangle.
    static void drawRecessedBezel(QPainter& painter, const QRectF& rect, Bezel bezel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    Bezel currentBezel() const;
    // The colour of the title over the bezel or without it.
    QColor titleColorForBezel(Bezel bezel) const;
    int controlHeight() const;
    bool isHovered() const { return m_hovered; }

private:
    QString m_identifier;
    int m_tag = 0;
    QImage m_image;
    QColor m_titleColor;
    bool m_small = false;
    bool m_showsBorderOnlyWhileMouseInside = true;
    bool m_hovered = false;
};
