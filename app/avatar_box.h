#pragma once

#include "page_state.h"
#include "preview_box.h"

#include <optional>

namespace pictavo {

/// A clickable box that shows an avatar stretched to its size; clicking it is how the user
/// picks the avatar. Empty until a picture is set. It takes the keyboard focus like a button:
/// Space or Return picks, and a focus frame shows where the focus is.
class AvatarBox : public PreviewBox {
    Q_OBJECT
public:
    explicit AvatarBox(QWidget* parent = nullptr);

    /// Shows a picture read from a file, remembering the file and its bytes.
    void showPicked(const PictureSource& source, const QImage& picture);
    /// What the box shows as a picture source: the picked file, or the default avatar for any
    /// other picture; nothing when it is empty.
    std::optional<PictureSource> source() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureSource picked_;
    qint64 pickedKey_ = 0;
};

} // namespace pictavo
