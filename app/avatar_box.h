#pragma once

#include "preview_box.h"

namespace pictavo {

/// A clickable box that shows an avatar stretched to its size; clicking it is how the user
/// picks the avatar. Empty until a picture is set.
class AvatarBox : public PreviewBox {
    Q_OBJECT
public:
    explicit AvatarBox(QWidget* parent = nullptr);
};

} // namespace pictavo
