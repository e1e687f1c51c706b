#include "wallet_page.h"

#include "page_form.h"
#include "tab_control.h"
#include "wallet.h"
#include "window_text.h"

#include <QGroupBox>
#include <QLineEdit>

namespace pictavo {

WalletPage::WalletPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("wallet"), context, parent) {
    auto* frame = new QGroupBox(this);
    ui::setText(frame, QT_TRANSLATE_NOOP("Window", "请输入畅聊钱包金额"));
    frame->setObjectName(QStringLiteral("Frame3"));
    frame->setFont(formFont());
    placeOnTabControl(frame, 240, 480, 6255, 1335);

    amount_ = new QLineEdit(frame);
    amount_->setObjectName(QStringLiteral("Text10"));
    amount_->setFont(formFont());
    amount_->setGeometry(twipsRect(360, 480, 5655, 345));
    connect(amount_, &QLineEdit::textChanged, this, &WalletPage::keepNumeric);
    fields_.bind(QStringLiteral("amount"), amount_);

    const Buttons buttons =
        placeButtons(QStringLiteral("Command2"), {}, QStringLiteral("Command9"), {});
    placeOnTabControl(buttons.generate, 240, 2040, 2055, 615);
    placeOnTabControl(buttons.save, 2400, 2040, 2175, 615);
    placeStatusBar(this, QRect(16, 136 + form::kButtonHeight + 14, 200, 0));
    makePreview(QStringLiteral("Image4"));
}

void WalletPage::keepNumeric() {
    // Anything that is not a whole number empties the field; an empty field stays as it is.
    if (!amount_->text().isEmpty() && !wallet::acceptsAmountText(amount_->text())) {
        typingRewritten();
        amount_->clear();
    }
}

} // namespace pictavo
