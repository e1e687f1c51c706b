#include "chat_transfer_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pictavo {

ChatTransferPage::ChatTransferPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("chat-transfer"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame4"), form::infoCaption());
    form::FrameRows rows(info, 28, 16, 16, 14);

    AvatarBox* selfAvatar = form::avatarBox(info, QStringLiteral("Image2"), 49);
    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setMinimumHeight(49);
    rows.addWide(form::row({selfAvatar, 11, avatarHint}), 59);
    // The avatars are the picked files, not the boxes' pictures: the start-up avatar is a
    // placeholder and never drawn.
    bindAvatar(QStringLiteral("self_avatar"), selfAvatar, DefaultRestore::After);

    // The partner's name with the partner's avatar after it.
    QLineEdit* partner = form::edit(info, QStringLiteral("Text23"), 200);
    AvatarBox* partnerAvatar = form::avatarBox(info, QStringLiteral("Image14"), 41);
    rows.add(QT_TRANSLATE_NOOP("Window", "转   给："),
             form::row({partner, 12, partnerAvatar, form::Spare{56}}), 51, 41);
    fields_.bind(QStringLiteral("partner"), partner);
    bindAvatar(QStringLiteral("partner_avatar"), partnerAvatar, DefaultRestore::After);
    fields_.bind(QStringLiteral("amount"), rows.addEdit(QT_TRANSLATE_NOOP("Window", "金   额："),
                                                        QStringLiteral("Text18"), 200, 109));
    fields_.bind(QStringLiteral("time"),
                 rows.addEdit(QT_TRANSLATE_NOOP("Window", "时   间："), QStringLiteral("Text20"),
                              200, 109, form::kEditHeight));

    const Buttons buttons =
        makeButtons(QStringLiteral("Command7"), QSize(137, form::kButtonHeight),
                    QStringLiteral("Command8"), QSize(145, form::kButtonHeight));
    QGroupBox* statusBar = makeStatusBar();
    statusBar->setMinimumWidth(200);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(info);
    column->addSpacing(16);
    column->addLayout(form::row({buttons.generate, 7, buttons.save}));
    column->addSpacing(14);
    column->addLayout(form::row({statusBar}));
    column->addStretch(1);
    makePreview(QStringLiteral("Image5"));
    layOutPage(column, QPoint(16, 8), 417);
}

} // namespace pictavo
