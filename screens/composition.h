#pragma once

#include "picture_loader.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>

namespace pictavo {

/// A picture given to a field. Usually the file it came from with that file's bytes as they were
/// read, so that it draws the same after the file has moved, changed or gone. Or the built-in
/// default avatar, which an avatar box holds after an unreadable pick; or a picture that only the
/// window holds (an avatar box that records no file). A path without bytes names a file that is
/// read when the picture is drawn.
class PictureSource {
public:
    PictureSource() = default;
    PictureSource(QString file, QByteArray content = {}, bool isDefaultAvatar = false)
        : path(std::move(file)), bytes(std::move(content)), defaultAvatar(isDefaultAvatar) {}

    QString path;     ///< where the picture was picked
    QByteArray bytes; ///< the file's content; empty when the file was not read
    bool defaultAvatar = false;
    QImage image; ///< a picture of the window's own, drawn as it is

    /// The bytes decoded, once while they stay shared with the decoded ones: copies of a source
    /// share what one of them decoded.
    LoadedPicture decoded() const;
    /// What the bytes decode to, known already (read and decoded together).
    void setDecoded(const LoadedPicture& loaded) const;

    /// Equal pictures; what was decoded does not count.
    bool operator==(const PictureSource& other) const {
        return path == other.path && bytes == other.bytes && defaultAvatar == other.defaultAvatar &&
               image == other.image;
    }

private:
    struct Decoded {
        std::mutex mutex;
        QByteArray from; ///< shares its data with the bytes it was decoded from
        LoadedPicture loaded;
    };
    std::shared_ptr<Decoded> decoded_ = std::make_shared<Decoded>();
};

/// The picture that `source` gives a field: its own picture, its bytes decoded, or the default
/// avatar; null for bytes that do not decode and for a source without bytes.
QImage sourcePicture(const PictureSource& source);

/// One document of a screen: the text of every field given (yes/no fields as "true"/"false"), and
/// the pictures given to picture fields. The window's tabs, their undo steps and the last session,
/// composition files and every command-line route build one; the composers draw one.
class Composition {
public:
    Composition() = default;
    explicit Composition(QString screen) : screenId(std::move(screen)) {}
    /// Fields alone, for the composers' tests and the window's pages.
    Composition(QMap<QString, QString> texts) : fields(std::move(texts)) {}

    QString screenId;
    /// Texts of the text, number and yes/no fields, by field name.
    QMap<QString, QString> fields;
    /// Picture fields that hold a picture, by field name.
    QMap<QString, PictureSource> pictures;

    /// The text of a field; empty when it was not given.
    QString text(const QString& name) const { return fields.value(name); }
    /// Whether the field was given, as a text or a picture.
    bool has(const QString& name) const { return fields.contains(name) || pictures.contains(name); }
    void set(const QString& name, const QString& value) { fields.insert(name, value); }

    /// The picture given to a field, if any.
    const PictureSource* picture(const QString& name) const {
        const auto it = pictures.constFind(name);
        return it == pictures.constEnd() ? nullptr : &*it;
    }
    void setPicture(const QString& name, PictureSource source) {
        pictures.insert(name, std::move(source));
    }
    /// A picture that only the window holds.
    void setPicture(const QString& name, const QImage& image) {
        PictureSource source;
        source.image = image;
        pictures.insert(name, std::move(source));
    }
    void removePicture(const QString& name) { pictures.remove(name); }

    bool operator==(const Composition&) const = default;
};

} // namespace pictavo
