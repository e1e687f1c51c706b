#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef momentsFeedScreen() {
    return {QStringLiteral("moments-feed"), QStringLiteral("朋友圈首页"), QStringLiteral("moments_feed"), {}, {}};
}

} // namespace pictavo
