#pragma once

#include "list_editor.h"
#include "screen_page.h"

namespace pictavo {

class AvatarBox;

/// Tab "聊天对话": the conversation's partner and avatars, the group and its members, the
/// title bar's choices, the long-screenshot choice, and the messages: added by kind, edited in
/// place, copied, deleted and reordered.
class ChatPage : public ScreenPage {
    Q_OBJECT
public:
    explicit ChatPage(AppContext& context, QWidget* parent = nullptr);

    ListEditor& messages() const { return *messages_; }
    ListEditor& members() const { return *members_; }

    /// Whom a message can come from: the partner, me, and the members named in `members`.
    static QList<ListEditor::Choice> senders(const QStringList& members);

    /// Files dropped on a picture message's box, or beside the messages (null).
    void dropPictures(AvatarBox* onBox, const QStringList& paths);

private:
    void updateSenders();

    ListEditor* members_;
    ListEditor* messages_;
};

} // namespace pictavo
