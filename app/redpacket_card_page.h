#pragma once

#include "screen_page.h"

namespace pictavo {

/// Inner tab "对话框" of "畅聊红包": the red packet in the chat. Shows its pictures in the
/// preview it shares with the detail page.
class RedPacketCardPage : public ScreenPage {
    Q_OBJECT
public:
    RedPacketCardPage(AppContext& context, PreviewBox* sharedPreview, QWidget* parent = nullptr);
};

} // namespace pictavo
