#pragma once

#include "page_form.h"
#include "screen_page.h"

namespace pictavo {

class AvatarBox;

/// Inner tab "对话框" of "畅聊红包": the red packet in the chat. Shows its pictures in the
/// preview it shares with the detail page.
class RedPacketCardPage : public ScreenPage {
    Q_OBJECT
public:
    RedPacketCardPage(AppContext& context, PreviewBox* sharedPreview, QWidget* parent = nullptr);
    ScreenInput readInput() const override;

protected:
    void resetFields() override;
    void saveState(PageState& state) const override;
    void restoreState(const PageState& state) override;

private:
    FieldBinding fields_;
    AvatarBox* avatar_;
};

} // namespace pictavo
