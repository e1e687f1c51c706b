#pragma once

#include "screen.h"

namespace pictavo {

// One definition per screen, each in its own unit.
ScreenDef momentsFeedScreen();
ScreenDef momentsDetailScreen();
ScreenDef walletScreen();
ScreenDef chatTransferScreen();
ScreenDef redPacketCardScreen();
ScreenDef redPacketDetailScreen();
ScreenDef payTransferScreen();
ScreenDef chatScreen();

} // namespace pictavo
