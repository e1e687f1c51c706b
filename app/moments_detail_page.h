#pragma once

#include "screen_page.h"

namespace pictavo {

class AvatarBox;
class ListEditor;
class SizeFields;

/// Tab "单条朋友圈": the author, the post text, the attached photo and its size, the time, the
/// likers and the comments (as many as the user adds), and where the name, the text and the
/// photo sit.
class MomentsDetailPage : public ScreenPage {
    Q_OBJECT
public:
    explicit MomentsDetailPage(AppContext& context, QWidget* parent = nullptr);

    SizeFields& sizeFields() const { return *size_; }
    ListEditor& likers() const { return *likers_; }
    ListEditor& comments() const { return *comments_; }

    /// Files dropped on liker box `onBox`, or beside the boxes (null).
    void dropLikers(AvatarBox* onBox, const QStringList& paths);

private:
    ListEditor* likers_;
    ListEditor* comments_;
    SizeFields* size_;
};

} // namespace pictavo
