#pragma once

#include <QByteArray>
#include <QColor>
#include <QPushButton>

#include <functional>

// A colour well: a button that shows its colour (with its alpha over a
// checkerboard) and opens a colour panel when clicked. Choosing a colour there
// sets it and emits activated(), the action of the well.
class ZRColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit ZRColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The colour panel: the colour the user chose, or an invalid one when the
    // panel was cancelled. The default is the platform's colour dialog with
    // alpha; tests replace it.
    using ColorPanel = std::function<QColor(QWidget* parent, const QColor& current)>;
    static void setColorPanel(ColorPanel panel);
    // Whether colours keep their alpha (the panel shows the opacity); on here.
    static bool showsAlpha() { return true; }

    // Colours in the settings: a keyed archive of {"Red", "Green", "Blue",
    // "Alpha"} fractions. Data that does not read as such answers the fallback.
    static QByteArray archivedData(const QColor& color);
    static QColor colorFromArchivedData(const QByteArray& data, const QColor& fallback);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();
    QColor m_color = Qt::white;
};
