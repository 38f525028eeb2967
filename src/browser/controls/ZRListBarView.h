#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// The bar below the library list that holds its buttons: a white strip under a
// light border (only at the top in the main window when drawn flat), the library
// list's colour in the main window.
class ZRListBarView : public QWidget {
    Q_OBJECT
public:
    explicit ZRListBarView(QWidget* parent = nullptr);

    // The bar's image under the classic drawing, made once.
    static QImage backgroundImage();
    // Draws the bar's background into the bounds of the view (its buttons draw the
    // same); a highlighted button is darkened with plus-darker.
    static void drawBackgroundInBounds(QPainter& painter, const QRectF& bounds, const QWidget* view, bool highlight,
        bool flip);

protected:
    void paintEvent(QPaintEvent* event) override;
};
