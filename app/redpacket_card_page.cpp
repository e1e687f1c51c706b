#include "redpacket_card_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>

namespace pictavo {

RedPacketCardPage::RedPacketCardPage(AppContext& context, PreviewBox* sharedPreview,
                                     QWidget* parent)
    : ScreenPage(QStringLiteral("redpacket-card"), context, parent) {
    constexpr int kInfoHeight = 201;
    QGroupBox* info = form::frame(this, QStringLiteral("Frame9"), form::infoCaption(),
                                  QRect(8, 8, 410, kInfoHeight));

    form::hint(info, form::avatarHint(), QRect(16, 24, 380, 18));
    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image11"), QRect(16, 46, 49, 49));
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::After);

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } rows[] = {{QT_TRANSLATE_NOOP("Window", "畅聊昵称："), "Text45", "nickname"},
                {QT_TRANSLATE_NOOP("Window", "红包内容："), "Text44", "greeting"},
                {QT_TRANSLATE_NOOP("Window", "时     间："), "Text43", "time"}};
    int y = 104;
    for (const auto& row : rows) {
        fields_.bind(
            QString::fromLatin1(row.field),
            form::labelledEdit(info, row.label, QString::fromLatin1(row.name), 16, y, 240));
        y += form::kRowPitch;
    }

    const int coordinateY = 8 + kInfoHeight + 8;
    coordinateFrame(
        this, QStringLiteral("Frame10"), QRect(8, coordinateY, 272, coordinateFrameHeight(2)),
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text50"),
          QStringLiteral("name_x"), QStringLiteral("Text52"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text51"),
          QStringLiteral("greeting_x"), QStringLiteral("Text53"), QStringLiteral("greeting_y")}},
        fields_);

    placeButtons(QStringLiteral("Command16"),
                 QRect(292, coordinateY + 6, form::kButtonWidth, form::kButtonHeight),
                 QStringLiteral("Command15"),
                 QRect(292, coordinateY + 6 + form::kButtonHeight + 8, form::kButtonWidth,
                       form::kButtonHeight));
    placeStatusBar(this, QRect(292, coordinateY + 6 + 2 * form::kButtonHeight + 8 + 14,
                               form::kButtonWidth, 0));
    usePreview(sharedPreview);
}

} // namespace pictavo
