#pragma once

#include "page_form.h"
#include "screen_page.h"

class QCheckBox;
class QPushButton;

namespace pictavo {

class AvatarBox;
class SizeFields;

/// Tab "朋友圈首页": the avatar, the cover, the name, the attached photo and its size, the post
/// text, the time and the likers, and where the texts and the photo sit.
class MomentsFeedPage : public ScreenPage {
    Q_OBJECT
public:
    explicit MomentsFeedPage(AppContext& context, QWidget* parent = nullptr);
    ScreenInput readPageFields() const override;

    SizeFields& sizeFields() const { return *size_; }

protected:
    void resetFields() override;
    void saveState(PageState& state) const override;
    void restoreState(const PageState& state) override;

private:

    FieldBinding fields_;
    AvatarBox* avatar_;
    QCheckBox* useDefaultCover_;
    QPushButton* pickCover_;
    SizeFields* size_;
};

} // namespace pictavo
