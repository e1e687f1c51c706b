// A single render registers the faces kept in the cache's face catalog instead of asking
// fontconfig. It must draw the very bytes a render that asks fontconfig draws, retire the
// catalog when anything it watched changes, and hand texts that need other faces to a render
// that has them all.

#include "face_catalog.h"
#include "plugin_folders.h"
#include "process_run.h"
#include "test_pictures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using pictavo::FaceCatalog;
using pictavo::test::solidPicture;

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class FaceCatalogRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        cache_ = dir_.filePath(QStringLiteral("cache"));
        data_ = dir_.filePath(QStringLiteral("data"));
        avatar_ = pictavo::test::writePicture(dir_, QStringLiteral("avatar.png"),
                                              solidPicture(Qt::darkCyan, 64, 64));
    }

    /// pictavo-cli render with `arguments`; `everyFace` makes it ask fontconfig.
    pictavo::test::ProcessRun render(const QStringList& arguments, bool everyFace) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PICTAVO_CACHE_DIR"), cache_);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_);
        for (auto it = extraEnvironment_.begin(); it != extraEnvironment_.end(); ++it)
            environment.insert(it.key(), it.value());
        if (everyFace)
            environment.insert(QStringLiteral("PICTAVO_FONTS"), QStringLiteral("system"));
        else
            environment.remove(QStringLiteral("PICTAVO_FONTS"));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(PICTAVO_CLI),
                      QStringList{QStringLiteral("render")} + arguments);
        return pictavo::test::finishRun(process);
    }

    QByteArray bytes(const QString& name) const {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString catalogPath() const { return pictavo::faceCatalogPath(cache_); }

    std::optional<FaceCatalog> storedCatalog() const {
        QFile file(catalogPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return FaceCatalog::parse(file.readAll());
    }

    /// Removes the drawn templates, so that the next render draws its own.
    void forgetTemplates() const {
        QDir cache(cache_);
        for (const QString& entry : cache.entryList({QStringLiteral("*.template")}, QDir::Files))
            ASSERT_TRUE(cache.remove(entry));
    }

    /// Renders with every face, then from the catalog, each drawing its own template; both must
    /// succeed. Returns the two outputs.
    std::pair<QByteArray, QByteArray> renderBothWays(const QStringList& arguments,
                                                     const QString& suffix = ".png") {
        forgetTemplates();
        const auto everyFace = render(arguments + QStringList{"-o", "every" + suffix}, true);
        forgetTemplates();
        EXPECT_EQ(everyFace.exitCode, 0) << everyFace.errors.toStdString();
        const auto catalog = render(arguments + QStringList{"-o", "catalog" + suffix}, false);
        EXPECT_EQ(catalog.exitCode, 0) << catalog.errors.toStdString();
        return {bytes("every" + suffix), bytes("catalog" + suffix)};
    }

    QTemporaryDir dir_;
    QString cache_;
    QString data_;
    QString avatar_;
    QHash<QString, QString> extraEnvironment_; // for every render
};

// Every screen, with emoji, Latin and Chinese text, both weights, the Light family and a
// scaled picture, in PNG and JPEG; each render draws its template too.
TEST_F(FaceCatalogRender, EveryScreenDrawsTheSameBytesFromTheCatalog) {
    ASSERT_EQ(render({"wallet", "-o", "first.png"}, false).exitCode, 0);
    ASSERT_TRUE(storedCatalog()) << "a render that asked fontconfig keeps the catalog";
    const QStringList cases[] = {
        {"wallet", "--set", "amount=12345.67", "--scale", "2"},
        {"moments-feed", "--set", "avatar=" + avatar_, "--set", "name=L 李雷 😀", "--set",
         "text=第一行 with emoji 🎉\n第二行 English text, 👍🏽 and 1️⃣", "--set",
         "attachment=" + avatar_, "--set", "attachment_width=3000", "--set",
         "attachment_height=3000"},
        {"moments-detail", "--set", "avatar=" + avatar_, "--set", "text=今天天气不错 ☀️",
         "--set", "liker0=" + avatar_, "--set", "comment0_avatar=" + avatar_, "--set",
         "comment0_text=好 👍"},
        {"chat-transfer", "--set", "self_avatar=" + avatar_, "--set", "partner_avatar=" + avatar_,
         "--set", "partner=老婆 Ann"},
        {"redpacket-card", "--set", "avatar=" + avatar_, "--set", "nickname=Vernon 🧧"},
        {"redpacket-detail", "--set", "nickname=老婆", "--set", "amount=88.88"},
        {"pay-transfer", "--set", "avatar=" + avatar_, "--set", "partner=Perry"},
    };
    for (const QStringList& arguments : cases) {
        for (const char* suffix : {".png", ".jpg"}) {
            const auto [everyFace, catalog] = renderBothWays(arguments, suffix);
            EXPECT_FALSE(everyFace.isEmpty()) << arguments.join(' ').toStdString();
            EXPECT_TRUE(everyFace == catalog) << arguments.join(' ').toStdString() << suffix;
        }
    }
}

// A catalog that lies about a face (and is otherwise true) changes the picture: renders do use
// it. A change in any place fontconfig reads retires it, and the next render keeps a new one.
TEST_F(FaceCatalogRender, RendersUseATrueCatalogAndRetireOneWhoseFontsChanged) {
    ASSERT_EQ(render({"wallet", "-o", "first.png"}, false).exitCode, 0);
    const std::optional<FaceCatalog> kept = storedCatalog();
    ASSERT_TRUE(kept);

    // The Regular face of the text family is said to live in the Bold face's file, as that
    // file is: a lie that no check of the file can see.
    FaceCatalog lying = *kept;
    QString regular;
    std::optional<pictavo::CatalogFace> bold;
    for (const pictavo::CatalogFace& face : lying.faces)
        if (face.family == QLatin1String("Noto Sans CJK SC")) {
            if (face.weight >= QFont::Bold)
                bold = face;
            else
                regular = face.file;
        }
    ASSERT_FALSE(regular.isEmpty());
    ASSERT_TRUE(bold);
    ASSERT_NE(regular, bold->file);
    for (pictavo::CatalogFace& face : lying.faces)
        if (face.family == QLatin1String("Noto Sans CJK SC") && face.file == regular) {
            face.file = bold->file;
            face.index = bold->index;
            face.fileSize = bold->fileSize;
            face.fileModifiedNs = bold->fileModifiedNs;
        }
    ASSERT_TRUE(pictavo::storeFaceCatalog(lying, catalogPath()));

    const QStringList wallet{"wallet", "--set", "amount=1000"};
    {
        const auto [everyFace, catalog] = renderBothWays(wallet);
        EXPECT_FALSE(everyFace == catalog) << "the lying catalog was not used";
    }
    // A user's font folder appears.
    ASSERT_TRUE(QDir().mkpath(data_ + QStringLiteral("/fonts")));
    {
        const auto [everyFace, catalog] = renderBothWays(wallet);
        EXPECT_TRUE(everyFace == catalog);
    }
    const std::optional<FaceCatalog> renewed = storedCatalog();
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->faces, kept->faces);
    // The renewed catalog is true: the next render takes it and leaves the file alone.
    const ino_t renewedFile = inodeOf(catalogPath());
    ASSERT_EQ(render(wallet + QStringList{"-o", "again.png"}, false).exitCode, 0);
    EXPECT_EQ(inodeOf(catalogPath()), renewedFile);
}

