#include "avatar_box.h"

#include "window_text.h"
namespace pictavo {

AvatarBox::AvatarBox(QWidget* parent) : PreviewBox(parent) {
    ui::setToolTip(this, QT_TRANSLATE_NOOP("Window", "选择头像"));
    // The hint that a picture will show here belongs to the preview; an empty avatar is blank.
    setEmptyText(nullptr);
}

} // namespace pictavo
