#include "picking.h"

#include "app_context.h"
#include "artwork.h"
#include "avatar_box.h"
#include "numbers.h"
#include "picture_loader.h"
#include "screen.h"
#include "window_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace {

const char kInvalidPicture[] = QT_TRANSLATE_NOOP("Window", "图片文件无效，请重新选择");

/// "JPG图片文件 (*.jpg)" -> "*.jpg".
QString filterPattern(const QString& filter) {
    // The last parenthesis counts, so one earlier in a translated caption does no harm. Text
    // without any gives an empty pattern, and an entry listing several patterns gives them all, as
    // in "*.jpg *.png".
    const qsizetype open = filter.lastIndexOf(u'(');
    return open < 0 ? QString() : filter.mid(open + 1).chopped(1);
}

/// Shows `dialog` and remembers what was chosen: the name for this run, the folder and the
/// filter for the next runs too. Empty when the user cancelled.
QString askForPicture(AppContext& context, PickDialog& dialog, QWidget* parent) {
    Settings& settings = *context.settings;
    const QString folderKey = dialog.settingsGroup + QStringLiteral("/folder");
    const QString filterKey = dialog.settingsGroup + QStringLiteral("/filter");
    // The last file of this run takes precedence; before the first pick the dialog starts from the
    // folder kept in the settings.
    const QString startName =
        dialog.lastName.isEmpty() ? settings.value(folderKey).toString() : dialog.lastName;
    QString filter = pictureDialogFilter(settings.value(filterKey).toString());
    const QString path = context.dialogs->openFile(parent, ui::text(dialog.title), startName,
                                                   pictureDialogFilters(), &filter);
    // A cancelled dialog returns here, before the remembered name, folder and filter are touched.
    if (path.isEmpty())
        return path;
    dialog.lastName = path;
    settings.setValue(folderKey, QFileInfo(path).absolutePath());
    // Only the pattern is stored, because the caption around it changes with the window language
    // and would not be found again.
    settings.setValue(filterKey, filterPattern(filter));
    return path;
}

void showInvalidPicture(AppContext& context, QWidget* parent) {
    context.dialogs->information(parent, context.messageTitle(), ui::text(kInvalidPicture));
}

} // namespace

QString pictureDialogFilters() {
    QStringList patterns{QStringLiteral("*.jpg")};
    QStringList others;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        // JPG has its own entry at the head of the list and is already in `patterns`, so it must
        // not appear a second time.
        if (suffix == u"jpg")
            continue;
        patterns << QStringLiteral("*.") + suffix;
        others << ui::text(QT_TRANSLATE_NOOP("Window", "%1图片文件 (*.%2)"))
                      .arg(suffix.toUpper(), suffix);
    }
    const QStringList entries =
        QStringList{
            ui::text(QT_TRANSLATE_NOOP("Window", "JPG图片文件 (*.jpg)")),
            ui::text(QT_TRANSLATE_NOOP("Window", "所有图片文件 (%1)")).arg(patterns.join(u' '))} +
        others;
    return entries.join(QStringLiteral(";;"));
}

QString pictureDialogFilter(const QString& pattern) {
    const QStringList entries = pictureDialogFilters().split(QStringLiteral(";;"));
    for (const QString& entry : entries)
        if (!pattern.isEmpty() && filterPattern(entry) == pattern)
            return entry;
    return entries.at(1);
}

QSize fittedAttachmentSize(QSize pixels, int largestSideTwips) {
    if (pixels.isEmpty())
        return {0, 0};
    const double scale = double(largestSideTwips) / std::max(pixels.width(), pixels.height());
    const auto side = [scale](int length) {
        return std::max(1, static_cast<int>(std::lround(length * scale)));
    };
    return {side(pixels.width()), side(pixels.height())};
}

void pickAvatar(AppContext& context, AvatarBox& box, const PictureField& target,
                DefaultRestore restore) {
    const QString path = askForPicture(context, context.picks.avatarDialog, box.window());
    if (!path.isEmpty())
        useAvatarFile(context, box, target, restore, path);
}

void pickPicture(AppContext& context, AvatarBox& box, PickDialog& dialog) {
    const QString path = askForPicture(context, dialog, box.window());
    if (!path.isEmpty())
        useAvatarFile(context, box, {}, DefaultRestore::Before, path);
}

