#include "screens.h"

namespace pictavo {

// No composer yet: the screen saves its bare template.
ScreenDef payTransferScreen() {
    return {QStringLiteral("pay-transfer"), QStringLiteral("蓝鲸付转账"), QStringLiteral("pay_transfer"), {}, {}};
}

} // namespace pictavo
