#pragma once

#include "foundation/images/ZRImageExtensions.h"

#include <QLabel>

#include <functional>

class QPainter;

// A text field whose text carries a thin one-point shadow, chosen by the field's
// tag, so that it looks engraved or embossed on light or dark backgrounds:
// 1 bottom white, 2 bottom black, -1 top black, -2 top white, any other tag none.
// The four shadows are shared by the other kit controls (buttons, pop-ups, the
// action-button field, the scope bar's labels).
//
// Offsets are in Qt's coordinates: a bottom shadow lies one point below the text.
class ZRShadowedTextField : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit ZRShadowedTextField(QWidget* parent = nullptr);
    explicit ZRShadowedTextField(const QString& text, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag);

    // The shared shadow of a tag; null for every tag but 1, 2, -1 and -2.
    static const ZRShadow* shadowForTag(int tag);
    static const ZRShadow& topBlackShadow();
    static const ZRShadow& bottomBlackShadow();
    static const ZRShadow& topWhiteShadow();
    static const ZRShadow& bottomWhiteShadow();

    // Runs the drawing with the shadow under everything it draws (bezels
    // included), or plainly without a shadow. The drawing paints into `bounds`.
    static void drawWithShadow(
        QPainter& painter, const QRect& bounds, const ZRShadow* shadow, const std::function<void(QPainter&)>& draw);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The field's text in its bounds, as the label draws plain text.
    void drawText(QPainter& painter);

private:
    int m_tag = 0;
};
