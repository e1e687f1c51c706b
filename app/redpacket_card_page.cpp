#include "redpacket_card_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>
#include <QLabel>
#include <iterator>

namespace pictavo {

RedPacketCardPage::RedPacketCardPage(AppContext& context, PreviewBox* sharedPreview,
                                     QWidget* parent)
    : ScreenPage(QStringLiteral("redpacket-card"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame9"), form::infoCaption());
    form::FrameRows rows(info, 24, 16, 16, 14);

    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setFixedHeight(18);
    rows.addWide(form::row({avatarHint}), 22);
    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image11"), 49);
    rows.addWide(form::row({avatar}), 58);
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::After);

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } fields[] = {{QT_TRANSLATE_NOOP("Window", "畅聊昵称："), "Text45", "nickname"},
                  {QT_TRANSLATE_NOOP("Window", "红包内容："), "Text44", "greeting"},
                  {QT_TRANSLATE_NOOP("Window", "时     间："), "Text43", "time"}};
    for (const auto& field : fields) {
        const bool last = &field == std::end(fields) - 1;
        fields_.bind(QString::fromLatin1(field.field),
                     rows.addEdit(field.label, QString::fromLatin1(field.name), 240, 62,
                                  last ? form::kEditHeight : form::kRowPitch));
    }

    QGroupBox* coordinates = coordinateFrame(
        this, QStringLiteral("Frame10"), 272,
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text50"),
          QStringLiteral("name_x"), QStringLiteral("Text52"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text51"),
          QStringLiteral("greeting_x"), QStringLiteral("Text53"), QStringLiteral("greeting_y")}},
        fields_);
    makeButtons(QStringLiteral("Command16"), QSize(form::kButtonWidth, form::kButtonHeight),
                QStringLiteral("Command15"), QSize(form::kButtonWidth, form::kButtonHeight));
    usePreview(sharedPreview);
    layOutPage(form::pageColumn(info, coordinates, buttonColumn(makeStatusBar()), 12), QPoint(8, 8),
               410);
}

} // namespace pictavo
