/*
 * Records the faces, font files and settings that font matching rests on, so that a later process
 * can tell whether the record still holds. capture() walks Qt's font database and asks fontconfig,
 * serialize() and parse() turn the result into checksummed bytes and back, and
 * loadTrueFaceCatalog() returns a stored catalog once its environment, watched paths and face
 * files all match the present ones. Two process-wide atomics hold the run-time state: the active
 * catalog, and a flag raised when text may need a face outside it. The text checks let everything
 * pass until setActiveFaceCatalog() has been given a catalog.
 */
#include "face_catalog.h"

#include "emoji_runs.h"
#include "fonts.h"
#include "regular_file.h"
#include "version.h"

#include "file_output.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QtCore/private/qstringiterator_p.h>
#include <QtEndian>
#include <QtGui/private/qfontdatabase_p.h>
#include <QtGui/private/qfreetypefontdatabase_p.h>
#include <algorithm>
#include <atomic>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this array; it ends with a null pointer.
extern char** environ;

namespace pictavo {

namespace {

constexpr quint32 kMagic = 0x50464331; // "PFC1"
// parse() refuses any other number, so raise it whenever the streamed fields or their order
// change; old files are then rejected instead of misread.
constexpr quint32 kFormat = 2;
constexpr qsizetype kChecksumSize = 32; // SHA-256 of everything before it

/// Whether fontconfig or Qt's font matching reads the variable `name`: fontconfig's own
/// (FONTCONFIG_*, FC_*), the places it looks in, and the locale, which orders fallbacks.
bool readByFontMatching(QByteArrayView name) {
    static constexpr const char* kPrefixes[] = {"FONTCONFIG_", "FC_", "LC_"};
    static constexpr const char* kNames[] = {
        "HOME",          "LANG",          "LANGUAGE",      "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
        "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME"};
    for (const char* prefix : kPrefixes)
        if (name.startsWith(prefix))
            return true;
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [name](const char* known) { return name == known; });
}

/// The environment fontconfig and Qt's font matching read, and the programs' own versions.
QByteArray currentEnvironment() {
    // The whole "NAME=value" entry is kept, so a changed value shows up as well as a variable
    // added or removed.
    QList<QByteArray> variables;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArrayView entry(*variable);
        const qsizetype equals = entry.indexOf('=');
        // An entry with no "=" or with nothing before it has no name to test and is left out.
        if (equals > 0 && readByFontMatching(entry.first(equals)))
            variables << entry.toByteArray();
    }
    // The order of environ is arbitrary; sorting makes equal settings give equal bytes, which
    // stillTrue() compares directly.
    std::sort(variables.begin(), variables.end());
    QByteArray environment = QByteArray(qVersion()) + ' ' + VersionText().toUtf8() + '\n';
    for (const QByteArray& variable : variables)
        environment += variable + '\n';
    return environment;
}

// Measures a path as it is now. stat() follows symbolic links, so a link is measured by its
// target, and a path that can't be examined keeps the default fields.
WatchedPath watch(const QByteArray& path) {
    WatchedPath watched{path};
    struct stat info {};
    if (::stat(path.constData(), &info) == 0) {
        watched.exists = true;
        watched.size = info.st_size;
        // Seconds are widened before the multiplication, so 5 s and 7 ns become 5000000007 in
        // 64-bit arithmetic.
        watched.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return watched;
}

// Copies each string into `paths` before FcStrListDone() ends the list, so nothing in `paths`
// points into fontconfig's memory. A null list adds nothing.
void appendAll(FcStrList* list, QList<QByteArray>& paths) {
    if (!list)
        return;
    while (FcChar8* path = FcStrListNext(list))
        paths << QByteArray(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
}

/// Every configuration file and folder fontconfig read and every font folder it scanned, and the
/// places where a user's own fonts or configuration would appear.
QList<QByteArray> fontconfigPaths() {
    // Null in the three calls below means fontconfig's current configuration.
    QList<QByteArray> paths;
    appendAll(FcConfigGetConfigFiles(nullptr), paths);
    appendAll(FcConfigGetConfigDirs(nullptr), paths);
    appendAll(FcConfigGetFontDirs(nullptr), paths);
    const QByteArray home = qgetenv("HOME");
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset, as in the XDG base directory rules: with HOME=/home/u the
    // folder is /home/u/.config.
    if (config.isEmpty())
        config = home + "/.config";
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.isEmpty())
        data = home + "/.local/share";
    // These are listed whether or not they exist, so that creating one later can be noticed.
    paths << config + "/fontconfig" << config + "/fontconfig/fonts.conf"
          << config + "/fontconfig/conf.d" << data + "/fonts" << home + "/.fonts"
          << home + "/.fonts.conf"
          << "/etc/fonts/local.conf";
    return paths;
}

/// Every file of an installed family, with its size and modification time, in a stable order.
QByteArray listFiles(QStringList files) {
    // Fontconfig promises no order and lists a file once per face, as with collections; sorting
    // and removing repeats gives one line per file.
    files.sort();
    files.removeDuplicates();
    QByteArray listed;
    for (const QString& file : files) {
        const WatchedPath watched = watch(QFile::encodeName(file));
        // Times are cut to milliseconds here: 1500000000123456789 ns is written as 1500000000123.
        // The catalog's own checks of face files compare full nanoseconds.
        listed += watched.path + ' ' + QByteArray::number(watched.size) + ' ' +
                  QByteArray::number(watched.modifiedNs / 1000000) + '\n';
    }
    return listed;
}

// Asks fontconfig for the file of every font that matches the family name. The pattern, the object
// set and the font set belong to this function and are destroyed here.
QStringList fontconfigFamilyFiles(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    // The temporary UTF-8 bytes last until the call returns, and fontconfig keeps its own copy of
    // the string.
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QStringList files;
    // A null font set skips the loop and gives an empty list.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        // `file` points into the font set, so it is copied into a QString before the set is
        // destroyed below.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files << QFile::decodeName(reinterpret_cast<const char*>(file));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return files;
}

// Not owned: the catalog must outlive its time as the active one, since readers use the bare
// pointer.
std::atomic<const FaceCatalog*> active{nullptr};
std::atomic<bool> wentBeyond{false};

} // namespace

