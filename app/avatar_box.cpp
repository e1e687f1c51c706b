#include "avatar_box.h"

#include "window_text.h"

#include <QKeyEvent>

namespace pictavo {

AvatarBox::AvatarBox(QWidget* parent) : PreviewBox(parent) {
    ui::setToolTip(this, QT_TRANSLATE_NOOP("Window", "选择头像"));
    // The hint that a picture will show here belongs to the preview; an empty avatar is blank.
    setEmptyText(nullptr);
    setFocusPolicy(Qt::StrongFocus);
}

void AvatarBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    default:
        PreviewBox::keyPressEvent(event);
    }
}

void AvatarBox::showPicked(const PictureSource& source, const QImage& picture) {
    setPicture(picture);
    picked_ = source;
    pickedKey_ = this->picture().cacheKey();
}

std::optional<PictureSource> AvatarBox::source() const {
    if (isEmpty())
        return std::nullopt;
    // Only a pick gives the box a picture of a file; anything else it shows is the default.
    if (picture().cacheKey() == pickedKey_)
        return picked_;
    PictureSource fallback;
    fallback.defaultAvatar = true;
    return fallback;
}

} // namespace pictavo
