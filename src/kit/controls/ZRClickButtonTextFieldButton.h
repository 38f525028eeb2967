#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

// A check box whose title is a separate text field (see ZRClickButtonTextField):
// enabling or disabling the button gives the field the control text colour or
// the disabled one.
class ZRClickButtonTextFieldButton : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    // The field it dims; not owned.
    QLabel* textField() const { return m_textField; }
    void setTextField(QLabel* field);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateTextFieldColor();

    QPointer<QLabel> m_textField;
};
