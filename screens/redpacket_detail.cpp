#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef redPacketDetailScreen() {
    return {QStringLiteral("redpacket-detail"), QStringLiteral("打开红包"), QStringLiteral("redpacket_detail"), {}, {}};
}

} // namespace pictavo
