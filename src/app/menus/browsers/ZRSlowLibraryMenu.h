#pragma once

#include "platform/values/ZRValue.h"

#include <QMenu>

#include <memory>

class ZRSlowLibraryMenuDelegate;

// A submenu of the library menu that lists a container's children only when it
// opens, so that a large library costs nothing until the user looks. The menu
// owns its delegate.
class ZRSlowLibraryMenu : public QMenu {
    Q_OBJECT
public:
    // A new menu with the title, filled from the container when it opens; the
    // caller gives it a parent (or owns it).
    static ZRSlowLibraryMenu* slowLibraryMenuWithTitle(const QString& title, const ZRValue& container, QWidget* parent);

    explicit ZRSlowLibraryMenu(const QString& title, QWidget* parent = nullptr);
    ~ZRSlowLibraryMenu() override;

    ZRSlowLibraryMenuDelegate* slowLibraryMenuDelegate() const { return m_delegate.get(); }
    // The new delegate replaces (and frees) the old one.
    void setSlowLibraryMenuDelegate(ZRSlowLibraryMenuDelegate* delegate);

private:
    std::unique_ptr<ZRSlowLibraryMenuDelegate> m_delegate;
};
