#pragma once

#include "composition.h"

#include <QList>
#include <QString>

namespace pictavo::chat {

/// More messages than this are refused rather than drawn.
inline constexpr int kMaxMessages = 500;
/// A group's member list is as long as its conversation may be.
inline constexpr int kMaxMembers = 500;
/// A voice message lasts from 1 to 60 seconds.
inline constexpr int kMaxVoiceSeconds = 60;

// Names the composition keeps the list entries' fields under ("message3_text").
QString messageField(int index, const QString& part);
QString memberNameField(int index);
QString memberAvatarField(int index);

enum class MessageKind { Text, Picture, Voice, Transfer, RedPacket, Time, System };

/// A transfer's or red packet's state: sent and waiting, taken (已收钱 / 已领取) or expired.
enum class CardState { Sent, Taken, Expired };

/// One message as the composer draws it, read from its entry's fields.
struct ChatMessage {
    int index = 0;
    MessageKind kind = MessageKind::Text;
    /// Time dividers and notices have no sender.
    bool fromMe = false;
    /// The member who sent it in a group; -1 for me and the partner.
    int member = -1;
    QString text;
    int seconds = 0;
    bool unread = false;
    QString amount;
    CardState state = CardState::Sent;
    QString greeting;

    bool hasSender() const { return kind != MessageKind::Time && kind != MessageKind::System; }
    /// The field that holds the sender's avatar.
    QString avatarField() const;
};

/// The messages of `input`, or the prompt for the first one that cannot be drawn: an unknown
/// kind or sender, what its kind needs missing, or too many messages. The prompt names the
/// message by its place and by its field.
struct Conversation {
    QList<ChatMessage> messages;
    QString problem;
};
Conversation readConversation(const Composition& input);

/// Whether the conversation is a group's: a group name was given.
bool isGroup(const Composition& input);

} // namespace pictavo::chat
