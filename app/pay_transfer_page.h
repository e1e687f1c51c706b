#pragma once

#include "screen_page.h"

namespace pictavo {

/// Tab "蓝鲸付转账": the avatar, the partner, the amount, the transfer time and the clock, and
/// where the transfer time sits in the pill.
class PayTransferPage : public ScreenPage {
    Q_OBJECT
public:
    explicit PayTransferPage(AppContext& context, QWidget* parent = nullptr);
};

} // namespace pictavo
