#include "chat_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pictavo {

ChatPage::ChatPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("chat"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("ChatInfo"), form::infoCaption());
    form::FrameRows rows(info, 28, 16, 16, 14);

    AvatarBox* selfAvatar = form::avatarBox(info, QStringLiteral("ChatSelfAvatar"), 49);
    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setMinimumHeight(49);
    rows.addWide(form::row({selfAvatar, 11, avatarHint}), 59);
    bindAvatar(QStringLiteral("self_avatar"), selfAvatar, DefaultRestore::After);

    QLineEdit* partner = form::edit(info, QStringLiteral("ChatPartner"), 200);
    AvatarBox* partnerAvatar = form::avatarBox(info, QStringLiteral("ChatPartnerAvatar"), 41);
    rows.add(QT_TRANSLATE_NOOP("Window", "对   方："),
             form::row({partner, 12, partnerAvatar, form::Spare{56}}), 51, 41);
    fields_.bind(QStringLiteral("partner"), partner);
    bindAvatar(QStringLiteral("partner_avatar"), partnerAvatar, DefaultRestore::After);

    fields_.bind(QStringLiteral("group"), rows.addEdit(QT_TRANSLATE_NOOP("Window", "群   名："),
                                                       QStringLiteral("ChatGroup"), 200, 109));
    fields_.bind(QStringLiteral("member_count"),
                 rows.addEdit(QT_TRANSLATE_NOOP("Window", "群人数："),
                              QStringLiteral("ChatMemberCount"), 200, 109));
    fields_.bind(QStringLiteral("unread"), rows.addEdit(QT_TRANSLATE_NOOP("Window", "未读数："),
                                                        QStringLiteral("ChatUnread"), 200, 109));
    QCheckBox* typing = form::checkBox(info, QStringLiteral("ChatTyping"),
                                       QT_TRANSLATE_NOOP("Window", "对方正在输入…"));
    QCheckBox* longPage = form::checkBox(info, QStringLiteral("ChatLongScreenshot"),
                                         QT_TRANSLATE_NOOP("Window", "长截图"));
    rows.addWide(form::row({typing, 16, longPage, form::Spare{56}}), 30);
    fields_.bind(QStringLiteral("typing"), typing);
    fields_.bind(QStringLiteral("long_screenshot"), longPage);

    const Buttons buttons =
        makeButtons(QStringLiteral("ChatGenerate"), QSize(137, form::kButtonHeight),
                    QStringLiteral("ChatSave"), QSize(145, form::kButtonHeight));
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
    makePreview(QStringLiteral("ChatPreview"));
    layOutPage(column, QPoint(16, 8), 417);
}

} // namespace pictavo
