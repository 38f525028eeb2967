#pragma once

// What a link field's delegate answers: after a click on the field's text has
// toggled "Path Link Display Mode", it refreshes the status lines that show a
// movie's location or name.
class ZRStatusFieldsDelegate {
public:
    virtual void updateStatusFields() = 0;

protected:
    ~ZRStatusFieldsDelegate() = default;
};
