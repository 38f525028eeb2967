#pragma once

#include "playback/indeximages/ZRIndexImageView.h"

#include <QPointer>
#include <QWidget>

// The window of the index-image panel: closing it lets its view forget the movie
// and the image.
class ZRIndexImagePanel : public QWidget {
    Q_OBJECT
public:
    explicit ZRIndexImagePanel(QWidget* parent = nullptr);
    void setIndexImageView(ZRIndexImageView* view) { m_view = view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<ZRIndexImageView> m_view;
};

// The builder of the interface file "IndexImage".
class ZRInterfaceFileOwner;
QList<QObject*> ZRBuildIndexImageInterfaceFile(ZRInterfaceFileOwner* owner);
