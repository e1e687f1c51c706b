#pragma once

#include "screen_page.h"

namespace pictavo {

/// Inner tab "打开红包" of "畅聊红包": the opened red packet. Its sender's avatar is the page's
/// portrait until one is picked. Shows its pictures in the preview it shares with the card.
class RedPacketDetailPage : public ScreenPage {
    Q_OBJECT
public:
    RedPacketDetailPage(AppContext& context, PreviewBox* sharedPreview, QWidget* parent = nullptr);
};

} // namespace pictavo
