#include "avatar_box.h"

namespace pictavo {

AvatarBox::AvatarBox(QWidget* parent) : PreviewBox(parent) {
    setToolTip(QStringLiteral("选择头像"));
    // The hint that a picture will show here belongs to the preview; an empty avatar is blank.
    setEmptyText({});
}

} // namespace pictavo
