#include "chat_messages.h"

#include "composer_fields.h"
#include "numbers.h"
#include "screen.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace pictavo::chat {

namespace {

const QString kMessageEntry = QStringLiteral("message%1_");
const QString kMemberEntry = QStringLiteral("member%1_");

/// The entries given: one past the highest message number with any field set.
int entryCount(const Composition& input, const QString& prefix) {
    int count = 0;
    const auto scan = [&](const auto& map) {
        for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) {
            const QString& name = *it;
            if (!name.startsWith(prefix))
                continue;
            const qsizetype end = name.indexOf(u'_', prefix.size());
            bool ok = false;
            const int index = QStringView(name).mid(prefix.size(), end - prefix.size()).toInt(&ok);
            if (ok && index >= 0 && index + 1 > count)
                count = index + 1;
        }
    };
    scan(input.fields);
    scan(input.pictures);
    return count;
}

std::optional<MessageKind> kindNamed(const QString& name) {
    static const QHash<QString, MessageKind> kinds = {
        {QStringLiteral("text"), MessageKind::Text},
        {QStringLiteral("picture"), MessageKind::Picture},
        {QStringLiteral("voice"), MessageKind::Voice},
        {QStringLiteral("transfer"), MessageKind::Transfer},
        {QStringLiteral("redpacket"), MessageKind::RedPacket},
        {QStringLiteral("time"), MessageKind::Time},
        {QStringLiteral("system"), MessageKind::System},
    };
    // A message without a kind is a text, the commonest.
    if (name.isEmpty())
        return MessageKind::Text;
    const auto it = kinds.constFind(name);
    return it == kinds.constEnd() ? std::nullopt : std::optional(*it);
}

std::optional<CardState> stateNamed(MessageKind kind, const QString& name) {
    if (name.isEmpty() || name == u"sent")
        return CardState::Sent;
    if (name == u"expired")
        return CardState::Expired;
    // A transfer is received, a red packet opened.
    if (name == (kind == MessageKind::Transfer ? u"received" : u"opened"))
        return CardState::Taken;
    return std::nullopt;
}

/// "第 3 条消息（message2_kind）：" before what is wrong with it.
QString aboutMessage(int index, const QString& part, const QString& what) {
    return QCoreApplication::translate("Composer", "第 %1 条消息（%2）：%3")
        .arg(index + 1)
        .arg(messageField(index, part), what);
}

} // namespace

QString messageField(int index, const QString& part) {
    return kMessageEntry.arg(index) + part;
}

QString memberNameField(int index) {
    return kMemberEntry.arg(index) + QStringLiteral("name");
}

QString memberAvatarField(int index) {
    return kMemberEntry.arg(index) + QStringLiteral("avatar");
}

QString ChatMessage::avatarField() const {
    if (member >= 0)
        return memberAvatarField(member);
    return fromMe ? QStringLiteral("self_avatar") : QStringLiteral("partner_avatar");
}

bool isGroup(const Composition& input) {
    return !input.text(QStringLiteral("group")).isEmpty();
}

Conversation readConversation(const Composition& input) {
    Conversation conversation;
    const int count = entryCount(input, QStringLiteral("message"));
    if (count > kMaxMessages) {
        conversation.problem =
            QCoreApplication::translate("Composer", "消息最多 %1 条，这里有 %2 条")
                .arg(kMaxMessages)
                .arg(count);
        return conversation;
    }
    const int memberCount = std::min(entryCount(input, QStringLiteral("member")), kMaxMembers);
    QHash<QString, int> members;
    for (int k = memberCount - 1; k >= 0; --k)
        if (const QString name = input.text(memberNameField(k)); !name.isEmpty())
            members.insert(name, k); // the first member of a name sends its messages

    const auto fail = [&conversation](const QString& problem) {
        conversation.messages.clear();
        conversation.problem = problem;
        return conversation;
    };
    for (int index = 0; index < count; ++index) {
        const auto text = [&](const char* part) {
            return input.text(messageField(index, QString::fromLatin1(part)));
        };
        ChatMessage message;
        message.index = index;
        const std::optional<MessageKind> kind = kindNamed(text("kind"));
        if (!kind)
            return fail(aboutMessage(index, QStringLiteral("kind"),
                                     QCoreApplication::translate(
                                         "Composer", "没有“%1”这种消息；可用 text、picture、voice、"
                                                     "transfer、redpacket、time、system")
                                         .arg(text("kind"))));
        message.kind = *kind;
        if (message.hasSender()) {
            const QString from = text("from");
            if (from.isEmpty())
                return fail(
                    aboutMessage(index, QStringLiteral("from"),
                                 QCoreApplication::translate(
                                     "Composer", "缺少发送者（me、partner 或群成员的名字）")));
            message.fromMe = from == u"me";
            if (!message.fromMe && from != u"partner") {
                const auto member = members.constFind(from);
                if (member == members.constEnd())
                    return fail(aboutMessage(
                        index, QStringLiteral("from"),
                        QCoreApplication::translate(
                            "Composer", "没有发送者“%1”；可用 me、partner 或群成员的名字")
                            .arg(from)));
                message.member = *member;
            }
        }
        message.text = text("text");
        switch (message.kind) {
        case MessageKind::Text:
        case MessageKind::Time:
        case MessageKind::System:
            if (message.text.isEmpty())
                return fail(aboutMessage(index, QStringLiteral("text"),
                                         QCoreApplication::translate("Composer", "缺少文字")));
            break;
        case MessageKind::Picture:
            if (!hasPictureField(input, messageField(index, QStringLiteral("picture"))))
                return fail(aboutMessage(index, QStringLiteral("picture"),
                                         QCoreApplication::translate("Composer", "缺少图片")));
            break;
        case MessageKind::Voice: {
            const std::optional<double> seconds = parseLocaleNumber(text("seconds").trimmed());
            if (!seconds || *seconds < 1 || *seconds > kMaxVoiceSeconds ||
                *seconds != std::floor(*seconds))
                return fail(aboutMessage(
                    index, QStringLiteral("seconds"),
                    QCoreApplication::translate("Composer", "语音的秒数须是 1 到 %1 之间的整数")
                        .arg(kMaxVoiceSeconds)));
            message.seconds = int(*seconds);
            message.unread = isTrueText(text("unread"));
            break;
        }
        case MessageKind::Transfer:
        case MessageKind::RedPacket: {
            const std::optional<CardState> state = stateNamed(message.kind, text("state"));
            if (!state)
                return fail(aboutMessage(
                    index, QStringLiteral("state"),
                    (message.kind == MessageKind::Transfer
                         ? QCoreApplication::translate(
                               "Composer", "转账没有“%1”这种状态；可用 sent、received、expired")
                         : QCoreApplication::translate(
                               "Composer", "红包没有“%1”这种状态；可用 sent、opened、expired"))
                        .arg(text("state"))));
            message.state = *state;
            if (message.kind == MessageKind::Transfer) {
                if (QString prompt = checkAmountField(
                        text("amount"), QCoreApplication::translate("Composer", "缺少金额"), 12);
                    !prompt.isEmpty())
                    return fail(aboutMessage(index, QStringLiteral("amount"), prompt));
                message.amount = text("amount");
            }
            message.greeting = text("greeting");
            break;
        }
        }
        conversation.messages << message;
    }
    return conversation;
}

} // namespace pictavo::chat
