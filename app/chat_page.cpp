#include "chat_page.h"

#include "avatar_box.h"
#include "list_editor.h"
#include "page_form.h"
#include "picking.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace pictavo {

namespace {

using Choice = ListEditor::Choice;

const FieldDef& listOf(const ScreenDef& screen, const char* name) {
    return *std::find_if(screen.fields.cbegin(), screen.fields.cend(),
                         [name](const FieldDef& field) { return field.name == name; });
}

/// A row of `editor` alone, as wide as the row's room.
QHBoxLayout* wholeWidth(QWidget* editor) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(editor, 1);
    return line;
}

/// How the message rows look: the kind and the sender as choices, and the fields each kind
/// needs, so that a row stays one line.
ListEditor::Look messagesLook() {
    const auto str = [](const char* text) { return QString::fromLatin1(text); };
    ListEditor::Look look;
    look.name = QStringLiteral("Messages");
    look.kindField = str("kind");
    look.keepEmpty = false;
    look.visibleEntries = 5;
    look.emptyHint = QT_TRANSLATE_NOOP(
        "Window", "点“添加”选择消息的种类，或把图片拖到这里；每条消息的内容在它的一行里填写");
    look.choices = {
        {str("kind"),
         {{str("text"), QT_TRANSLATE_NOOP("Window", "文字")},
          {str("picture"), QT_TRANSLATE_NOOP("Window", "图片")},
          {str("voice"), QT_TRANSLATE_NOOP("Window", "语音")},
          {str("transfer"), QT_TRANSLATE_NOOP("Window", "转账")},
          {str("redpacket"), QT_TRANSLATE_NOOP("Window", "红包")},
          {str("time"), QT_TRANSLATE_NOOP("Window", "时间")},
          {str("system"), QT_TRANSLATE_NOOP("Window", "系统提示")}}},
        {str("from"), ChatPage::senders({})},
        {str("state"),
         {{str("sent"), QT_TRANSLATE_NOOP("Window", "未领取")},
          {str("received"), QT_TRANSLATE_NOOP("Window", "已收钱")},
          {str("opened"), QT_TRANSLATE_NOOP("Window", "已领取")},
          {str("expired"), QT_TRANSLATE_NOOP("Window", "已过期")}}},
        {str("transfer/state"),
         {{str("sent"), QT_TRANSLATE_NOOP("Window", "待收款")},
          {str("received"), QT_TRANSLATE_NOOP("Window", "已收钱")},
          {str("expired"), QT_TRANSLATE_NOOP("Window", "已过期")}}},
        {str("redpacket/state"),
         {{str("sent"), QT_TRANSLATE_NOOP("Window", "未领取")},
          {str("opened"), QT_TRANSLATE_NOOP("Window", "已领取")},
          {str("expired"), QT_TRANSLATE_NOOP("Window", "已过期")}}},
    };
    look.kindFields = {
        {str("text"), {str("from"), str("text")}},
        {str("picture"), {str("from"), str("picture")}},
        {str("voice"), {str("from"), str("seconds"), str("unread")}},
        {str("transfer"), {str("from"), str("amount"), str("state"), str("text")}},
        {str("redpacket"), {str("from"), str("greeting"), str("state")}},
        {str("time"), {str("text")}},
        {str("system"), {str("text")}},
    };
    // A new message says something already, so that it shows at once.
    look.kindStart = {
        {str("text"), {{str("text"), QStringLiteral("好的")}}},
        {str("voice"), {{str("seconds"), str("5")}}},
        {str("transfer"), {{str("amount"), str("100")}}},
        {str("redpacket"), {{str("greeting"), QStringLiteral("恭喜发财，大吉大利")}}},
        {str("time"), {{str("text"), QStringLiteral("晚上7:28")}}},
        {str("system"), {{str("text"), QStringLiteral("你撤回了一条消息")}}},
    };
    look.editWidths = {{str("kind"), 58},    {str("from"), 54},   {str("text"), 40},
                       {str("seconds"), 32}, {str("amount"), 44}, {str("state"), 58},
                       {str("greeting"), 44}};
    return look;
}

} // namespace

QList<ListEditor::Choice> ChatPage::senders(const QStringList& members) {
    QList<Choice> choices = {{QStringLiteral("partner"), QT_TRANSLATE_NOOP("Window", "对方")},
                             {QStringLiteral("me"), QT_TRANSLATE_NOOP("Window", "我")}};
    for (const QString& name : members)
        if (!name.isEmpty() && name != u"me" && name != u"partner")
            choices.append({name, nullptr, name});
    return choices;
}

