#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

// A text field that serves as the clickable label of a button beside it: a click
// on the text clicks the button (highlight, state change and action), unless the
// button is disabled. The text is never selected or edited by a click.
class ZRClickButtonTextField : public QLabel {
    Q_OBJECT
public:
    explicit ZRClickButtonTextField(QWidget* parent = nullptr);
    explicit ZRClickButtonTextField(const QString& text, QWidget* parent = nullptr);

    // The button it clicks; not owned.
    QAbstractButton* clickButton() const { return m_clickButton; }
    void setClickButton(QAbstractButton* button) { m_clickButton = button; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QAbstractButton> m_clickButton;
};
