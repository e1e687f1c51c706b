/*
 * Gives Qt a minimal platform for drawing into images, with fonts taken from the active face
 * catalog. Qt asks the plug-in for an integration by name; the integration announces one fixed
 * screen when initialized and hands out a font database held inside it. The database reads the
 * catalog when Qt populates it, so the catalog must be active before that. Windows and backing
 * stores are not provided.
 */
#include "catalog_platform.h"

#include "face_catalog.h"

#include <QtGui/private/qfreetypefontdatabase_p.h>
#include <QtGui/private/qgenericunixeventdispatcher_p.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qplatformintegrationplugin.h>
#include <QtGui/qpa/qplatformscreen.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace pictavo::cli {

namespace {

/// Qt's FreeType database, filled from the catalog with what fontconfig gave when it was made.
class CatalogFontDatabase : public QFreeTypeFontDatabase {
public:
    void populateFontDatabase() override {
        // Without an active catalog no face is registered, and the database stays empty.
        const FaceCatalog* catalog = activeFaceCatalog();
        if (!catalog)
            return;
        for (const CatalogFace& face : catalog->faces) {
            QSupportedWritingSystems systems;
            // Bit n of the mask stands for Qt's writing system n: a mask of 6 has bits 1 and 2
            // set, which gives Latin and Greek. The shift is done in 64 bits because the mask may
            // use bits above 31.
            for (int system = 0; system < QFontDatabase::WritingSystemsCount; ++system)
                if (face.writingSystems & (quint64(1) << system))
                    systems.setSupported(QFontDatabase::WritingSystem(system));
            // Every face gets its own FontFile as its handle. The base class opens the face from
            // that file and index later, and deletes the handle when Qt releases it.
            registerFont(face.family, face.styleName, face.foundry, QFont::Weight(face.weight),
                         QFont::Style(face.style), QFont::Stretch(face.stretch), face.antialiased,
                         face.scalable, 0, face.fixedPitch, systems,
                         new FontFile{face.file, face.index});
        }
        // The catalog stores the alias first, while Qt's function takes the family first.
        for (const auto& [alias, family] : catalog->aliases)
            registerAliasToFontFamily(family, alias);
    }
};

/// The screen the offscreen platform reports, so that point sizes turn into the same pixels.
class CatalogScreen : public QPlatformScreen {
public:
    QRect geometry() const override { return {0, 0, 800, 600}; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
};

class CatalogIntegration : public QPlatformIntegration {
public:
    CatalogIntegration() = default;
    // The pointer is still null when Qt never got as far as initialize().
    ~CatalogIntegration() override {
        // Removing the screen deletes it and Qt's screen with it.
        if (screen_)
            QWindowSystemInterface::handleScreenRemoved(screen_);
    }
    CatalogIntegration(const CatalogIntegration&) = delete;
    CatalogIntegration& operator=(const CatalogIntegration&) = delete;

    // Qt's window system takes over the screen here; the pointer is kept only for removing it in
    // the destructor.
    void initialize() override {
        screen_ = new CatalogScreen;
        QWindowSystemInterface::handleScreenAdded(screen_);
    }
    // Null means that no window can be shown; painting on a QImage needs neither a window nor a
    // backing store.
    QPlatformWindow* createPlatformWindow(QWindow*) const override { return nullptr; }
    QPlatformBackingStore* createPlatformBackingStore(QWindow*) const override { return nullptr; }
    // QGuiApplication needs an event dispatcher even when there is no display to listen to.
    QAbstractEventDispatcher* createEventDispatcher() const override {
        return createUnixEventDispatcher();
    }
    QPlatformFontDatabase* fontDatabase() const override { return &fonts_; }

private:
    CatalogScreen* screen_ = nullptr;
    // Mutable because fontDatabase() is const but must return a pointer through which Qt can
    // change the database.
    mutable CatalogFontDatabase fonts_;
};

} // namespace

class CatalogPlatformPlugin : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "catalog_platform.json")
public:
    // Null tells Qt's plug-in factory that the requested platform is not this one.
    QPlatformIntegration* create(const QString& key, const QStringList&) override {
        return key.compare(QLatin1String(kCatalogPlatformName), Qt::CaseInsensitive) == 0
                   ? new CatalogIntegration
                   : nullptr;
    }
};

} // namespace pictavo::cli

#include "catalog_platform.moc"