// A catalog whose faces are not where and what they were when it was captured, or whose bytes
// were changed, is not used: the render asks fontconfig, draws what it draws, and keeps a new
// catalog. None of them crashes or waits.
TEST_F(FaceCatalogRender, CatalogsWhoseFacesAreNotAsCapturedAreRetaken) {
    const QStringList wallet{"wallet", "--set", "amount=1000", "-o", "out.png"};
    ASSERT_EQ(render(wallet, true).exitCode, 0);
    const QByteArray everyFace = bytes("out.png");
    ASSERT_EQ(render(wallet, false).exitCode, 0);
    const std::optional<FaceCatalog> kept = storedCatalog();
    ASSERT_TRUE(kept);
    const auto regularText = [](const pictavo::CatalogFace& face) {
        return face.family == QLatin1String("Noto Sans CJK SC") && face.weight < QFont::Bold;
    };
    QString boldFile;
    for (const pictavo::CatalogFace& face : kept->faces)
        if (face.family == QLatin1String("Noto Sans CJK SC") && face.weight >= QFont::Bold)
            boldFile = face.file;
    ASSERT_FALSE(boldFile.isEmpty());
    const QString notAFont = pictavo::test::writeBytes(dir_, "notes.ttf", "not a font at all");
    const QString fifo = dir_.filePath(QStringLiteral("pipe.ttf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto inFile = [&](const QString& file, bool measured) {
        return [=](pictavo::CatalogFace& face) {
            face.file = file;
            struct stat st {};
            // Measured as the file is now: only what it holds can tell.
            if (measured && ::stat(QFile::encodeName(file).constData(), &st) == 0) {
                face.fileSize = st.st_size;
                face.fileModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            }
        };
    };
    struct Case {
        const char* label;
        std::function<void(pictavo::CatalogFace&)> change;
        bool keepChecksum = true;
    };
    const Case cases[] = {
        {"a face in a file that is gone", inFile(dir_.filePath("gone.ttf"), false)},
        {"a face in a file that holds no font", inFile(notAFont, true)},
        {"a face in a FIFO", inFile(fifo, true)},
        {"a face in another font's file", inFile(boldFile, false)},
        {"a face renamed, the checksum not",
         [](pictavo::CatalogFace& face) { face.styleName = QStringLiteral("Thin"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FaceCatalog changed = *kept;
        for (pictavo::CatalogFace& face : changed.faces)
            if (regularText(face))
                c.change(face);
        QByteArray stored = changed.serialize();
        if (!c.keepChecksum)
            stored = stored.first(stored.size() - 32) + kept->serialize().last(32);
        pictavo::test::writeBytes(dir_, "cache/faces.catalog", stored);
        QFile::remove(dir_.filePath("out.png"));
        const auto run = render(wallet, false);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(bytes("out.png") == everyFace);
        EXPECT_EQ(storedCatalog(), kept) << "the catalog was not taken again";
    }
}

// Whatever fontconfig or Qt's font matching reads from the environment is part of the catalog:
// a render where any of it differs takes the catalog again.
TEST_F(FaceCatalogRender, AChangedFontEnvironmentRetakesTheCatalog) {
    const QStringList wallet{"wallet", "-o", "out.png"};
    ASSERT_EQ(render(wallet, false).exitCode, 0);
    ASSERT_TRUE(storedCatalog());
    const std::pair<const char*, QString> changes[] = {
        {"FC_LANG", QStringLiteral("zh-cn")},
        {"FONTCONFIG_PATH", QStringLiteral("/etc/fonts")},
        {"XDG_CONFIG_DIRS", dir_.filePath(QStringLiteral("xdg"))},
        {"XDG_DATA_HOME", dir_.filePath(QStringLiteral("share"))},
        {"HOME", dir_.filePath(QStringLiteral("home"))},
        {"LANG", QStringLiteral("zh_CN.UTF-8")},
        {"LC_MESSAGES", QStringLiteral("C.UTF-8")},
    };
    for (const auto& [name, value] : changes) {
        SCOPED_TRACE(name);
        const QByteArray line = QByteArray(name) + '=' + QFile::encodeName(value) + '\n';
        const std::optional<FaceCatalog> before = storedCatalog();
        ASSERT_TRUE(before);
        ASSERT_FALSE(before->environment.contains(line));
        extraEnvironment_.insert(QString::fromLatin1(name), value);
        ASSERT_EQ(render(wallet, false).exitCode, 0);
        const std::optional<FaceCatalog> after = storedCatalog();
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->environment.contains(line)) << after->environment.toStdString();
        extraEnvironment_.remove(QString::fromLatin1(name));
    }
}

// A face file of a drawing family that appears or changes gives the templates new keys and
// retires the catalog: the next render draws its template again with the faces as they are.
TEST_F(FaceCatalogRender, AFamilysChangedFilesRedrawTheTemplatesAndRetakeTheCatalog) {
    const QStringList wallet{"wallet", "--set", "amount=66.00", "-o", "out.png"};
    const auto templates = [&] {
        return QDir(cache_).entryList({QStringLiteral("wallet-*.template")}, QDir::Files);
    };
    ASSERT_EQ(render(wallet, false).exitCode, 0);
    std::optional<FaceCatalog> catalog = storedCatalog();
    ASSERT_TRUE(catalog);
    QStringList drawn = templates();
    ASSERT_EQ(drawn.size(), 1);
    const QString copy = data_ + QStringLiteral("/fonts/copy.ttc");
    const auto changes = std::vector<std::pair<const char*, std::function<void()>>>{
        {"a copy of a face file appears in the user's fonts",
         [&] {
             ASSERT_TRUE(QDir().mkpath(data_ + QStringLiteral("/fonts")));
             ASSERT_TRUE(QFile::copy(catalog->faces[0].file, copy));
         }},
        {"that file changes",
         [&] {
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                          QFileDevice::FileModificationTime));
         }},
    };
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        change();
        ASSERT_EQ(render(wallet, false).exitCode, 0);
        const QByteArray fromCatalogRun = bytes("out.png");
        const std::optional<FaceCatalog> retaken = storedCatalog();
        ASSERT_TRUE(retaken);
        EXPECT_NE(retaken->familyFiles, catalog->familyFiles);
        EXPECT_TRUE(retaken->filesOf(catalog->faces[0].family)
                        .value_or(QByteArray())
                        .contains(QFile::encodeName(copy)));
        EXPECT_EQ(templates().size(), 1);
        EXPECT_NE(templates(), drawn) << "the template was not drawn again";
        ASSERT_EQ(render(wallet, true).exitCode, 0);
        EXPECT_TRUE(bytes("out.png") == fromCatalogRun);
        catalog = retaken;
        drawn = templates();
    }
}