// Enums and ints are written as qint32 to fix their width in the file. The order must stay that of
// operator>> below.
QDataStream& operator<<(QDataStream& out, const CatalogFace& face) {
    return out << face.family << face.styleName << face.foundry << qint32(face.weight)
               << qint32(face.style) << qint32(face.stretch) << face.antialiased << face.scalable
               << face.fixedPitch << face.writingSystems << face.file << qint32(face.index)
               << face.fileSize << face.fileModifiedNs;
}

QDataStream& operator>>(QDataStream& in, CatalogFace& face) {
    // Read into fixed-width locals matching what operator<< wrote, then copied to the face's own
    // fields.
    qint32 weight = 0, style = 0, stretch = 0, index = 0;
    in >> face.family >> face.styleName >> face.foundry >> weight >> style >> stretch >>
        face.antialiased >> face.scalable >> face.fixedPitch >> face.writingSystems >> face.file >>
        index >> face.fileSize >> face.fileModifiedNs;
    face.weight = weight;
    face.style = style;
    face.stretch = stretch;
    face.index = index;
    return in;
}

QDataStream& operator<<(QDataStream& out, const WatchedPath& path) {
    return out << path.path << path.exists << path.size << path.modifiedNs;
}

QDataStream& operator>>(QDataStream& in, WatchedPath& path) {
    return in >> path.path >> path.exists >> path.size >> path.modifiedNs;
}

QStringList drawingFamilies() {
    return {QString::fromLatin1(kTextFamily), QString::fromLatin1(kLightTextFamily),
            QString::fromLatin1(kEmojiFamily)};
}

