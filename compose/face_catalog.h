#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>
#include <optional>

namespace pictavo {

struct TextRun;

/// One face as Qt's font database registered it from fontconfig's answer.
struct CatalogFace {
    QString family;
    QString styleName;
    QString foundry;
    int weight = QFont::Normal;
    int style = QFont::StyleNormal;
    int stretch = QFont::Unstretched;
    bool antialiased = true;
    bool scalable = true;
    bool fixedPitch = false;
    quint64 writingSystems = 0; // bit n: QFontDatabase::WritingSystem n is supported
    QString file;
    int index = 0;
    // The file as it was when captured: a face is used only from that very file.
    qint64 fileSize = 0;
    qint64 fileModifiedNs = 0;
    bool operator==(const CatalogFace&) const = default;
};

/// A file or folder whose change could change what fontconfig answers.
struct WatchedPath {
    QByteArray path;
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const WatchedPath&) const = default;
};

/// The faces of the families the canvas draws with, kept beside the template cache.
///
/// Starting fontconfig (reading its configuration and every font folder's cache) and filling
/// Qt's database with every installed face costs a single render more than all of its drawing.
/// A render that finds a catalog still true registers exactly these faces instead, with what Qt
/// registered for them, so it shapes and draws the same pixels. The catalog is true while every
/// configuration file, font folder and face file it watched is unchanged and the environment
/// that fontconfig reads is the same.
struct FaceCatalog {
    QList<CatalogFace> faces;
    QList<QPair<QString, QString>> aliases; // alias, family
    QList<QPair<QString, QByteArray>>
        familyFiles; // family, its files as the template key lists them
    QList<WatchedPath> watched;
    QByteArray environment;

    /// From the running font database and fontconfig: call it where Qt uses fontconfig.
    static FaceCatalog capture(const QStringList& families);
    QByteArray serialize() const;
    static std::optional<FaceCatalog> parse(const QByteArray& bytes);
    /// Whether nothing it watched has changed since it was captured.
    bool stillTrue() const;
    /// Whether every face is in the file it was captured from, unchanged, and that file opens
    /// at once as a font file that holds the face.
    bool facesAsCaptured() const;
    /// The family's file listing as captured, or null when the family is not in the catalog.
    std::optional<QByteArray> filesOf(const QString& family) const;
    bool operator==(const FaceCatalog&) const = default;
};

/// The families every picture is drawn in.
QStringList drawingFamilies();

/// Every file of an installed family with its size and modification time, one per line in a
/// stable order: from the active catalog, else from fontconfig.
QByteArray familyFileListing(const QString& family);

/// The catalog's file in a template cache folder.
QString faceCatalogPath(const QString& cacheDirectory);

/// The catalog read from `path`, if it is there, a regular file, well formed (its checksum
/// too), still true and its faces as captured.
std::optional<FaceCatalog> loadTrueFaceCatalog(const QString& path);

/// Writes the catalog atomically; best effort.
bool storeFaceCatalog(const FaceCatalog& catalog, const QString& path);

/// The catalog this process registered its faces from, or null when Qt asked fontconfig.
const FaceCatalog* activeFaceCatalog();
void setActiveFaceCatalog(const FaceCatalog* catalog);

/// Whether `text` drawn in `font` is drawn by the catalog's faces alone exactly as with every
/// installed face: each character is in the face and of a script that needs no other family.
/// Always true when Qt asked fontconfig.
bool drawnByCatalogFaces(const QString& text, const QFont& font);
/// The same, with the font's face already looked up (QRawFont::fromFont).
bool drawnByCatalogFaces(const QString& text, const QRawFont& face);

/// Notes it when a text, its emoji aside, is not drawn by the catalog's faces alone.
void noteIfBeyondCatalog(const QString& text, const QFont& font);
/// The same for a text already cut into runs, with its font's face already looked up.
void noteIfBeyondCatalog(const QList<TextRun>& runs, const QRawFont& face);

/// Remembers that a text needed a face outside the catalog: the picture must be drawn again
/// with every installed face.
void noteTextBeyondCatalog();
bool textWentBeyondCatalog();

} // namespace pictavo