void useAvatarFile(AppContext& context, AvatarBox& box, const PictureField& target,
                   DefaultRestore restore, const QString& path) {
    FieldPictures* pictures = target.pictures;
    if (pictures)
        pictures->setPath(target.field, path);
    const PictureFile file = readPictureFile(path);
    const QImage& picture = file.loaded.image;
    if (!picture.isNull()) {
        if (pictures)
            pictures->setPicked(target.field, path, file.bytes);
        box.showPicked(PictureSource{path, file.bytes, false}, picture);
        return;
    }

    box.setPicture(picture);
    if (restore != DefaultRestore::After)
        box.setPicture(defaultAvatar());
    showInvalidPicture(context, box.window());
    if (restore != DefaultRestore::Before)
        box.setPicture(defaultAvatar());
    if (pictures)
        pictures->setPath(target.field, {});
}

SizeFields::SizeFields(QLineEdit* width, QLineEdit* height, QCheckBox* lock, int largestSideTwips,
                       QObject* parent)
    : QObject(parent), width_(width), height_(height), lock_(lock), largestSide_(largestSideTwips) {
    for (QLineEdit* field : {width_, height_}) {
        field->installEventFilter(this);
        // Only the user's typing: the other field set from the ratio does not answer back.
        connect(field, &QLineEdit::textEdited, this, [this, field] { updateFrom(field); });
    }
}

void SizeFields::clearReference() {
    referenceWidth_.clear();
    referenceHeight_.clear();
}

void SizeFields::capture() {
    // The first press in either box fixes both texts as the reference. Later presses keep it, so
    // repeated edits scale from the same pair and rounding does not build up.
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
    // Zero is ruled out because both reference values may serve as divisors below.
    if (!typed || !refWidth || !refHeight || *refWidth == 0 || *refHeight == 0)
        return;

    QLineEdit* other = nullptr;
    double value = 0;
    // The other side is scaled by the edited side's change. With a reference of 2000 by 1000,
    // typing 3000 as the width gives a ratio of 1.5 and a height of 1500.
    if (edited == width_) {
        const double ratio = *typed / *refWidth;
        value = *refHeight * ratio;
        other = height_;
    } else {
        const double ratio = *typed / *refHeight;
        value = *refWidth * ratio;
        other = width_;
    }
    // Very large numbers can overflow to infinity, in which case the other box keeps its text.
    if (std::isfinite(value))
        other->setText(truncatedNumberText(value));
}

bool SizeFields::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == width_ || field == height_)) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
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

void pickAttachment(AppContext& context, QWidget* parent, const PictureField& target,
                    SizeFields& size) {
    const QString path = askForPicture(context, context.picks.attachmentDialog, parent);
    if (!path.isEmpty())
        useAttachmentFile(context, parent, target, size, path);
}

void useAttachmentFile(AppContext& context, QWidget* parent, const PictureField& target,
                       SizeFields& size, const QString& path) {
    const PictureFile file = readPictureFile(path);
    const QImage& picture = file.loaded.image;
    target.pictures->setPicked(target.field, path, file.bytes);
    context.picks.lastAttachment = picture;
    // An unreadable file gives 0 and 0.
    const QSize fitted = fittedAttachmentSize(picture.size(), size.largestSideTwips());
    size.widthField()->setText(QString::number(fitted.width()));
    size.heightField()->setText(QString::number(fitted.height()));
    if (!picture.isNull()) {
        size.clearReference();
        return;
    }
    showInvalidPicture(context, parent);
    target.pictures->setPath(target.field, {});
}

void pickCover(AppContext& context, QWidget* parent, const PictureField& target,
               QCheckBox* useDefaultCover) {
    context.dialogs->information(
        parent, context.messageTitle(),
        ui::text(QT_TRANSLATE_NOOP("Window", "为保证清晰度，建议上传尺寸为：450*180")));
    const QString path = askForPicture(context, context.picks.coverDialog, parent);
    if (!path.isEmpty())
        useCoverFile(context, parent, target, useDefaultCover, path);
}

void useCoverFile(AppContext& context, QWidget* parent, const PictureField& target,
                  QCheckBox* useDefaultCover, const QString& path) {
    const PictureFile file = readPictureFile(path);
    target.pictures->setPicked(target.field, path, file.bytes);
    context.picks.lastCover = file.loaded.image;
    if (!context.picks.lastCover.isNull()) {
        useDefaultCover->setChecked(false);
        return;
    }
    showInvalidPicture(context, parent);
    target.pictures->setPath(target.field, {});
}

} // namespace pictavo
