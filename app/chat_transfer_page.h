#pragma once

#include "screen_page.h"

namespace pictavo {

/// Tab "畅聊转账": both avatars, the partner's name, the amount and the time.
class ChatTransferPage : public ScreenPage {
    Q_OBJECT
public:
    explicit ChatTransferPage(AppContext& context, QWidget* parent = nullptr);
};

} // namespace pictavo
