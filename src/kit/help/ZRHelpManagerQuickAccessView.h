#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;

// The quick-access strip above a help page: the label "Quick Access", then one
// pull-down button per anchor category that the page asks for, listing the
// anchors of that category from every page. The buttons start at the left, or
// are centred in the strip. The strip is opaque: a light grey gradient with a
// darker line along its bottom edge.
class ZRHelpManagerQuickAccessView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 33;
    using Opener = std::function<void(const QString& relativePathWithFragment)>;

    explicit ZRHelpManagerQuickAccessView(QWidget* parent = nullptr);

    // Replaces the strip's buttons. A category without anchors gets a button whose
    // menu is empty.
    void showCategories(const QStringList& categories, const QHash<QString, ZRArray>& anchorsByCategory,
        bool centered, const Opener& open);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_row = nullptr;
};
