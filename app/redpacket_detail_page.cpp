#include "redpacket_detail_page.h"

#include "artwork.h"
#include "avatar_box.h"
#include "file_drop.h"
#include "page_form.h"

#include <QGroupBox>

namespace pictavo {

RedPacketDetailPage::RedPacketDetailPage(AppContext& context, PreviewBox* sharedPreview,
                                         QWidget* parent)
    : ScreenPage(QStringLiteral("redpacket-detail"), context, parent) {
    constexpr int kInfoHeight = 125;
    QGroupBox* info = form::frame(this, QStringLiteral("Frame7"), form::infoCaption(),
                                  QRect(8, 8, 410, kInfoHeight));

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } rows[] = {{QT_TRANSLATE_NOOP("Window", "畅聊昵称："), "Text32", "nickname"},
                {QT_TRANSLATE_NOOP("Window", "红包内容："), "Text35", "greeting"},
                {QT_TRANSLATE_NOOP("Window", "红包金额："), "Text36", "amount"}};
    int y = 28;
    for (const auto& row : rows) {
        fields_.bind(
            QString::fromLatin1(row.field),
            form::labelledEdit(info, row.label, QString::fromLatin1(row.name), 16, y, 220));
        y += form::kRowPitch;
    }

    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image10"), QRect(336, 32, 49, 49));
    avatar->setPicture(defaultAvatar());
    connect(avatar, &AvatarBox::clicked, this, [this] { refuseAvatarChange(context_, window()); });
    FileDrop::accept(avatar,
                     [this](const QStringList&) { refuseAvatarChange(context_, window()); });

    const int coordinateY = 8 + kInfoHeight + 8;
    coordinateFrame(
        this, QStringLiteral("Frame8"), QRect(8, coordinateY, 272, coordinateFrameHeight(3)),
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text40"),
          QStringLiteral("name_x"), QStringLiteral("Text38"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text39"),
          QStringLiteral("greeting_x"), QStringLiteral("Text37"), QStringLiteral("greeting_y")},
         {QT_TRANSLATE_NOOP("Window", "金   额："), QStringLiteral("Text41"),
          QStringLiteral("amount_x"), QStringLiteral("Text42"), QStringLiteral("amount_y")}},
        fields_);

    placeButtons(QStringLiteral("Command13"),
                 QRect(292, coordinateY + 6, form::kButtonWidth, form::kButtonHeight),
                 QStringLiteral("Command14"),
                 QRect(292, coordinateY + 6 + form::kButtonHeight + 8, form::kButtonWidth,
                       form::kButtonHeight));
    placeStatusBar(this, QRect(292, coordinateY + 6 + 2 * form::kButtonHeight + 8 + 14,
                               form::kButtonWidth, 0));
    usePreview(sharedPreview);
}

} // namespace pictavo
