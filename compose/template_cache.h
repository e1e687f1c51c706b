#pragma once

#include "png_encoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace pictavo {

/// A rendered template as kept on disk: its 450 x 800 RGB32 picture and the PNG writer's
/// compressed rows of it.
struct CachedTemplate {
    QImage picture;
    PngTemplateRows rows;
};

/// Why a cache folder is not used: whatever it holds could have been put there by someone else.
struct CacheDistrust {
    enum class Reason { None, Unreadable, NotFolder, OtherOwner, OthersMayWrite, NotRegular };
    Reason reason = Reason::None;
    QString path; ///< the folder or the entry concerned
    explicit operator bool() const { return reason != Reason::None; }
    /// For the user, in their language.
    QString text() const;
};

/// Rendered templates kept between runs in a folder of the user's cache, so that a one-off
/// command-line render neither parses nor draws the artwork, nor compresses the template's
/// rows again.
///
/// An entry is found by a key that the caller makes from everything the pixels depend on (see
/// templateCacheKey). Files are replaced atomically and checked on reading; a missing, foreign
/// or damaged file is a miss, and a folder that can't be written only means no caching.
class TemplateCache {
public:
    /// `directory` empty: caching off.
    explicit TemplateCache(QString directory) : directory_(std::move(directory)) {}

    /// PICTAVO_CACHE_DIR if set (empty turns caching off), else $XDG_CACHE_HOME/pictavo, else
    /// ~/.cache/pictavo.
    static QString defaultDirectory();

    /// Whether `directory` may be used as a cache: a folder of this user that no one else may
    /// write to, holding only files and folders of the same kind. Makes the folder, its
    /// owner's alone, when there is none; removes this user's own files in it that others may
    /// write to (a loose umask of earlier runs), since what they hold can't be trusted.
    static CacheDistrust distrust(const QString& directory);

    bool enabled() const { return !directory_.isEmpty(); }
    std::optional<CachedTemplate> load(const QString& name, const QByteArray& key) const;
    /// Best effort: returns false when the entry could not be written. Older entries of the same
    /// template are removed.
    bool store(const QString& name, const QByteArray& key, const CachedTemplate& entry) const;

    /// The file that holds `name`'s entry for `key`.
    QString filePath(const QString& name, const QByteArray& key) const;

private:
    QString directory_;
};

/// The key of a template rendered from `artworkSource` (after the face substitution) with the
/// installed face `family` at `scale`: a hash over the sources, the scale, the face's font files
/// (by their header tables), and the versions of the libraries that draw and compress it.
QByteArray templateCacheKey(const QString& name, const QByteArray& artworkSource,
                            const QString& family, int scale = 1);

/// The name a template's entry is filed under at `scale`: each scale has its own entry, so that
/// storing one scale does not remove another's.
QString templateCacheEntryName(const QString& name, int scale);

} // namespace pictavo
