#pragma once

#include "screen_page.h"

#include <array>

namespace pictavo {

class AvatarBox;
class SizeFields;

/// Tab "单条朋友圈": the author, the post text, the attached photo and its size, the time, the
/// liker avatars and up to four comments, and where the name, the text and the photo sit.
class MomentsDetailPage : public ScreenPage {
    Q_OBJECT
public:
    static constexpr int kLikerBoxes = 8;
    static constexpr int kCommentRows = 4;

    explicit MomentsDetailPage(AppContext& context, QWidget* parent = nullptr);

    SizeFields& sizeFields() const { return *size_; }

    /// Files dropped on liker box `onBox`.
    void dropLikers(int onBox, const QStringList& paths);

private:
    std::array<AvatarBox*, kLikerBoxes> likers_{};
    SizeFields* size_;
};

} // namespace pictavo
