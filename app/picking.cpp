#include "picking.h"

#include "app_context.h"
#include "artwork.h"
#include "avatar_box.h"
#include "numbers.h"
#include "picture_loader.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QStringList>
#include <cmath>

namespace pictavo {

namespace {

const QString kInvalidPicture = QStringLiteral("图片文件无效，请重新选择");

/// Shows `dialog` and remembers what was chosen; empty when the user cancelled.
QString askForPicture(AppContext& context, PickDialog& dialog, QWidget* parent) {
    const QString path =
        context.dialogs->openFile(parent, dialog.title, dialog.lastName, pictureDialogFilters());
    if (!path.isEmpty())
        dialog.lastName = path;
    return path;
}

void showInvalidPicture(AppContext& context, QWidget* parent) {
    context.dialogs->information(parent, context.messageTitle(), kInvalidPicture);
}

} // namespace

const QImage& defaultAvatar() {
    static const QImage avatar = renderArtwork(QStringLiteral("default_avatar"), QSize(85, 85));
    return avatar;
}

QString pictureDialogFilters() {
    QStringList entries{QStringLiteral("JPG图片文件 (*.jpg)")};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        if (suffix == u"jpg")
            continue;
        entries << QStringLiteral("%1图片文件 (*.%2)").arg(suffix.toUpper(), suffix);
    }
    return entries.join(QStringLiteral(";;"));
}

int himetricFromPixels(int pixels) {
    return static_cast<int>(std::lround(pixels * 2540.0 / 96.0));
}

void pickAvatar(AppContext& context, AvatarBox& box, int slotNumber, DefaultRestore restore) {
    const QString path = askForPicture(context, context.pictures.avatarDialog, box.window());
    if (!path.isEmpty())
        pickAvatarFile(context, box, slotNumber, restore, path);
}

void pickAvatarFile(AppContext& context, AvatarBox& box, int slotNumber, DefaultRestore restore,
                    const QString& path) {
    PictureTable& table = context.pictures;
    if (slotNumber >= 0)
        table.setPath(slotNumber, path);
    const QImage picture = LoadPictureFile(path);
    box.setPicture(picture);
    if (!picture.isNull())
        return;

    if (restore != DefaultRestore::After)
        box.setPicture(defaultAvatar());
    showInvalidPicture(context, box.window());
    if (restore != DefaultRestore::Before)
        box.setPicture(defaultAvatar());
    if (slotNumber >= 0)
        table.setPath(slotNumber, {});
}

void refuseAvatarChange(AppContext& context, QWidget* parent) {
    context.dialogs->information(parent, context.messageTitle(),
                                 QStringLiteral("抱歉，V1.0版暂不支持头像更换"));
}

SizeFields::SizeFields(QLineEdit* width, QLineEdit* height, QCheckBox* lock, QObject* parent)
    : QObject(parent), width_(width), height_(height), lock_(lock) {
    width_->installEventFilter(this);
    height_->installEventFilter(this);
}

void SizeFields::clearReference() {
    referenceWidth_.clear();
    referenceHeight_.clear();
}

void SizeFields::capture() {
    if (!referenceWidth_.isEmpty() || !referenceHeight_.isEmpty())
        return;
    referenceWidth_ = width_->text();
    referenceHeight_ = height_->text();
}

void SizeFields::updateFrom(QLineEdit* edited) {
    if (edited->text().isEmpty() || !lock_->isChecked())
        return;
    // Without a usable reference (none captured, not a number, zero) there is no ratio to keep,
    // and the other field is left as it is.
    const std::optional<double> typed = parseLocaleNumber(edited->text());
    const std::optional<double> refWidth = parseLocaleNumber(referenceWidth_);
    const std::optional<double> refHeight = parseLocaleNumber(referenceHeight_);
    if (!typed || !refWidth || !refHeight || *refWidth == 0 || *refHeight == 0)
        return;

    QLineEdit* other = nullptr;
    double value = 0;
    if (edited == width_) {
        const double ratio = *typed / *refWidth;
        value = *refHeight * ratio;
        other = height_;
    } else {
        const double ratio = *typed / *refHeight;
        value = *refWidth * ratio;
        other = width_;
    }
    if (std::isfinite(value))
        other->setText(truncatedNumberText(value));
}

void SizeFields::reset() {
    width_->clear();
    height_->clear();
    clearReference();
    lock_->setChecked(true);
}

bool SizeFields::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == width_ || field == height_)) {
        if (event->type() == QEvent::MouseButtonPress) {
            capture();
        } else if (event->type() == QEvent::FocusOut) {
            // Only the user moving on from the field counts; a message box or another window
            // taking the focus does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                updateFrom(field);
        }
    }
    return QObject::eventFilter(watched, event);
}

void pickAttachment(AppContext& context, QWidget* parent, int slotNumber, SizeFields& size) {
    const QString path = askForPicture(context, context.pictures.attachmentDialog, parent);
    if (!path.isEmpty())
        pickAttachmentFile(context, parent, slotNumber, size, path);
}

void pickAttachmentFile(AppContext& context, QWidget* parent, int slotNumber, SizeFields& size,
                        const QString& path) {
    PictureTable& table = context.pictures;
    table.setPath(slotNumber, path);
    const QImage picture = LoadPictureFile(path);
    table.lastAttachment = picture;
    size.widthField()->setText(QString::number(himetricFromPixels(picture.width())));
    size.heightField()->setText(QString::number(himetricFromPixels(picture.height())));
    if (!picture.isNull()) {
        size.clearReference();
        return;
    }
    showInvalidPicture(context, parent);
    table.setPath(slotNumber, {});
}

void pickCover(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover) {
    context.dialogs->information(parent, context.messageTitle(),
                                 QStringLiteral("为保证清晰度，建议上传尺寸为：450*180"));
    const QString path = askForPicture(context, context.pictures.coverDialog, parent);
    if (!path.isEmpty())
        pickCoverFile(context, parent, useDefaultCover, path);
}

void pickCoverFile(AppContext& context, QWidget* parent, QCheckBox* useDefaultCover,
                   const QString& path) {
    PictureTable& table = context.pictures;
    table.setPath(slot::FeedCover, path);
    table.lastCover = LoadPictureFile(path);
    if (!table.lastCover.isNull()) {
        useDefaultCover->setChecked(false);
        return;
    }
    showInvalidPicture(context, parent);
    table.setPath(slot::FeedCover, {});
}

} // namespace pictavo
