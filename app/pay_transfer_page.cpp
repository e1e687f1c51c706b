#include "pay_transfer_page.h"

#include "avatar_box.h"
#include "page_form.h"
#include "picking.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

namespace pictavo {

PayTransferPage::PayTransferPage(AppContext& context, QWidget* parent)
    : ScreenPage(QStringLiteral("pay-transfer"), context, parent) {
    QGroupBox* info = form::frame(this, QStringLiteral("Frame12"), form::infoCaption());
    form::FrameRows rows(info, 28, 16, 16, 14);

    AvatarBox* avatar = form::avatarBox(info, QStringLiteral("Image13"), 49);
    QLabel* avatarHint = form::hint(info, form::avatarHint());
    avatarHint->setMinimumHeight(49);
    rows.addWide(form::row({avatar, 11, avatarHint}), 64);
    bindAvatar(QStringLiteral("avatar"), avatar, DefaultRestore::After);

    const struct {
        const char* label;
        const char* name;
        const char* field;
    } fields[] = {{QT_TRANSLATE_NOOP("Window", "转账用户："), "Text57", "partner"},
                  {QT_TRANSLATE_NOOP("Window", "转账金额："), "Text58", "amount"},
                  {QT_TRANSLATE_NOOP("Window", "转账时间："), "Text59", "transfer_time"},
                  {QT_TRANSLATE_NOOP("Window", "时     间："), "Text56", "clock"}};
    for (const auto& field : fields) {
        const bool last = &field == std::end(fields) - 1;
        fields_.bind(QString::fromLatin1(field.field),
                     rows.addEdit(field.label, QString::fromLatin1(field.name), 225, 84,
                                  last ? form::kEditHeight : form::kRowPitch));
    }

    // Only the transfer time moves; the name and the card texts have fixed places.
    QGroupBox* coordinates = coordinateFrame(
        this, QStringLiteral("Frame11"), 280,
        {{QT_TRANSLATE_NOOP("Window", "转账时间："), QStringLiteral("Text54"),
          QStringLiteral("time_x"), QStringLiteral("Text46"), QStringLiteral("time_y")}},
        fields_);

    const Buttons buttons =
        makeButtons(QStringLiteral("Command17"), QSize(137, form::kButtonHeight),
                    QStringLiteral("Command18"), QSize(145, form::kButtonHeight));
    QGroupBox* statusBar = makeStatusBar();
    statusBar->setFixedWidth(form::kButtonWidth);

    // One coordinate row leaves no height for the buttons beside the frame: they go below it,
    // and the status bar group beside it.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(coordinates, 0, Qt::AlignTop);
    middle->addSpacing(16);
    middle->addWidget(statusBar, 0, Qt::AlignTop);
    middle->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(info);
    column->addSpacing(8);
    column->addLayout(middle);
    column->addSpacing(16);
    column->addLayout(form::row({buttons.generate, 7, buttons.save}));
    column->addStretch(1);
    makePreview(QStringLiteral("Image12"));
    layOutPage(column, QPoint(16, 8), 417);
}

} // namespace pictavo
