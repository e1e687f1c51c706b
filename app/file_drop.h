#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace pictavo {

/// Lets a widget take files dragged onto it from a file manager. Only local files are taken;
/// a drag that carries none is refused, so the pointer shows it cannot be dropped.
class FileDrop : public QObject {
    Q_OBJECT
public:
    /// `target` takes drops from now on; `take` gets the dropped files' paths, in their order.
    static void accept(QWidget* target, std::function<void(const QStringList& paths)> take);
    /// Gives `paths` to the first widget within `area` that takes files, as a drop on it would;
    /// false when none does.
    static bool deliver(QWidget* area, const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDrop(QWidget* target, std::function<void(const QStringList&)> take);
    std::function<void(const QStringList&)> take_;
};

} // namespace pictavo
