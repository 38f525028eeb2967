#pragma once

#include <QString>

class ZRHelpManager;

// What the help viewer tells its delegate about help links. Both answers are
// optional: the default ones do nothing and keep the standard texts.
class ZRHelpManagerDelegate {
public:
    virtual ~ZRHelpManagerDelegate() = default;
    // A message link was followed; the text keeps its percent escapes.
    virtual void helpManagerDidReceiveMessage(ZRHelpManager* helpManager, const QString& message) {}
    // A help link set or removed the key (or a revert put it back); a non-null
    // text replaces the standard confirmation.
    virtual QString helpManagerDidSetOrRemoveUserDefault(ZRHelpManager* helpManager, const QString& key)
    {
        return {};
    }
};
