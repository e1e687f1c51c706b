#include "screen.h"

#include "artwork.h"
#include "numbers.h"
#include "picture_cache.h"
#include "picture_loader.h"
#include "screens.h"
#include "status_bar.h"

#include <QCoreApplication>

namespace pictavo {

QImage loadPictureField(const Composition& input, const QString& field, ComposeResult& result) {
    const PictureSource* source = input.picture(field);
    // A path alone is read as the file is now.
    const QString path = source ? source->path : input.text(field);
    LoadedPicture loaded;
    if (source && (source->defaultAvatar || !source->image.isNull()))
        loaded = {sourcePicture(*source), {}};
    else if (source && !source->bytes.isEmpty())
        loaded = source->decoded();
    else if (!path.isEmpty())
        // Measured from its header first: one file must not take the memory of the document.
        loaded = picture_cache::load(
            path, [&](qint64 pixels) { return result.pixels.wouldExceed(pixels); });
    // Each picture is decoded with its own limit; together they have the document's, the
    // window's own pictures and the default avatar included.
    if (QString problem = result.pixels.add(loaded.image); !problem.isEmpty())
        loaded = {{}, problem};
    if (!loaded.problem.isEmpty()) {
        result.unreadableFiles << path;
        result.unreadablePictures.append({field, path, loaded.problem});
    }
    return loaded.image;
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isTrueText(const QString& text) {
    return text == u"true";
}

double numberField(const Composition& input, const QString& field) {
    return leadingNumber(input.text(field));
}

QString screenTitle(const ScreenDef& screen) {
    return QCoreApplication::translate("Screens", screen.title.toUtf8().constData());
}

QString fieldDescription(const FieldDef& field) {
    if (field.description.isEmpty())
        return {};
    const QString text =
        QCoreApplication::translate("Screens", field.description.toUtf8().constData());
    return field.descriptionNumber > 0 ? text.arg(field.descriptionNumber) : text;
}

QString fieldLabel(const FieldDef& field) {
    return field.label ? QCoreApplication::translate("Window", field.label) : QString();
}

QString entryFieldName(const FieldDef& field, int index) {
    return field.entryName.arg(index);
}

std::optional<EntryAddress> entryAddress(const ScreenDef& screen, const QString& name) {
    for (const FieldDef& list : screen.fields) {
        if (list.kind != FieldKind::List)
            continue;
        for (const FieldDef& field : list.group) {
            // "comment%1_name": the text around the number, and a number in between.
            const qsizetype mark = field.entryName.indexOf(QLatin1String("%1"));
            const QStringView before = QStringView(field.entryName).left(mark);
            const QStringView after = QStringView(field.entryName).mid(mark + 2);
            if (name.size() <= before.size() + after.size() || !name.startsWith(before) ||
                !name.endsWith(after))
                continue;
            const QStringView digits =
                QStringView(name).mid(before.size(), name.size() - before.size() - after.size());
            bool ok = false;
            const int index = digits.toInt(&ok);
            // One way of writing each number: "comment02_name" names nothing.
            if (ok && index >= 0 && digits == QString::number(index))
                return EntryAddress{&list, &field, index};
        }
    }
    return std::nullopt;
}

QList<FieldDef> shownFields(const ScreenDef& screen) {
    QList<FieldDef> shown;
    for (const FieldDef& field : screen.fields) {
        if (field.kind != FieldKind::List) {
            shown << field;
            continue;
        }
        for (int index = 0; index < field.shownEntries; ++index)
            for (FieldDef part : field.group) {
                part.name = entryFieldName(part, index);
                if (index >= field.defaultEntries)
                    part.defaultValue.clear();
                shown << part;
            }
    }
    return shown;
}

const FieldDef* findField(const ScreenDef& screen, const QString& name) {
    for (const FieldDef& field : screen.fields)
        if (field.name == name)
            return &field;
    const std::optional<EntryAddress> entry = entryAddress(screen, name);
    return entry ? entry->field : nullptr;
}

Placement placementOf(const Composition& input) {
    return input.text(kPlacementField) == kFixedPlacement ? Placement::Fixed : Placement::Flow;
}

Composition ScreenDef::withDefaults(const Composition& given) const {
    Composition merged = given;
    // The placement comes first: the coordinate fields' defaults follow it.
    if (!merged.has(kPlacementField))
        if (const FieldDef* placement = findField(*this, kPlacementField))
            merged.set(kPlacementField, placement->defaultValue);
    const bool flows = placementOf(merged) == Placement::Flow;
    for (const FieldDef& field : fields) {
        if (field.kind != FieldKind::List) {
            if (!merged.has(field.name))
                merged.set(field.name, flows && !field.flowDefault.isNull() ? field.flowDefault
                                                                            : field.defaultValue);
            continue;
        }
        for (int index = 0; index < field.defaultEntries; ++index)
            for (const FieldDef& part : field.group)
                if (const QString name = entryFieldName(part, index); !merged.has(name))
                    merged.set(name, part.defaultValue);
    }
    return merged;
}

namespace {

/// What a template's status bar shows as it is drawn, and so what its fields default to.
struct StatusBarDef {
    /// The template draws the clock; otherwise the composer draws it from a field of its own.
    bool clockInTemplate = false;
    /// The battery level the template shows, in percent.
    int battery = 100;
};

StatusBarDef statusBarOf(const QString& templateName) {
    // The chat screens draw their clock themselves: the clock field, else the time of the chat.
    static const QHash<QString, StatusBarDef> bars = {
        {QStringLiteral("moments_feed"), {true, 100}},
        {QStringLiteral("moments_detail"), {true, 100}},
        {QStringLiteral("wallet"), {true, 100}},
        {QStringLiteral("chat_transfer"), {false, 93}},
        {QStringLiteral("redpacket_card"), {false, 93}},
        {QStringLiteral("redpacket_detail"), {true, 100}},
        {QStringLiteral("pay_transfer"), {false, 73}},
        {QStringLiteral("chat"), {true, 100}},
    };
    return bars.value(templateName);
}

/// `screen` with its status bar fields, defaulting to what its template shows, and its placement.
/// They come first: their levels are checked before the composer checks its own fields.
ScreenDef withStatusBar(ScreenDef screen) {
    const StatusBarDef statusBar = statusBarOf(screen.templateName);
    QList<FieldDef> fields;
    // Every screen has its phone clock; one that draws it from a field of its own keeps that.
    if (!findField(screen, kClockField)) {
        if (statusBar.clockInTemplate)
            fields.append({kClockField, kTemplateClock, FieldKind::Text,
                           QStringLiteral(QT_TRANSLATE_NOOP("Screens", "状态栏时间")),
                           QT_TRANSLATE_NOOP("Window", "时间：")});
        else
            fields.append(
                {kClockField, QString(), FieldKind::Text,
                 QStringLiteral(QT_TRANSLATE_NOOP("Screens", "状态栏时间；空着时显示消息时间")),
                 QT_TRANSLATE_NOOP("Window", "时间：")});
    }
    fields.append(
        {kBatteryField, QString::number(statusBar.battery), FieldKind::Number,
         QStringLiteral(QT_TRANSLATE_NOOP("Screens", "状态栏电量, 0–100 (20 及以下为红色)")),
         QT_TRANSLATE_NOOP("Window", "电量：")});
    fields.append({kSignalField, QString::number(kSignalBars), FieldKind::Number,
                   QStringLiteral(QT_TRANSLATE_NOOP("Screens", "状态栏信号格数, 0–4")),
                   QT_TRANSLATE_NOOP("Window", "信号：")});
    fields.append({kPlacementField, kFlowPlacement, FieldKind::Text,
                   QStringLiteral(QT_TRANSLATE_NOOP(
                       "Screens", "排版：flow 按内容自动排版（坐标字段是相对自动位置的偏移），"
                                  "fixed 按坐标字段原样摆放")),
                   QT_TRANSLATE_NOOP("Window", "自动排版")});
    screen.fields = fields + screen.fields;
    return screen;
}

} // namespace

const QList<ScreenDef>& allScreens() {
    static const QList<ScreenDef> screens = {
        withStatusBar(momentsFeedScreen()),   withStatusBar(momentsDetailScreen()),
        withStatusBar(walletScreen()),        withStatusBar(chatTransferScreen()),
        withStatusBar(redPacketCardScreen()), withStatusBar(redPacketDetailScreen()),
        withStatusBar(payTransferScreen()),   withStatusBar(chatScreen()),
    };
    return screens;
}

const ScreenDef* findScreen(const QString& id) {
    for (const ScreenDef& screen : allScreens())
        if (screen.id == id)
            return &screen;
    return nullptr;
}

ComposeResult renderScreen(const ScreenDef& screen, const Composition& input, Canvas& canvas) {
    // Whatever the canvas drew before (a size that does not read keeps the canvas's one).
    canvas.resetDrawingState();
    if (!screen.compose) {
        canvas.Cls();
        return {};
    }
    const StatusBarDef statusBar = statusBarOf(screen.templateName);
    // Fields that were not given show what the template shows.
    std::optional<double> battery = statusBar.battery;
    if (input.has(kBatteryField)) {
        battery = batteryPercent(input.text(kBatteryField));
        if (!battery)
            return ComposeResult::rejected(
                QCoreApplication::translate("Screens", kBatteryPrompt.toUtf8().constData()));
    }
    std::optional<int> signal = kSignalBars;
    if (input.has(kSignalField)) {
        signal = signalBars(input.text(kSignalField));
        if (!signal)
            return ComposeResult::rejected(
                QCoreApplication::translate("Screens", kSignalPrompt.toUtf8().constData()));
    }
    if (const QString placement = input.text(kPlacementField);
        !placement.isEmpty() && placement != kFlowPlacement && placement != kFixedPlacement)
        return ComposeResult::rejected(
            QCoreApplication::translate("Screens", kPlacementPrompt.toUtf8().constData()));
    ComposeResult result = screen.compose(input, canvas);
    canvas.endItem();
    if (!result.ok())
        return result;
    // The template already shows its own clock and level.
    if (statusBar.clockInTemplate && input.has(kClockField) &&
        input.text(kClockField) != kTemplateClock)
        drawStatusBarClock(canvas, screen.templateName, input.text(kClockField));
    if (*battery != statusBar.battery)
        drawStatusBarBattery(canvas, screen.templateName, *battery);
    if (*signal != kSignalBars)
        drawStatusBarSignal(canvas, screen.templateName, *signal);
    result.layout = canvas.layout();
    return result;
}

} // namespace pictavo
