#include "redpacket_detail_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>
#include <QVBoxLayout>
#include <iterator>

namespace pictavo {

RedPacketDetailPage::RedPacketDetailPage(AppContext& context, PreviewBox* sharedPreview,
                                         QWidget* parent)
    : ScreenPage(QStringLiteral("redpacket-detail"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame7"), form::infoCaption());
    form::FrameRows rows(info, 28, 16, 25, 14);

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } fields[] = {{QT_TRANSLATE_NOOP("Window", "畅聊昵称："), "Text32", "nickname"},
                  {QT_TRANSLATE_NOOP("Window", "红包内容："), "Text35", "greeting"},
                  {QT_TRANSLATE_NOOP("Window", "红包金额："), "Text36", "amount"}};
    for (const auto& field : fields) {
        const bool last = &field == std::end(fields) - 1;
        fields_.bind(QString::fromLatin1(field.field),
                     rows.addEdit(field.label, QString::fromLatin1(field.name), 220, 24,
                                  last ? form::kEditHeight : form::kRowPitch));
    }

    // The avatar beside the fields, a little below the first one's top.
    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image10"), 49);
    auto* beside = new QVBoxLayout;
    beside->setContentsMargins(0, 0, 0, 0);
    beside->setSpacing(0);
    beside->addSpacing(4);
    beside->addWidget(avatar);
    beside->addStretch(1);
    rows.grid()->addLayout(beside, 0, 2, rows.rowCount(), 1);
    // The page's own portrait is drawn until an avatar is picked here.
    bindAvatar(QStringLiteral("sender_avatar"), avatar, DefaultRestore::After);

    QGroupBox* coordinates = coordinateFrame(
        this, QStringLiteral("Frame8"), 272,
        {{QT_TRANSLATE_NOOP("Window", "畅聊名："), QStringLiteral("Text40"),
          QStringLiteral("name_x"), QStringLiteral("Text38"), QStringLiteral("name_y")},
         {QT_TRANSLATE_NOOP("Window", "内   容："), QStringLiteral("Text39"),
          QStringLiteral("greeting_x"), QStringLiteral("Text37"), QStringLiteral("greeting_y")},
         {QT_TRANSLATE_NOOP("Window", "金   额："), QStringLiteral("Text41"),
          QStringLiteral("amount_x"), QStringLiteral("Text42"), QStringLiteral("amount_y")}},
        fields_);
    makeButtons(QStringLiteral("Command13"), QSize(form::kButtonWidth, form::kButtonHeight),
                QStringLiteral("Command14"), QSize(form::kButtonWidth, form::kButtonHeight));
    usePreview(sharedPreview);
    layOutPage(form::pageColumn(info, coordinates, buttonColumn(makeStatusBar()), 12), QPoint(8, 8),
               410);
}

} // namespace pictavo
