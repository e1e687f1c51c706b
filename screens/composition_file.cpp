#include "composition_file.h"

#include "composition_fields.h"
#include "page_state.h"
#include "picture_loader.h"
#include "regular_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace pictavo {

namespace {

const QString kFormatKey = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");
const QString kScreenKey = QStringLiteral("screen");
const QString kFieldsKey = QStringLiteral("fields");
const QString kOptionsKey = QStringLiteral("options");
const QString kPicturesKey = QStringLiteral("pictures");
const QString kListsKey = QStringLiteral("lists");
const QString kPathKey = QStringLiteral("path");
const QString kDataKey = QStringLiteral("data");
const QString kDefaultAvatarKey = QStringLiteral("default_avatar");

QString damaged(const QString& what) {
    return QCoreApplication::translate("Files", "工程文件已损坏：%1").arg(what);
}

/// The fields that version 1 kept as settings of the tab.
bool isSetting(const QString& name) {
    return name == u"use_default_cover" || name == QLatin1String(kAttachmentLock) ||
           name == QLatin1String(kAttachmentReferenceWidth) ||
           name == QLatin1String(kAttachmentReferenceHeight);
}

/// The texts of a JSON object set into `composition`; each key must pass `known`.
template <typename Known>
QString readTexts(const QJsonValue& value, const QString& what, Known known,
                  const ScreenDef& screen, Composition& composition) {
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return damaged(QCoreApplication::translate("Files", "“%1”不是对象").arg(what));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (QString error = known(it.key()); !error.isEmpty())
            return error;
        if (!it.value().isString())
            return damaged(QCoreApplication::translate("Files", "“%1”不是文本").arg(it.key()));
        if (FieldOutcome set = setField(composition, screen, it.key(), it.value().toString());
            !set.ok())
            return set.message;
    }
    return {};
}

QString damagedPicture(const QString& field, const QString& path) {
    return QCoreApplication::translate("Files", "工程文件中的图片“%1”（%2）已损坏")
        .arg(field, path);
}

QString readPicture(const QString& field, const QJsonValue& value, PictureSource& source) {
    if (!value.isObject())
        return damaged(QCoreApplication::translate("Files", "图片“%1”不是对象").arg(field));
    const QJsonObject object = value.toObject();
    if (object.value(kDefaultAvatarKey).toBool(false)) {
        source.defaultAvatar = true;
        return {};
    }
    source.path = object.value(kPathKey).toString();
    const QJsonValue data = object.value(kDataKey);
    if (data.isUndefined()) {
        if (source.path.isEmpty())
            return damaged(
                QCoreApplication::translate("Files", "图片“%1”既没有数据也没有路径").arg(field));
        return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!data.isString() || !decoded || decoded.decoded.isEmpty())
        return damagedPicture(field, source.path);
    source.bytes = decoded.decoded;
    return {};
}

/// Decodes the document's pictures, once here for the check and for drawing; each one decoded
/// stays with the document, so together they are measured first.
QString decodePictures(const Composition& state) {
    qint64 pixels = 0;
    for (auto it = state.pictures.begin(); it != state.pictures.end(); ++it) {
        if (it->bytes.isEmpty())
            continue;
        const PictureExamination seen = examinePicture(it->bytes);
        // A whole drawing that is refused is not damaged: say what it does.
        if (!seen.problem.isEmpty() && (seen.format == "svg" || seen.format == "svgz"))
            return QCoreApplication::translate("Files", "工程文件中的图片“%1”（%2）无法使用：%3")
                .arg(it.key(), it->path, seen.problem);
        pixels += seen.pixels;
    }
    if (QString problem = documentPixelsProblem(pixels); !problem.isEmpty())
        return problem;
    for (auto it = state.pictures.begin(); it != state.pictures.end(); ++it)
        if (!it->bytes.isEmpty() && it->decoded().image.isNull())
            return damagedPicture(it.key(), it->path);
    return {};
}

