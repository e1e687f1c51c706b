/*
 * Turns the stored state of a screen's tab into the input its composer draws from, and names the
 * extra settings each tab keeps. Texts are copied first, then pictures are decoded or passed on by
 * path, and last the switched-off defaults are checked for a replacement.
 */
#include "page_state.h"

#include "artwork.h"
#include "picture_loader.h"

namespace pictavo {

QStringList pageOptionNames(const QString& screenId) {
    const QStringList attachment = {QString::fromLatin1(kAttachmentLock),
                                    QString::fromLatin1(kAttachmentReferenceWidth),
                                    QString::fromLatin1(kAttachmentReferenceHeight)};
    if (screenId == u"moments-feed")
        return QStringList{QString::fromLatin1(kUseDefaultPrefix) + QStringLiteral("cover")} +
               attachment;
    if (screenId == u"moments-detail")
        return attachment;
    return {};
}

QString optionText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Exact match: "True", "1" and the empty text of a missing option all count as false.
bool optionIsTrue(const QString& text) {
    return text == u"true";
}

// The default avatar flag takes precedence over any bytes.
QImage sourcePicture(const PictureSource& source) {
    if (source.defaultAvatar)
        return defaultAvatar();
    if (source.bytes.isEmpty())
        return {};
    return decodePicture(source.bytes).image;
}

// Stops at the first problem, leaving `input` partly filled, so `problem` must be checked before
// using it.
StateInput composerInput(const PageState& state) {
    StateInput result;
    ScreenInput& input = result.input;
    for (auto it = state.fields.begin(); it != state.fields.end(); ++it)
        input.set(it.key(), it.value());
    for (auto it = state.pictures.begin(); it != state.pictures.end(); ++it) {
        const QString useDefault = QString::fromLatin1(kUseDefaultPrefix) + it.key();
        if (optionIsTrue(state.options.value(useDefault)))
            continue;
        const PictureSource& source = it.value();
        if (!source.defaultAvatar && source.bytes.isEmpty()) {
            input.set(it.key(), source.path);
            continue;
        }
        const QImage picture = sourcePicture(source);
        if (picture.isNull()) {
            result.problem = QStringLiteral("字段 %1 的图片已损坏").arg(it.key());
            return result;
        }
        // The path goes along with the decoded picture, which is set directly and needs no file.
        input.set(it.key(), source.path);
        input.setPicture(it.key(), picture);
    }
    // A default picture switched off with nothing picked in its place can't be drawn.
    for (auto it = state.options.begin(); it != state.options.end(); ++it) {
        if (!it.key().startsWith(QLatin1String(kUseDefaultPrefix)) || optionIsTrue(it.value()))
            continue;
        // sizeof counts the terminating null, hence the minus one: 12 characters are cut, and
        // "use_default_cover" gives "cover".
        const QString field = it.key().mid(qsizetype(sizeof kUseDefaultPrefix) - 1);
        if (!state.pictures.contains(field)) {
            result.problem = QStringLiteral("没有选择 %1 的图片，也没有使用默认图片").arg(field);
            return result;
        }
    }
    return result;
}

} // namespace pictavo
