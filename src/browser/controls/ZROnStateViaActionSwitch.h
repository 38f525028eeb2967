#pragma once

#include <QCheckBox>

// The check box beside a rating view: changing the rating also ticks it, so that
// the change is applied (info editor, smart playlists).
class ZROnStateViaActionSwitch : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    void setOnStateViaAction(QObject* sender) { Q_UNUSED(sender); setChecked(true); }
};
