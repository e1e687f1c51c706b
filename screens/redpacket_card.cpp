#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef redPacketCardScreen() {
    return {QStringLiteral("redpacket-card"), QStringLiteral("对话框"), QStringLiteral("redpacket_card"), {}, {}};
}

} // namespace pictavo
