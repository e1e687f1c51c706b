#pragma once

#include "provenance.h"

#include <QImage>
#include <QString>
#include <memory>

namespace pictavo {

/// The file format that a picture is written in, chosen by the name's extension.
enum class PictureFormat { Png, Jpeg, Bmp };
PictureFormat pictureFormatForName(const QString& fileName);

/// JPEG quality of saved pictures.
inline constexpr int kJpegQuality = 96;

struct SaveOutcome {
    bool ok = false;
    QString error; ///< why it failed, for the user
};

/// Whether a save waits until the file is on the disk before it replaces the target.
enum class Durability { Synced, Unsynced };

/// Writes `picture` to `fileName` in the format its extension names (.png PNG, .jpg/.jpeg JPEG,
/// anything else BMP), through the file-output layer (file_output.h): written beside the target
/// and renamed over it, so a failed save leaves no broken file and keeps an existing one, with its
/// permission bits. A symbolic link is replaced, not followed; a device or pipe is written into.
/// PNG and JPEG carry a "Software" field and an XMP packet: digitally created, by this tool,
/// showing `origin`'s screen.
/// The window saves synced; the command line, like other command-line tools, leaves flushing to
/// the system.
/// `unchangedFrom`, the picture's template, lets the PNG writer reuse work across pictures.
SaveOutcome savePicture(const QImage& picture, const QString& fileName,
                        Durability durability = Durability::Synced,
                        const QImage* unchangedFrom = nullptr, const PictureOrigin& origin = {});

/// Writes bytes made by encodePicture the way savePicture writes them, so that pictures can be
/// encoded on several threads and written in order.
SaveOutcome saveEncodedPicture(const QByteArray& bytes, const QString& fileName,
                               Durability durability = Durability::Synced);

namespace fileio {
class FileOutput;
}

/// saveEncodedPicture in two steps, for a writer that makes its files on several threads yet
/// puts them in place in order: stage() writes the bytes to a temporary beside the file, and
/// commit() renames it over the file. A device or a pipe is written into only by commit(), so
/// those writes keep their order too. At most a few dozen saves are staged at once, so that a
/// signal can still remove every temporary; beyond that the bytes wait for commit().
class StagedSave {
public:
    StagedSave();
    StagedSave(StagedSave&&) noexcept;
    StagedSave& operator=(StagedSave&&) noexcept;
    ~StagedSave(); ///< a save not committed leaves no temporary

    /// Starts the save; false when it failed already (commit() then says why).
    bool stage(const QByteArray& bytes, const QString& fileName, Durability durability);
    /// Ends the save: the file in place, or why it is not.
    SaveOutcome commit();
    /// The bytes that wait in memory for commit().
    qint64 heldBytes() const { return bytes_.size(); }

    /// How many saves are staged now, in the whole process.
    static int stagedCount();
    static constexpr int kMaxStaged = 32;

private:
    void release();

    std::unique_ptr<fileio::FileOutput> output_;
    QByteArray bytes_; ///< bytes left for commit() to write
    QString fileName_;
    Durability durability_ = Durability::Unsynced;
    SaveOutcome failed_{true, {}};
};

/// Writes `bytes` as the whole content of `fileName` the way savePicture writes a picture.
SaveOutcome saveFileBytes(const QByteArray& bytes, const QString& fileName,
                          Durability durability = Durability::Synced);

/// The encoded bytes of `picture` in `format`, as savePicture writes them.
QByteArray encodePicture(const QImage& picture, PictureFormat format,
                         const QImage* unchangedFrom = nullptr, const PictureOrigin& origin = {});

} // namespace pictavo