// Builds the catalog from the fonts as they are now. A family that Qt doesn't know is skipped, so
// the result may hold fewer families than were asked for, or no faces at all, which parse() would
// later refuse.
FaceCatalog FaceCatalog::capture(const QStringList& families) {
    FaceCatalog catalog;
    QFontDatabasePrivate* database = QFontDatabasePrivate::ensureFontDatabase();
    QList<QByteArray> paths = fontconfigPaths();
    for (const QString& name : families) {
        // Qt can register a family by name first and fill in its styles later; EnsurePopulated has
        // them filled in before the loops below read them.
        QtFontFamily* family = database->family(name, QFontDatabasePrivate::EnsurePopulated);
        if (!family)
            continue;
        // Bit n stands for the writing system whose enum value is n: Latin is 1, so a family
        // supporting just Latin gives the mask 2.
        quint64 writingSystems = 0;
        for (int system = 0; system < QFontDatabase::WritingSystemsCount; ++system)
            if (family->writingSystems[system] & QtFontFamily::Supported)
                writingSystems |= quint64(1) << system;
        for (const QString& alias : family->aliases)
            catalog.aliases.append({alias, family->name});
        for (int f = 0; f < family->count; ++f) {
            const QtFontFoundry* foundry = family->foundries[f];
            for (int s = 0; s < foundry->count; ++s) {
                const QtFontStyle* style = foundry->styles[s];
                for (int p = 0; p < style->count; ++p) {
                    const auto* file = static_cast<const FontFile*>(style->pixelSizes[p].handle);
                    // A size without a handle has no font file behind it to record.
                    if (!file)
                        continue;
                    // Size and time are stored with the face too, because holdsFace() checks them
                    // against the file it actually opens.
                    const WatchedPath faceFile = watch(QFile::encodeName(file->fileName));
                    catalog.faces.append(
                        {family->name, style->styleName, foundry->name, int(style->key.weight),
                         int(style->key.style), int(style->key.stretch), style->antialiased,
                         style->smoothScalable, family->fixedPitch, writingSystems, file->fileName,
                         file->indexValue, faceFile.size, faceFile.modifiedNs});
                    paths << QFile::encodeName(file->fileName);
                }
            }
        }
        // Fontconfig may know files of the family that gave no face above; they are listed and
        // watched as well, so a change to one of them also counts.
        const QStringList files = fontconfigFamilyFiles(family->name);
        catalog.familyFiles.append({family->name, listFiles(files)});
        for (const QString& file : files)
            paths << QFile::encodeName(file);
    }
    // The same path can come from fontconfig's lists, a face and the family listing; std::unique
    // drops only neighbours, hence the sort first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const QByteArray& path : paths)
        catalog.watched << watch(path);
    catalog.environment = currentEnvironment();
    return catalog;
}

QByteArray FaceCatalog::serialize() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding the same under a newer Qt; parse() must set the
    // same one.
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kFormat << faces << aliases << familyFiles << watched << environment;
    // Damage or a careless edit must not make another face be used without a word.
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<FaceCatalog> FaceCatalog::parse(const QByteArray& file) {
    // Anything shorter than the checksum would make the length passed to first() below negative.
    if (file.size() < kChecksumSize)
        return std::nullopt;
    const QByteArray bytes = file.first(file.size() - kChecksumSize);
    // The checksum is compared before anything is decoded, so a truncated or damaged file is
    // turned away here.
    if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != file.last(kChecksumSize))
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, format = 0;
    in >> magic >> format;
    if (magic != kMagic || format != kFormat)
        return std::nullopt;
    FaceCatalog catalog;
    in >> catalog.faces >> catalog.aliases >> catalog.familyFiles >> catalog.watched >>
        catalog.environment;
    // Bytes left over mean that the layout is not the one expected, and a catalog without faces
    // describes nothing to draw with.
    if (in.status() != QDataStream::Ok || !in.atEnd() || catalog.faces.isEmpty())
        return std::nullopt;
    return catalog;
}

// Compares the environment first, which needs no file access, then measures the watched paths
// again and stops at the first that differs.
bool FaceCatalog::stillTrue() const {
    if (environment != currentEnvironment())
        return false;
    return std::all_of(watched.begin(), watched.end(),
                       [](const WatchedPath& path) { return watch(path.path) == path; });
}

namespace {

/// Whether the file opens at once as a font file holding face `index` (a collection's member,
/// a variable font's instance above it), unchanged since it measured `size` and `modifiedNs`.
bool holdsFace(const QString& path, int index, qint64 size, qint64 modifiedNs) {
    // Size, time and header are all read through this one descriptor, so they describe the same
    // file even if the path is replaced meanwhile.
    RegularFile file(path);
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.fd(), &info) != 0 || info.st_size != size ||
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec != modifiedNs)
        return false;
    uchar head[12];
    // Reads at offset 0 without moving the file position; a file shorter than 12 bytes can't hold
    // the header and fails.
    if (::pread(file.fd(), head, sizeof head, 0) != qint64(sizeof head))
        return false;
    const quint32 tag = qFromBigEndian<quint32>(head);
    // The low 16 bits number the member and the higher ones the named instance: 0x00030001 is
    // instance 3 of member 1.
    const int member = index & 0xffff;
    // A collection of 4 accepts members 0 to 3. The count is capped at 65536, above any 16-bit
    // member, so the conversion to int can't overflow.
    if (tag == 0x74746366) // "ttcf": a collection, its member count after the version
        return member < int(qMin<quint32>(qFromBigEndian<quint32>(head + 8), 0x10000));
    const bool sfnt =
        tag == 0x00010000 || tag == 0x4f54544f /* OTTO */ || tag == 0x74727565 /* true */;
    // A file that is not a collection holds a single font, so only member 0 exists, whatever the
    // instance bits say.
    return sfnt && member == 0;
}

} // namespace

