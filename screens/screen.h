#pragma once

#include "canvas.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace pictavo {

/// What a field holds; pictures are file paths. A yes/no choice is the text "true" or "false"
/// (a check box of the window); what an empty one means is its composer's to say.
enum class FieldKind { Text, Picture, Number, Bool };

/// The texts of a yes/no field.
QString boolText(bool value);
bool isTrueText(const QString& text);

struct FieldDef {
    QString name;         ///< name on the command line and in JSON, e.g. "amount"
    QString defaultValue; ///< the window's start-up text
    FieldKind kind = FieldKind::Text;
    /// Short help for `pictavo-cli screens`, as the source of a "Screens" translation; show it
    /// through fieldDescription().
    QString description;
    /// Fills the description's %1 for fields that come in numbered rows; 0: none.
    int descriptionNumber = 0;
};

/// The fields of one generate run, as texts, plus pictures that live only in the window
/// (avatar boxes that record no path).
class ScreenInput {
public:
    ScreenInput() = default;
    ScreenInput(QHash<QString, QString> fields, QHash<QString, QImage> pictures = {})
        : fields_(std::move(fields)), pictures_(std::move(pictures)) {}

    /// The text of a field; empty when it was not given.
    QString text(const QString& name) const { return fields_.value(name); }
    bool has(const QString& name) const { return fields_.contains(name); }
    void set(const QString& name, const QString& value) { fields_.insert(name, value); }

    /// A picture given directly (window avatar boxes without a path), if any.
    const QImage* directPicture(const QString& name) const {
        auto it = pictures_.constFind(name);
        return it == pictures_.constEnd() ? nullptr : &*it;
    }
    void setPicture(const QString& name, const QImage& picture) { pictures_.insert(name, picture); }

    const QHash<QString, QString>& fields() const { return fields_; }

private:
    QHash<QString, QString> fields_;
    QHash<QString, QImage> pictures_;
};

/// A picture field whose file could not be read.
struct UnreadablePicture {
    QString field;
    QString path;
    QString reason;
};

/// What a composer run produced.
struct ComposeResult {
    /// Non-empty when a check failed: the status-line prompt. Nothing was drawn then.
    QString prompt;
    /// Picture files that could not be read at generate time; the run still drew the rest.
    QStringList unreadableFiles;
    /// The same files with their fields and the reasons.
    QList<UnreadablePicture> unreadablePictures;
    /// Where each text and picture landed and the fields behind it; empty when a check failed.
    QList<LayoutItem> layout;

    bool ok() const { return prompt.isEmpty(); }
    static ComposeResult rejected(const QString& prompt) { return {prompt, {}, {}, {}}; }
};

/// Loads a picture field for a composer: a picture given directly wins, else the file named by
/// the field is read. A file that cannot be read is recorded in `result` and gives a null image.
QImage loadPictureField(const ScreenInput& input, const QString& field, ComposeResult& result);

/// Reads a coordinate or size field as a decimal number the way the window reads it:
/// leading number of the text, blanks skipped, empty prefix counts as 0.
double numberField(const ScreenInput& input, const QString& field);

using Composer = std::function<ComposeResult(const ScreenInput& input, Canvas& canvas)>;

/// The status bar fields of every screen: the clock (where the template draws it; the chat
/// screens draw it from a field of their own), the battery level and the signal bars.
inline const QString kClockField = QStringLiteral("clock");
inline const QString kBatteryField = QStringLiteral("battery");
inline const QString kSignalField = QStringLiteral("signal");
/// The prompt for a battery level that is not a number from 0 to 100.
/// The prompt for a battery level out of range, as written (shown translated).
inline const QString kBatteryPrompt =
    QStringLiteral(QT_TRANSLATE_NOOP("Screens", "电量请输入 0 到 100 之间的数"));
/// The prompt for a signal level that is not a whole number of bars, as written.
inline const QString kSignalPrompt =
    QStringLiteral(QT_TRANSLATE_NOOP("Screens", "信号请输入 0 到 4 之间的整数"));
/// The clock that templates show.
inline const QString kTemplateClock = QStringLiteral("10:08");

/// One screen of the tool: its template, its fields with the window's defaults, its composer.
struct ScreenDef {
    QString id;           ///< command-line name, e.g. "wallet"
    QString title;        ///< tab caption, Chinese; screenTitle() gives it translated
    QString templateName; ///< artwork name in resources, e.g. "wallet"
    QList<FieldDef> fields;
    Composer compose; ///< empty while a screen has no composer: saves its bare template

    /// The window's default fields with `given` laid over them.
    ScreenInput withDefaults(const ScreenInput& given) const;
};

/// The screen's title in the current language.
QString screenTitle(const ScreenDef& screen);
/// A field's description in the current language.
QString fieldDescription(const FieldDef& field);

/// All seven screens in a fixed order.
const QList<ScreenDef>& allScreens();
const ScreenDef* findScreen(const QString& id);

/// Clears `canvas` to its template and runs the screen's composer on it (only the clearing when
/// the screen has no composer yet), then draws the status bar fields that differ from what the
/// template shows. A battery field that is not a number from 0 to 100, or a signal field that is
/// not a whole number from 0 to 4, is refused first. The window and the command line both render
/// through this (see RenderSession); every run starts from a new canvas's drawing state,
/// whatever the canvas drew before.
ComposeResult renderScreen(const ScreenDef& screen, const ScreenInput& input, Canvas& canvas);

} // namespace pictavo
