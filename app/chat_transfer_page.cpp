/*
 * Builds the transfer form and moves its contents between the widgets, the screen input and the
 * saved page state. The three texts go through fields_, so reading, saving, restoring and
 * resetting treat them alike. The avatars are kept as paths in the shared picture table, one slot
 * for each person; a click on a box, a drop on it, readInput() and the state methods have to name
 * the same slot.
 */
#include "chat_transfer_page.h"

#include "avatar_box.h"
#include "file_drop.h"

#include <QGroupBox>

namespace pictavo {

ChatTransferPage::ChatTransferPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("chat-transfer"), context, parent) {
    QGroupBox* info =
        form::frame(this, QStringLiteral("Frame4"), form::infoCaption(), QRect(16, 8, 417, 205));

    selfAvatar_ = form::avatarBox(info, QStringLiteral("Image2"), twipsRect(240, 420, 735, 735));
    form::hint(info, form::avatarHint(), QRect(76, 28, 325, 49));
    connect(selfAvatar_, &AvatarBox::clicked, this, [this] {
        pickAvatar(context_, *selfAvatar_, slot::TransferSelf, DefaultRestore::After);
    });
    // A drop may carry several files and only the first is used. FileDrop calls back with a list
    // that is never empty, so first() is valid here.
    FileDrop::accept(selfAvatar_, [this](const QStringList& paths) {
        useAvatarFile(context_, *selfAvatar_, slot::TransferSelf, DefaultRestore::After,
                      paths.first());
    });

    fields_.bind(QStringLiteral("partner"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "转   给："),
                                    QStringLiteral("Text23"), 16, 96, 200));
    partnerAvatar_ = form::avatarBox(info, QStringLiteral("Image14"), QRect(304, 87, 41, 41));
    connect(partnerAvatar_, &AvatarBox::clicked, this, [this] {
        pickAvatar(context_, *partnerAvatar_, slot::TransferPartner, DefaultRestore::After);
    });
    FileDrop::accept(partnerAvatar_, [this](const QStringList& paths) {
        useAvatarFile(context_, *partnerAvatar_, slot::TransferPartner, DefaultRestore::After,
                      paths.first());
    });
    fields_.bind(QStringLiteral("amount"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "金   额："),
                                    QStringLiteral("Text18"), 16, 138, 200));
    fields_.bind(QStringLiteral("time"),
                 form::labelledEdit(info, QT_TRANSLATE_NOOP("Window", "时   间："),
                                    QStringLiteral("Text20"), 16, 168, 200));

    placeButtons(QStringLiteral("Command7"), QRect(16, 229, 137, form::kButtonHeight),
                 QStringLiteral("Command8"), QRect(160, 229, 145, form::kButtonHeight));
    makePreview(QStringLiteral("Image5"));
    // Comes last because resetFields() writes to the bound fields and to both avatar boxes, which
    // have to exist by then.
    resetFields();
}

ScreenInput ChatTransferPage::readInput() const {
    ScreenInput input;
    fields_.readInto(input);
    // The avatars are the picked files, not the boxes' pictures: the start-up avatar is a
    // placeholder and never drawn.
    context_.pictures.giveTo(input, QStringLiteral("self_avatar"), slot::TransferSelf);
    context_.pictures.giveTo(input, QStringLiteral("partner_avatar"), slot::TransferPartner);
    return input;
}

void ChatTransferPage::saveState(PageState& state) const {
    fields_.saveTo(state.fields);
    saveSlot(state, QStringLiteral("self_avatar"), slot::TransferSelf);
    saveSlot(state, QStringLiteral("partner_avatar"), slot::TransferPartner);
}

// Reads the avatars under the names saveState() wrote them with; a name changed in one method
// alone would lose that avatar.
void ChatTransferPage::restoreState(const PageState& state) {
    fields_.restoreFrom(state.fields);
    restoreSlot(state, QStringLiteral("self_avatar"), slot::TransferSelf, selfAvatar_);
    restoreSlot(state, QStringLiteral("partner_avatar"), slot::TransferPartner, partnerAvatar_);
}

// Empties the slots as well as the boxes: readInput() takes the avatars from the slots, so a path
// left there would still be drawn.
void ChatTransferPage::resetFields() {
    fields_.resetTo(screen());
    context_.pictures.setPath(slot::TransferSelf, {});
    context_.pictures.setPath(slot::TransferPartner, {});
    selfAvatar_->setPicture(defaultAvatar());
    partnerAvatar_->setPicture(defaultAvatar());
}

} // namespace pictavo
