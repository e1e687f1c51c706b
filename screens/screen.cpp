#include "screen.h"

#include "artwork.h"
#include "numbers.h"
#include "picture_loader.h"
#include "screens.h"

#include <QCoreApplication>

namespace pictavo {

QImage loadPictureField(const ScreenInput& input, const QString& field, ComposeResult& result) {
    if (const QImage* direct = input.directPicture(field))
        return *direct;
    const QString path = input.text(field);
    if (path.isEmpty())
        return {};
    LoadedPicture loaded = loadPicture(path);
    if (!loaded.problem.isEmpty()) {
        result.unreadableFiles << path;
        result.unreadablePictures.append({field, path, loaded.problem});
    }
    return loaded.image;
}

double numberField(const ScreenInput& input, const QString& field) {
    return leadingNumber(input.text(field));
}

QString screenTitle(const ScreenDef& screen) {
    return QCoreApplication::translate("Screens", screen.title.toUtf8().constData());
}

ScreenInput ScreenDef::withDefaults(const ScreenInput& given) const {
    ScreenInput merged = given;
    for (const FieldDef& field : fields)
        if (!merged.has(field.name))
            merged.set(field.name, field.defaultValue);
    return merged;
}

const QList<ScreenDef>& allScreens() {
    static const QList<ScreenDef> screens = {
        momentsFeedScreen(),   momentsDetailScreen(),   walletScreen(),      chatTransferScreen(),
        redPacketCardScreen(), redPacketDetailScreen(), payTransferScreen(),
    };
    return screens;
}

const ScreenDef* findScreen(const QString& id) {
    for (const ScreenDef& screen : allScreens())
        if (screen.id == id)
            return &screen;
    return nullptr;
}

ComposeResult renderScreen(const ScreenDef& screen, const ScreenInput& input, Canvas& canvas) {
    if (!screen.compose) {
        canvas.Cls();
        return {};
    }
    return screen.compose(input, canvas);
}

} // namespace pictavo
