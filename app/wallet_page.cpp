#include "wallet_page.h"

#include "page_form.h"
#include "wallet.h"
#include "window_text.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pictavo {

WalletPage::WalletPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("wallet"), context, parent) {
    QGroupBox* frame = form::frame(this, QStringLiteral("Frame3"),
                                   QT_TRANSLATE_NOOP("Window", "请输入畅聊钱包金额"));
    frame->setMinimumSize(417, 89);
    amount_ = form::edit(frame, QStringLiteral("Text10"), 377);
    connect(amount_, &QLineEdit::textChanged, this, &WalletPage::keepNumeric);
    fields_.bind(QStringLiteral("amount"), amount_);
    auto* amountLine = new QVBoxLayout(frame);
    form::setFrameMargins(frame, amountLine, QMargins(24, 32, 16, 0));
    amountLine->addWidget(amount_);
    amountLine->addStretch(1);

    const Buttons buttons =
        makeButtons(QStringLiteral("Command2"), QSize(137, form::kButtonHeight),
                    QStringLiteral("Command9"), QSize(145, form::kButtonHeight));
    QGroupBox* statusBar = makeStatusBar();
    statusBar->setMinimumWidth(200);

    // From the tab control's corner: the frame at 240, 480 twips, the buttons at 2040.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(frame);
    column->addSpacing(15);
    column->addLayout(form::row({buttons.generate, 7, buttons.save}));
    column->addSpacing(14);
    column->addLayout(form::row({statusBar}));
    column->addStretch(1);
    makePreview(QStringLiteral("Image4"));
    layOutPageInTwips(column, QPoint(240, 480), 6255);
}

// clear() changes the text and so enters this slot again; the empty text then fails the first
// test, which ends the recursion.
void WalletPage::keepNumeric() {
    // Anything that is not a whole number empties the field; an empty field stays as it is.
    if (!amount_->text().isEmpty() && !wallet::acceptsAmountText(amount_->text())) {
        typingRewritten();
        amount_->clear();
    }
}

} // namespace pictavo
