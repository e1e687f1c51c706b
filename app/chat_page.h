#pragma once

#include "screen_page.h"

namespace pictavo {

/// Tab "聊天对话": the conversation's partner and avatars, the group, the title bar's choices
/// and the long-screenshot choice. The messages come with the composition (a file, the command
/// line's `compose`) and are kept as they are.
class ChatPage : public ScreenPage {
    Q_OBJECT
public:
    explicit ChatPage(AppContext& context, QWidget* parent = nullptr);
};

} // namespace pictavo