ChatPage::ChatPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("chat"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("ChatInfo"), form::infoCaption());
    form::FrameRows rows(info, 24, 16, 16, 8);

    // Me and the partner side by side: my avatar, the partner's name and avatar.
    AvatarBox* selfAvatar = form::avatarBox(info, QStringLiteral("ChatSelfAvatar"), 41);
    ui::setToolTip(selfAvatar, QT_TRANSLATE_NOOP("Window", "选择您的头像"));
    bindAvatar(QStringLiteral("self_avatar"), selfAvatar, DefaultRestore::After);
    QLabel* partnerLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "对   方："));
    QLineEdit* partner = form::edit(info, QStringLiteral("ChatPartner"), 120);
    AvatarBox* partnerAvatar = form::avatarBox(info, QStringLiteral("ChatPartnerAvatar"), 41);
    rows.addWide(
        form::row({selfAvatar, 14, partnerLabel, 4, partner, 8, partnerAvatar, form::Spare{16}}),
        48);
    fields_.bind(QStringLiteral("partner"), partner);
    bindAvatar(QStringLiteral("partner_avatar"), partnerAvatar, DefaultRestore::After);

    QLineEdit* group = form::edit(info, QStringLiteral("ChatGroup"), 100);
    QLabel* countLabel = form::label(info, QT_TRANSLATE_NOOP("Window", "群人数："));
    QLineEdit* count = form::numberBox(info, QStringLiteral("ChatMemberCount"), 44);
    rows.add(QT_TRANSLATE_NOOP("Window", "群   名："),
             form::row({group, 10, countLabel, 4, count, form::Spare{8}}));
    fields_.bind(QStringLiteral("group"), group);
    fields_.bind(QStringLiteral("member_count"), count);

    QLineEdit* unread = form::numberBox(info, QStringLiteral("ChatUnread"), 44);
    QCheckBox* typing = form::checkBox(info, QStringLiteral("ChatTyping"),
                                       QT_TRANSLATE_NOOP("Window", "对方正在输入…"));
    rows.add(QT_TRANSLATE_NOOP("Window", "未读数："), form::row({unread, 12, typing}));
    // Under the status bar, where the buttons beside it leave room.
    QCheckBox* longPage = form::checkBox(this, QStringLiteral("ChatLongScreenshot"),
                                         QT_TRANSLATE_NOOP("Window", "长截图"));
    fields_.bind(QStringLiteral("unread"), unread);
    fields_.bind(QStringLiteral("typing"), typing);
    fields_.bind(QStringLiteral("long_screenshot"), longPage);

    // The group's members, whom a message names as its sender.
    ListEditor::Look membersLook;
    membersLook.name = QStringLiteral("Members");
    membersLook.keepEmpty = false;
    membersLook.visibleEntries = 1.5;
    membersLook.fewButtons = true;
    membersLook.emptyHint = QT_TRANSLATE_NOOP("Window", "群聊时添加成员，消息可选他们为发送者");
    membersLook.editWidths = {{QStringLiteral("name"), 100}};
    members_ = new ListEditor(listOf(screen(), "members"), membersLook, info);
    bindList(QStringLiteral("members"), members_);
    rows.add(QT_TRANSLATE_NOOP("Window", "群成员："), wholeWidth(members_),
             members_->sizeHint().height() + 6);

    QGroupBox* thread =
        form::frame(this, QStringLiteral("ChatMessages"), QT_TRANSLATE_NOOP("Window", "消息"));
    auto* threadLayout = new QVBoxLayout(thread);
    form::setFrameMargins(thread, threadLayout, QMargins(10, 22, 10, 8));
    messages_ = new ListEditor(listOf(screen(), "messages"), messagesLook(), thread);
    threadLayout->addWidget(messages_);
    bindList(
        QStringLiteral("messages"), messages_,
        [this](AvatarBox* box, const QStringList& paths) { dropPictures(box, paths); },
        [this](AvatarBox* box, const QString&) {
            pickPicture(context_, *box, context_.picks.pictureDialog);
        });

    // A message names a member by the name the member list gives: the sender choices follow it.
    connect(members_, &ListEditor::entriesChanged, this, &ChatPage::updateSenders);
    connect(members_, &ListEditor::controlMade, this, [this](QWidget* control) {
        if (auto* name = qobject_cast<QLineEdit*>(control))
            connect(name, &QLineEdit::textChanged, this, &ChatPage::updateSenders);
    });

    const Buttons buttons =
        makeButtons(QStringLiteral("ChatGenerate"), QSize(form::kButtonWidth, form::kButtonHeight),
                    QStringLiteral("ChatSave"), QSize(form::kButtonWidth, form::kButtonHeight));
    QGroupBox* statusBar = makeStatusBar(StatusBarRows::One);

    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(12);
    auto* buttonStack = new QVBoxLayout;
    buttonStack->setSpacing(8);
    buttonStack->addWidget(buttons.generate);
    buttonStack->addWidget(buttons.save);
    buttonStack->addStretch(1);
    lower->addLayout(buttonStack);
    auto* statusStack = new QVBoxLayout;
    statusStack->setSpacing(6);
    statusStack->addWidget(statusBar);
    statusStack->addWidget(longPage);
    statusStack->addStretch(1);
    lower->addLayout(statusStack, 1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(info);
    column->addSpacing(6);
    column->addWidget(thread);
    column->addSpacing(8);
    column->addLayout(lower);
    column->addStretch(1);
    makePreview(QStringLiteral("ChatPreview"));
    layOutPage(column, QPoint(16, 8), 417);
}

void ChatPage::updateSenders() {
    QStringList names;
    for (const ListEntry& member : members_->entries(ListEditor::Purpose::Keep))
        names << member.fields.value(QStringLiteral("name"));
    messages_->setChoices(QStringLiteral("from"), senders(names));
}

void ChatPage::dropPictures(AvatarBox* onBox, const QStringList& paths) {
    // One file dropped on a picture message is its picture; files dropped beside the messages
    // are new picture messages, in their order.
    if (onBox && paths.size() == 1) {
        useAvatarFile(context_, *onBox, {}, DefaultRestore::Before, paths.first());
        return;
    }
    for (const QString& path : paths) {
        const int index = messages_->appendEntry(QStringLiteral("picture"));
        auto* box = qobject_cast<AvatarBox*>(messages_->control(index, QStringLiteral("picture")));
        useAvatarFile(context_, *box, {}, DefaultRestore::Before, path);
    }
}

} // namespace pictavo
