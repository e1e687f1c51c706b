#pragma once

#include "composition.h"
#include "screen.h"

namespace pictavo {

/// The attachment's lock-ratio box, and the size pair that a lock keeps the ratio of: fields of
/// both Moments screens that only the window uses.
inline constexpr char kAttachmentLock[] = "attachment_lock";
inline constexpr char kAttachmentReferenceWidth[] = "attachment_reference_width";
inline constexpr char kAttachmentReferenceHeight[] = "attachment_reference_height";

} // namespace pictavo
