#pragma once

#include <QComboBox>

// A pop-up button drawn with the shadow of its tag (see ZRShadowedTextField): the
// shadow falls under everything the style draws, bezel included.
class ZRShadowedPopUpButton : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    using QComboBox::QComboBox;

    int tag() const { return m_tag; }
    void setTag(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag = 0;
};
