#pragma once

#include <QWidget>

// A plain background of white 0.95.
class ZRVeryLightGrayView : public QWidget {
    Q_OBJECT
public:
    explicit ZRVeryLightGrayView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