// Georgian and Arabic are not in the catalog's faces: the render is handed to one that asks
// fontconfig, which writes the picture, prints each message once and exits as it would.
TEST_F(FaceCatalogRender, TextsBeyondTheCatalogAreDrawnWithEveryFace) {
    ASSERT_EQ(render({"wallet", "-o", "first.png"}, false).exitCode, 0);
    ASSERT_TRUE(storedCatalog());
    const QStringList post{"moments-detail", "--set", "avatar=" + avatar_, "--set",
                           "text=ქართული და مرحبا بالعالم"};
    const auto [everyFace, catalog] = renderBothWays(post);
    EXPECT_FALSE(everyFace.isEmpty());
    EXPECT_TRUE(everyFace == catalog);

    const auto failed = render(post + QStringList{"--set", "battery=200", "-o", "bad.png"}, false);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.errors.split(u'\n', Qt::SkipEmptyParts).size(), 1)
        << failed.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("bad.png"))));
}

// A damaged catalog file is never taken for one.
TEST(FaceCatalogFile, RoundTripsAndRefusesDamagedBytes) {
    FaceCatalog catalog;
    catalog.faces.append({QStringLiteral("Family"), QStringLiteral("Bold"), QStringLiteral("F"),
                          QFont::Bold, QFont::StyleNormal, QFont::Unstretched, true, true, false,
                          0b1010, QStringLiteral("/fonts/f.ttc"), 2});
    catalog.aliases.append({QStringLiteral("Alias"), QStringLiteral("Family")});
    catalog.familyFiles.append({QStringLiteral("Family"), "/fonts/f.ttc 10 20\n"});
    catalog.watched.append({"/fonts", true, 4096, 123456789});
    catalog.environment = "HOME=/home/u\n";
    const QByteArray bytes = catalog.serialize();
    ASSERT_EQ(FaceCatalog::parse(bytes), catalog);

    for (qsizetype cut :
         {qsizetype(0), qsizetype(4), qsizetype(9), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(FaceCatalog::parse(bytes.left(cut))) << cut;
    QByteArray longer = bytes + "x";
    EXPECT_FALSE(FaceCatalog::parse(longer));
    QByteArray otherFormat = bytes;
    otherFormat[7] = char(otherFormat[7] + 1);
    EXPECT_FALSE(FaceCatalog::parse(otherFormat));
    EXPECT_FALSE(FaceCatalog::parse(QByteArray(200, '\xff')));
}

} // namespace

// Qt loads code from the plug-in folder a render points it at: only a folder this user alone
// can write, holding nothing but the link to Qt's own image formats, is used; anything else is
// left as it is and the render keeps Qt's folders.
TEST(ImageFormatsOnlyFolder, IsUsedOnlyWhenNoOneElseCouldHavePutCodeThere) {
    const QString qtFormats =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats");
    struct Case {
        const char* what;
        std::function<void(const QString& cache)> prepare;
        bool used;
    };
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_TRUE(QFile::link(target, at));
    };
    const Case cases[] = {
        {"a fresh cache", [](const QString&) {}, true},
        {"the folder made earlier",
         [&](const QString& cache) {
             ASSERT_TRUE(QDir().mkpath(cache + "/qt-plugins"));
             link(qtFormats, cache + "/qt-plugins/imageformats");
         },
         true},
        {"a cache others may write to",
         [](const QString& cache) {
             ASSERT_TRUE(QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::WriteGroup |
                                                          QFile::ReadGroup | QFile::ExeGroup));
         },
         false},
        {"a plug-in folder others may write to",
         [](const QString& cache) {
             ASSERT_TRUE(QDir().mkpath(cache + "/qt-plugins"));
             ASSERT_TRUE(QFile::setPermissions(cache + "/qt-plugins",
                                               QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::WriteOther));
         },
         false},
        {"a planted platform folder",
         [](const QString& cache) { ASSERT_TRUE(QDir().mkpath(cache + "/qt-plugins/platforms")); },
         false},
        {"a link to another folder",
         [&](const QString& cache) {
             ASSERT_TRUE(QDir().mkpath(cache + "/qt-plugins"));
             ASSERT_TRUE(QDir().mkpath(cache + "/elsewhere"));
             link(cache + "/elsewhere", cache + "/qt-plugins/imageformats");
         },
         false},
        {"a plug-in folder that is a link",
         [&](const QString& cache) {
             ASSERT_TRUE(QDir().mkpath(cache + "/real"));
             link(cache + "/real", cache + "/qt-plugins");
         },
         false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString cache = dir.filePath(QStringLiteral("cache"));
        ASSERT_TRUE(QDir().mkpath(cache));
        ASSERT_TRUE(QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadGroup |
                                                     QFile::ExeGroup));
        c.prepare(cache);
        const QStringList before =
            QDir(cache + "/qt-plugins").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString folder = pictavo::cli::imageFormatsOnlyFolder(cache);
        EXPECT_EQ(!folder.isEmpty(), c.used) << c.what;
        if (c.used) {
            EXPECT_EQ(QFileInfo(folder + "/imageformats").symLinkTarget(), qtFormats) << c.what;
            EXPECT_TRUE(pictavo::cli::pluginFoldersWith(folder).contains(folder)) << c.what;
        } else if (!before.isEmpty()) {
            EXPECT_EQ(
                QDir(cache + "/qt-plugins").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                before)
                << c.what;
        }
    }
}
