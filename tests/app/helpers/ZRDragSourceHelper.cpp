// Another program that drags files: a small window at the given place; the first
// press and move in it starts a drag of the given files (text/uri-list, copy or
// move offered, as a file manager offers them). It prints "ready" once shown and,
// when the drag ends, the action the target answered ("copy", "move", "link" or
// "ignore"); it quits 3 s later (the target reads the dropped data meanwhile).
//   movra_drag_source_helper <x> <y> <file>...

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
const char* nameOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    case Qt::LinkAction:
        return "link";
    default:
        return "ignore";
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files)
        : m_files(std::move(files))
    {
        setWindowTitle(QStringLiteral("Drag Source"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_press = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging || !(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - m_press).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        auto* data = new QMimeData;
        data->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", nameOf(action));
        std::fflush(stdout);
        // The target asks for the files' list after the drop: stay a while.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_files;
    QPoint m_press;
    bool m_dragging = false;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4)
        return 2;
    QList<QUrl> files;
    for (const QString& path : arguments.mid(3))
        files.append(QUrl::fromLocalFile(path));
    DragSource source(files);
    source.setGeometry(arguments.at(1).toInt(), arguments.at(2).toInt(), 200, 200);
    source.show();
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return application.exec();
}
