#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef momentsDetailScreen() {
    return {QStringLiteral("moments-detail"), QStringLiteral("单条朋友圈"), QStringLiteral("moments_detail"), {}, {}};
}

} // namespace pictavo
