#pragma once

#include <QColor>
#include <QWidget>

// A strip drawn like a table header above a view that is no table: a light
// gradient (flat: white to white 0.96; classic: the kit's light gradient image).
class ZRFakeTableHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ZRFakeTableHeaderView(QWidget* parent = nullptr);

protected:
    // The gradient's top and bottom colours; invalid colours draw the kit's image.
    virtual std::pair<QColor, QColor> gradientColors() const;
    void paintEvent(QPaintEvent* event) override;
};
