#pragma once

#include "preview_box.h"

namespace pictavo {

/// A clickable box that shows an avatar stretched to its size; clicking it is how the user
/// picks the avatar. Empty until a picture is set. It takes the keyboard focus like a button:
/// Space or Return picks, and a focus frame shows where the focus is.
class AvatarBox : public PreviewBox {
    Q_OBJECT
public:
    explicit AvatarBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace pictavo
