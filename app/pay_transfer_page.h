#pragma once

#include "page_form.h"
#include "screen_page.h"

namespace pictavo {

class AvatarBox;

/// Tab "蓝鲸付转账": the avatar, the partner, the amount, the transfer time and the clock, and
/// where the transfer time sits in the pill.
class PayTransferPage : public ScreenPage {
    Q_OBJECT
public:
    explicit PayTransferPage(AppContext& context, QWidget* parent = nullptr);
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