/// The entries of the lists, each an object with the "fields" and "pictures" of its group, set
/// into `composition` after everything else.
QString readLists(const QJsonValue& value, const ScreenDef& screen, Composition& composition) {
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return damaged(QCoreApplication::translate("Files", "“lists”不是对象"));
    const QJsonObject lists = value.toObject();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const auto list =
            std::find_if(screen.fields.begin(), screen.fields.end(), [&](const FieldDef& field) {
                return field.kind == FieldKind::List && field.name == it.key();
            });
        if (list == screen.fields.end())
            return QCoreApplication::translate("Files", "画面“%1”没有列表“%2”")
                .arg(screen.id, it.key());
        if (!it.value().isArray())
            return damaged(QCoreApplication::translate("Files", "列表“%1”不是数组").arg(it.key()));
        const QJsonArray array = it.value().toArray();
        QList<ListEntry> entries;
        for (qsizetype index = 0; index < array.size(); ++index) {
            const QString where = QCoreApplication::translate("Files", "列表“%1”的第 %2 项")
                                      .arg(it.key())
                                      .arg(index + 1);
            if (!array[index].isObject())
                return damaged(QCoreApplication::translate("Files", "%1不是对象").arg(where));
            const QJsonObject entry = array[index].toObject();
            ListEntry& read = entries.emplace_back();
            const auto part = [&](const QString& name) -> const FieldDef* {
                for (const FieldDef& field : list->group)
                    if (field.name == name)
                        return &field;
                return nullptr;
            };
            const QJsonObject texts = entry.value(kFieldsKey).toObject();
            for (auto text = texts.begin(); text != texts.end(); ++text) {
                const FieldDef* field = part(text.key());
                if (!field || field->kind == FieldKind::Picture || !text.value().isString())
                    return damaged(QCoreApplication::translate("Files", "%1没有文字字段“%2”")
                                       .arg(where, text.key()));
                read.fields.insert(text.key(), text.value().toString());
            }
            const QJsonObject pictures = entry.value(kPicturesKey).toObject();
            for (auto picture = pictures.begin(); picture != pictures.end(); ++picture) {
                const FieldDef* field = part(picture.key());
                if (!field || field->kind != FieldKind::Picture)
                    return damaged(QCoreApplication::translate("Files", "%1没有图片字段“%2”")
                                       .arg(where, picture.key()));
                PictureSource source;
                if (QString error =
                        readPicture(entryFieldName(*field, int(index)), picture.value(), source);
                    !error.isEmpty())
                    return error;
                read.pictures.insert(picture.key(), source);
            }
        }
        setListEntries(composition, *list, entries);
    }
    return {};
}

QJsonObject pictureJson(const PictureSource& source) {
    QJsonObject picture;
    if (source.defaultAvatar) {
        picture.insert(kDefaultAvatarKey, true);
    } else {
        picture.insert(kPathKey, source.path);
        if (!source.bytes.isEmpty())
            picture.insert(kDataKey, QString::fromLatin1(source.bytes.toBase64()));
    }
    return picture;
}

} // namespace

CompositionRead parseComposition(const QByteArray& bytes) {
    CompositionRead read;
    if (bytes.size() > kMaxCompositionBytes) {
        read.error = QCoreApplication::translate("Files", "文件超过 %1 MiB，不是可以打开的工程文件")
                         .arg(kMaxCompositionBytes / (1024 * 1024));
        return read;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull()) {
        read.error = QCoreApplication::translate("Files", "不是工程文件：不是 JSON（%1）")
                         .arg(parseError.errorString());
        return read;
    }
    const QJsonObject root = document.object();
    if (!document.isObject() ||
        root.value(kFormatKey).toString() != QLatin1String(kCompositionFormat)) {
        read.error = QCoreApplication::translate("Files", "不是 Pictavo 工程文件");
        return read;
    }
    const QJsonValue version = root.value(kVersionKey);
    if (!version.isDouble()) {
        read.error = damaged(QCoreApplication::translate("Files", "版本号无效"));
        return read;
    }
    // Kept a double throughout: a version past the range of int can't be cast to one. Any number
    // above ours, whole or not, is taken as written by a later Pictavo.
    const double number = version.toDouble();
    if (number > kCompositionVersion) {
        read.error =
            QCoreApplication::translate(
                "Files", "工程文件的格式版本 %1 比本程序新（本程序读到版本 %2），请更新 Pictavo")
                .arg(QString::number(number, 'g', 16))
                .arg(kCompositionVersion);
        return read;
    }
    if (!(number >= 1) || number != std::floor(number)) {
        read.error =
            QCoreApplication::translate(
                "Files", "工程文件的格式版本 %1 不是 Pictavo 写过的版本（版本是 1 到 %2 的整数）")
                .arg(QString::number(number, 'g', 16))
                .arg(kCompositionVersion);
        return read;
    }
    const QString screenId = root.value(kScreenKey).toString();
    const ScreenDef* screen = findScreen(screenId);
    if (!screen) {
        read.error = QCoreApplication::translate("Files", "工程文件的画面“%1”不存在").arg(screenId);
        return read;
    }

    Composition& state = read.state;
    state.screenId = screen->id;
    // Version 1 kept the tab's yes/no settings and the lock's reference sizes apart from the
    // fields, as "options"; they are fields now.
    const bool settingsApart = number < 2;
    const auto textField = [screen, settingsApart](const QString& name) {
        const FieldDef* field = findField(*screen, name);
        if (!field || field->kind == FieldKind::Picture || (settingsApart && isSetting(name)))
            return QCoreApplication::translate("Files", "画面“%1”没有文字字段“%2”")
                .arg(screen->id, name);
        return QString();
    };
    const auto option = [screen](const QString& name) {
        return findField(*screen, name) && isSetting(name)
                   ? QString()
                   : QCoreApplication::translate("Files", "画面“%1”没有设置“%2”")
                         .arg(screen->id, name);
    };
    if ((read.error = readTexts(root.value(kFieldsKey), kFieldsKey, textField, *screen, state))
            .isEmpty() &&
        settingsApart)
        read.error = readTexts(root.value(kOptionsKey), kOptionsKey, option, *screen, state);

    const QJsonValue pictures = root.value(kPicturesKey);
    if (read.error.isEmpty() && !pictures.isUndefined() && !pictures.isObject())
        read.error = damaged(QCoreApplication::translate("Files", "“pictures”不是对象"));
    const QJsonObject pictureObject = pictures.toObject();
    for (auto it = pictureObject.begin(); read.error.isEmpty() && it != pictureObject.end(); ++it) {
        const FieldDef* field = findField(*screen, it.key());
        if (!field || field->kind != FieldKind::Picture) {
            read.error = QCoreApplication::translate("Files", "画面“%1”没有图片字段“%2”")
                             .arg(screen->id, it.key());
            break;
        }
        PictureSource source;
        read.error = readPicture(it.key(), it.value(), source);
        state.pictures.insert(it.key(), source);
    }
    if (read.ok())
        read.error = readLists(root.value(kListsKey), *screen, state);
    // Files from before the placement choice were made for the fixed places.
    if (read.ok() && number < 3 && !state.has(kPlacementField))
        state.set(kPlacementField, kFixedPlacement);
    // Every picture is in by now, those of the lists too.
    if (read.ok()) {
        read.error = decodePictures(state);
        read.pictureUnreadable = !read.ok();
    }
    if (!read.ok())
        read.state = {};
    return read;
}

