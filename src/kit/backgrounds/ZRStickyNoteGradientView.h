#pragma once

#include "kit/backgrounds/ZRLightGradientView.h"

#include <QString>

// A short message on a yellow gradient, scaled to fit the view.
class ZRStickyNoteGradientView : public ZRLightGradientView {
    Q_OBJECT
public:
    explicit ZRStickyNoteGradientView(QWidget* parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString& message);

    void drawGradientInRect(QPainter& painter, const QRectF& rect) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
};