bool FaceCatalog::facesAsCaptured() const {
    return std::all_of(faces.begin(), faces.end(), [](const CatalogFace& face) {
        return holdsFace(face.file, face.index, face.fileSize, face.fileModifiedNs);
    });
}

// Family names are matched without regard to case. An empty listing means a known family without
// files, while nullopt means that the catalog doesn't have the family.
std::optional<QByteArray> FaceCatalog::filesOf(const QString& family) const {
    for (const auto& [name, files] : familyFiles)
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return files;
    return std::nullopt;
}

QString faceCatalogPath(const QString& cacheDirectory) {
    return cacheDirectory + QStringLiteral("/faces.catalog");
}

std::optional<FaceCatalog> loadTrueFaceCatalog(const QString& path) {
    // A catalog is a few kilobytes; anything far larger is not one. A FIFO put in its place
    // must not hang the render.
    RegularFile file(path);
    const QByteArray bytes = file.readAll(1024 * 1024);
    if (bytes.isEmpty())
        return std::nullopt;
    std::optional<FaceCatalog> catalog = FaceCatalog::parse(bytes);
    // Checks run from parsing to opening each face file, and the first failure ends them. Every
    // failure looks the same to the caller: no catalog.
    if (!catalog || !catalog->stillTrue() || !catalog->facesAsCaptured())
        return std::nullopt;
    return catalog;
}

bool storeFaceCatalog(const FaceCatalog& catalog, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A link in its place is replaced, never written through.
    const QByteArray bytes = catalog.serialize();
    // writeWholeFile() reports success as 0, which becomes true here.
    return fileio::writeWholeFile(QFile::encodeName(path).toStdString(), bytes.constData(),
                                  std::size_t(bytes.size()), fileio::Durability::Unsynced,
                                  fileio::Access::OwnerOnly) == 0;
}

const FaceCatalog* activeFaceCatalog() {
    return active.load();
}

// Passing null turns the catalog off again; the beyond-catalog flag is left as it is.
void setActiveFaceCatalog(const FaceCatalog* catalog) {
    active.store(catalog);
}

// Answers from the active catalog when it has the family, sparing the fontconfig query; otherwise
// the files are listed and measured now, in the same format.
QByteArray familyFileListing(const QString& family) {
    if (const FaceCatalog* catalog = activeFaceCatalog())
        if (std::optional<QByteArray> files = catalog->filesOf(family))
            return *files;
    return listFiles(fontconfigFamilyFiles(family));
}

// Tests for a catalog before building the raw font, which would be wasted work without one.
bool drawnByCatalogFaces(const QString& text, const QFont& font) {
    if (!activeFaceCatalog())
        return true;
    return drawnByCatalogFaces(text, QRawFont::fromFont(font));
}

bool drawnByCatalogFaces(const QString& text, const QRawFont& face) {
    if (!activeFaceCatalog())
        return true;
    // Walks whole characters, joining surrogate pairs, so that script and coverage are asked about
    // real code points.
    QStringIterator it(text);
    while (it.hasNext()) {
        const char32_t c = it.next();
        // Qt picks the family by script only outside these; inside them, a character the face
        // lacks would come from a fallback face that the catalog does not have.
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Han:
            break;
        // Other scripts fail even if the face has the character: Cyrillic or Hiragana text returns
        // false here without asking the face.
        default:
            return false;
        }
        // Line ends never ask for a fallback face.
        const bool lineEnd =
            c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (!lineEnd && !face.supportsCharacter(c))
            return false;
    }
    return true;
}

// Emoji are split off first because the text's own face usually lacks them; testing the uncut text
// would count them as missing characters.
void noteIfBeyondCatalog(const QString& text, const QFont& font) {
    if (!activeFaceCatalog() || textWentBeyondCatalog())
        return;
    const QRawFont face = QRawFont::fromFont(font);
    noteIfBeyondCatalog(splitEmojiRuns(text, font), face);
}

// For callers that already have the runs. Emoji runs are passed over, and the first plain run that
// fails settles the matter for the whole process.
void noteIfBeyondCatalog(const QList<TextRun>& runs, const QRawFont& face) {
    if (!activeFaceCatalog() || textWentBeyondCatalog())
        return;
    for (const TextRun& run : runs)
        if (!run.emoji && !drawnByCatalogFaces(run.text, face)) {
            noteTextBeyondCatalog();
            return;
        }
}

void noteTextBeyondCatalog() {
    wentBeyond.store(true);
}

// Once raised, the flag isn't lowered by anything here, so it answers for all text noted so far,
// not just the latest.
bool textWentBeyondCatalog() {
    return wentBeyond.load();
}

} // namespace pictavo
