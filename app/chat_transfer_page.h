#pragma once

#include "page_form.h"
#include "screen_page.h"

namespace pictavo {

class AvatarBox;

/// Tab "畅聊转账": both avatars, the partner's name, the amount and the time.
class ChatTransferPage : public ScreenPage {
    Q_OBJECT
public:
    explicit ChatTransferPage(AppContext& context, QWidget* parent = nullptr);
    ScreenInput readInput() const override;

protected:
    void resetFields() override;
    void saveState(PageState& state) const override;
    void restoreState(const PageState& state) override;

private:
    FieldBinding fields_;
    AvatarBox* selfAvatar_;
    AvatarBox* partnerAvatar_;
};

} // namespace pictavo
