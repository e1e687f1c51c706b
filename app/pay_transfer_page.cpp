#include "pay_transfer_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>

namespace pictavo {

PayTransferPage::PayTransferPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("pay-transfer"), context, parent) {
    constexpr int kInfoHeight = 219;
    QGroupBox* info = form::frame(this, QStringLiteral("Frame12"), form::infoCaption(),
                                  QRect(16, 8, 417, kInfoHeight));

    AvatarBox* avatar =
        form::avatarBox(info, QStringLiteral("Image13"), twipsRect(240, 420, 735, 735));
    form::hint(info, form::avatarHint(), QRect(76, 28, 325, 49));
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::After);

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } rows[] = {{QT_TRANSLATE_NOOP("Window", "转账用户："), "Text57", "partner"},
                {QT_TRANSLATE_NOOP("Window", "转账金额："), "Text58", "amount"},
                {QT_TRANSLATE_NOOP("Window", "转账时间："), "Text59", "transfer_time"},
                {QT_TRANSLATE_NOOP("Window", "时     间："), "Text56", "clock"}};
    int y = 92;
    for (const auto& row : rows) {
        fields_.bind(
            QString::fromLatin1(row.field),
            form::labelledEdit(info, row.label, QString::fromLatin1(row.name), 16, y, 225));
        y += form::kRowPitch;
    }

    // Only the transfer time moves; the name and the card texts have fixed places.
    const int coordinateY = 8 + kInfoHeight + 8;
    coordinateFrame(
        this, QStringLiteral("Frame11"), QRect(16, coordinateY, 280, coordinateFrameHeight(1)),
        {{QT_TRANSLATE_NOOP("Window", "转账时间："), QStringLiteral("Text54"),
          QStringLiteral("time_x"), QStringLiteral("Text46"), QStringLiteral("time_y")}},
        fields_);

    // One coordinate row leaves no height for the buttons beside the frame: they go below it.
    const int buttonsY = coordinateY + coordinateFrameHeight(1) + 16;
    placeButtons(QStringLiteral("Command17"), QRect(16, buttonsY, 137, form::kButtonHeight),
                 QStringLiteral("Command18"), QRect(160, buttonsY, 145, form::kButtonHeight));
    placeStatusBar(this, QRect(312, coordinateY, form::kButtonWidth, 0));
    makePreview(QStringLiteral("Image12"));
}

} // namespace pictavo
