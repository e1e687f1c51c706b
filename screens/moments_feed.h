#pragma once

#include "moments_text.h"
#include "screen.h"

namespace pictavo::moments_feed {

/// The larger side in twips of a picked attachment (300 px): it fits the post above the time.
inline constexpr int kAttachmentSideTwips = 4500;

/// Which cover the page draws: the built-in street photo or the picture in the `cover` field.
enum class Cover { BuiltIn, Picked };

/// The yes/no field "使用默认背景图". "true": the built-in cover, even when a cover is kept;
/// "false": the `cover` picture, which must then be given; empty: the cover picture when there
/// is one, else the built-in one.
inline const QString kUseDefaultCoverField = QStringLiteral("use_default_cover");

/// The cover that the fields ask for.
Cover coverFor(const Composition& input);

/// The checks in order, for the placement the fields ask for; empty when the page can be drawn,
/// else the status-line prompt.
QString checkFields(const Composition& input);

/// Checks the fields and draws the page.
ComposeResult compose(const Composition& input, Canvas& canvas);

} // namespace pictavo::moments_feed
