#include "file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace pictavo {

namespace {

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

FileDrop::FileDrop(QWidget* target, std::function<void(const QStringList&)> take)
    : QObject(target), take_(std::move(take)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

void FileDrop::accept(QWidget* target, std::function<void(const QStringList& paths)> take) {
    // The constructor makes the target the parent, so the filter is deleted with the widget and
    // needs no other owner.
    new FileDrop(target, std::move(take));
}

bool FileDrop::deliver(QWidget* area, const QStringList& paths) {
    // Depth first in the order the widgets were made: the page's first picture.
    const QList<FileDrop*> drops = area->findChildren<FileDrop*>();
    if (drops.isEmpty() || paths.isEmpty())
        return false;
    drops.first()->take_(paths);
    return true;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        take_(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace pictavo
