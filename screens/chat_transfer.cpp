#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef chatTransferScreen() {
    return {QStringLiteral("chat-transfer"), QStringLiteral("畅聊转账"), QStringLiteral("chat_transfer"), {}, {}};
}

} // namespace pictavo
