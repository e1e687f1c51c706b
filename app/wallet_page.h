#pragma once

#include "screen_page.h"

class QLineEdit;

namespace pictavo {

/// Tab "畅聊钱包": one amount field.
class WalletPage : public ScreenPage {
    Q_OBJECT
public:
    WalletPage(AppContext& context, QWidget* parent = nullptr);

private:
    void keepNumeric();
    // Created in the constructor and owned by its parent frame.
    QLineEdit* amount_;
};

} // namespace pictavo
