#pragma once

#include "moments_text.h"
#include "screen.h"

namespace pictavo::moments_detail {

/// The larger side in twips of a picked attachment (about 173 px): it fits the post above the
/// time.
inline constexpr int kAttachmentSideTwips = 2600;

/// Liker boxes ("liker0" … "liker7") and comments ("comment0_…" … "comment3_…") on the page.
inline constexpr int kLikerCount = 8;
inline constexpr int kCommentCount = 4;

/// Field names of liker box `index` and of the parts of comment `index`.
QString likerField(int index);
QString commentAvatarField(int index);
QString commentNameField(int index);
QString commentTimeField(int index);
QString commentTextField(int index);

/// The checks in order; empty when the page can be drawn, else the status-line prompt.
QString checkFields(const Composition& input);

/// Checks the fields and draws the page. Liker and commenter boxes may come as pictures given
/// directly (the tab's boxes record no path) or as files.
ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::moments_detail
