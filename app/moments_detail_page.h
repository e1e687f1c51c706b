#pragma once

#include "page_form.h"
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
    ScreenInput readInput() const override;

    SizeFields& sizeFields() const { return *size_; }

    /// Files dropped on liker box `onBox`.
    void dropLikers(int onBox, const QStringList& paths);

protected:
    void resetFields() override;
    void saveState(PageState& state) const override;
    void restoreState(const PageState& state) override;

private:
    FieldBinding fields_;
    AvatarBox* avatar_;
    std::array<AvatarBox*, kLikerBoxes> likers_{};
    std::array<AvatarBox*, kCommentRows> commenters_{};
    SizeFields* size_;
};

} // namespace pictavo
