#include "chat_transfer_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>

namespace pictavo {

ChatTransferPage::ChatTransferPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("chat-transfer"), context, parent) {
    QGroupBox* info =
        form::frame(this, QStringLiteral("Frame4"), form::infoCaption(), QRect(16, 8, 417, 205));

    AvatarBox* selfAvatar =
        form::avatarBox(info, QStringLiteral("Image2"), twipsRect(240, 420, 735, 735));
    form::hint(info, form::avatarHint(), QRect(76, 28, 325, 49));
    // The avatars are the picked files, not the boxes' pictures: the start-up avatar is a
    // placeholder and never drawn.
    bindAvatar(QStringLiteral("self_avatar"), selfAvatar, DefaultRestore::After);

    fields_.bind(QStringLiteral("partner"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "转   给："),
                                    QStringLiteral("Text23"), 16, 96, 200));
    AvatarBox* partnerAvatar =
        form::avatarBox(info, QStringLiteral("Image14"), QRect(304, 87, 41, 41));
    bindAvatar(QStringLiteral("partner_avatar"), partnerAvatar, DefaultRestore::After);
    fields_.bind(QStringLiteral("amount"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "金   额："),
                                    QStringLiteral("Text18"), 16, 138, 200));
    fields_.bind(QStringLiteral("time"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "时   间："),
                                    QStringLiteral("Text20"), 16, 168, 200));

    placeButtons(QStringLiteral("Command7"), QRect(16, 229, 137, form::kButtonHeight),
                 QStringLiteral("Command8"), QRect(160, 229, 145, form::kButtonHeight));
    placeStatusBar(this, QRect(16, 229 + form::kButtonHeight + 14, 200, 0));
    makePreview(QStringLiteral("Image5"));
}

} // namespace pictavo
