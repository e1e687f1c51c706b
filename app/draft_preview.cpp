#include "draft_preview.h"

#include "app_context.h"
#include "artwork.h"
#include "window_text.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace pictavo {

namespace {

/// The stand-in photo's drawing size, for size fields left empty: small enough to leave the
/// rest of the screen in view.
constexpr int kSampleWidthTwips = 3000;
constexpr int kSampleHeightTwips = 2000;

/// The first look's word: its own, not the mark's, which may read differently.
QString draftWord() {
    return QCoreApplication::translate("Draft", "示例");
}

bool isEmpty(const Composition& input, const QString& field) {
    return !input.picture(field) && input.text(field).isEmpty();
}

bool isPhotoField(const QString& field) {
    return field.contains(u"cover") || field.contains(u"attachment");
}

/// What stands in for an empty field; false for a field that has none.
bool putStandIn(const ScreenDef& screen, Composition& input, const FieldDef& field) {
    switch (field.kind) {
    case FieldKind::Picture:
        input.setPicture(field.name, isPhotoField(field.name) ? DraftPreview::samplePhoto()
                                                              : DraftPreview::sampleAvatar());
        // A picture's size comes with it, as a pick fills it in.
        for (const QString& size :
             {field.name + QStringLiteral("_width"), field.name + QStringLiteral("_height")})
            if (findField(screen, size) && isEmpty(input, size))
                putStandIn(screen, input, *findField(screen, size));
        return true;
    case FieldKind::Number:
        if (field.name.endsWith(u"_width"))
            input.set(field.name, QString::number(kSampleWidthTwips));
        else if (field.name.endsWith(u"_height"))
            input.set(field.name, QString::number(kSampleHeightTwips));
        else
            return false;
        return true;
    case FieldKind::Text:
        input.set(field.name, draftWord());
        return true;
    case FieldKind::Bool:
    case FieldKind::List:
        return false;
    }
    return false;
}

} // namespace

std::optional<Composition> DraftPreview::fill(const ScreenDef& screen, const Composition& input,
                                              const Check& check) {
    Composition draft = input;
    QString prompt = check(draft);
    bool pictureMissing = false;
    for (const FieldDef& field : shownFields(screen)) {
        if (prompt.isEmpty())
            break;
        if (!isEmpty(draft, field.name))
            continue;
        Composition trial = draft;
        if (!putStandIn(screen, trial, field))
            continue;
        // A stand-in that leaves the same refusal was not what the checks wanted.
        QString next = check(trial);
        if (next == prompt)
            continue;
        pictureMissing = pictureMissing || field.kind == FieldKind::Picture;
        draft = std::move(trial);
        prompt = std::move(next);
    }
    if (!prompt.isEmpty() || !pictureMissing)
        return std::nullopt;
    return draft;
}

QImage DraftPreview::marked(const QImage& picture) {
    QImage draft = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&draft);
    // Dimmed, so that it never passes for a finished picture.
    painter.fillRect(draft.rect(), QColor(255, 255, 255, 120));
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = formFont();
    font.setBold(true);
    font.setPixelSize(std::max(12, draft.width() / 5));
    const QString word = draftWord();
    QPainterPath path;
    path.addText(0, 0, font, word);
    const QRectF box = path.boundingRect();
    painter.translate(draft.width() / 2.0, draft.height() / 2.0);
    painter.rotate(-30);
    painter.translate(-box.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 110, 150));
    painter.drawPath(path);
    painter.end();
    return draft;
}

const QImage& DraftPreview::sampleAvatar() {
    static const QImage avatar = renderArtwork(QStringLiteral("draft_avatar"), QSize(200, 200));
    return avatar;
}

const QImage& DraftPreview::samplePhoto() {
    static const QImage photo = renderArtwork(QStringLiteral("draft_photo"), QSize(450, 300));
    return photo;
}

} // namespace pictavo