CompositionRead readComposition(const QString& path) {
    RegularFile file(path);
    const QByteArray bytes = file.readAll(kMaxCompositionBytes);
    // Tested ahead of the general problem text so that an oversized file gets the same wording as
    // in parseComposition.
    if (file.problem() == FileProblem::TooLarge)
        return {{},
                QCoreApplication::translate("Files", "文件超过 %1 MiB，不是可以打开的工程文件")
                    .arg(kMaxCompositionBytes / (1024 * 1024))};
    if (!file.problemText().isEmpty())
        return {{}, file.problemText()};
    return parseComposition(bytes);
}

QByteArray compositionBytes(const Composition& composition) {
    // List entries go under "lists"; the rest are the fields and pictures.
    Composition state = composition;
    QJsonObject lists;
    if (const ScreenDef* screen = findScreen(state.screenId))
        for (const FieldDef& list : screen->fields) {
            if (list.kind != FieldKind::List)
                continue;
            const QList<ListEntry> entries = listEntries(state, list);
            if (entries.isEmpty())
                continue;
            QJsonArray array;
            for (const ListEntry& entry : entries) {
                QJsonObject object;
                QJsonObject texts;
                for (auto it = entry.fields.begin(); it != entry.fields.end(); ++it)
                    texts.insert(it.key(), it.value());
                if (!texts.isEmpty())
                    object.insert(kFieldsKey, texts);
                QJsonObject pictures;
                for (auto it = entry.pictures.begin(); it != entry.pictures.end(); ++it)
                    pictures.insert(it.key(), pictureJson(*it));
                if (!pictures.isEmpty())
                    object.insert(kPicturesKey, pictures);
                array.append(object);
            }
            lists.insert(list.name, array);
            setListEntries(state, list, {});
        }
    QJsonObject root;
    root.insert(kFormatKey, QLatin1String(kCompositionFormat));
    root.insert(kVersionKey, kCompositionVersion);
    root.insert(kScreenKey, state.screenId);
    QJsonObject fields;
    for (auto it = state.fields.begin(); it != state.fields.end(); ++it)
        fields.insert(it.key(), it.value());
    root.insert(kFieldsKey, fields);
    QJsonObject pictures;
    for (auto it = state.pictures.begin(); it != state.pictures.end(); ++it)
        pictures.insert(it.key(), pictureJson(*it));
    if (!pictures.isEmpty())
        root.insert(kPicturesKey, pictures);
    if (!lists.isEmpty())
        root.insert(kListsKey, lists);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

SaveOutcome writeComposition(const Composition& state, const QString& path, Durability durability) {
    const QByteArray bytes = compositionBytes(state);
    if (bytes.size() > kMaxCompositionBytes)
        return {false, QCoreApplication::translate("Files", "工程文件将超过 %1 MiB：图片太大")
                           .arg(kMaxCompositionBytes / (1024 * 1024))};
    return saveFileBytes(bytes, path, durability);
}

} // namespace pictavo
