#pragma once

#include "screen_page.h"

namespace pictavo {

class SizeFields;

/// Tab "朋友圈首页": the avatar, the cover, the name, the attached photo and its size, the post
/// text, the time and the likers, and where the texts and the photo sit.
class MomentsFeedPage : public ScreenPage {
    Q_OBJECT
public:
    explicit MomentsFeedPage(AppContext& context, QWidget* parent = nullptr);

    SizeFields& sizeFields() const { return *size_; }

private:
    SizeFields* size_;
};

} // namespace pictavo
