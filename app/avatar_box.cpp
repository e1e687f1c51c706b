#include "avatar_box.h"

namespace pictavo {

AvatarBox::AvatarBox(QWidget* parent) : PreviewBox(parent) {
    setToolTip(QStringLiteral("选择头像"));
}

} // namespace pictavo
