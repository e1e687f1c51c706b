#pragma once

#include "canvas.h"
#include "composition.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace pictavo {

/// What a field holds; pictures are file paths. A yes/no choice is the text "true" or "false"
/// (a check box of the window); what an empty one means is its composer's to say. A list holds
/// entries, each a group of a few fields of the other kinds (a comment's avatar, name, time and
/// text).
enum class FieldKind { Text, Picture, Number, Bool, List };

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
    /// The label beside the field's box on its tab, as the source of a "Window" translation
    /// (QT_TRANSLATE_NOOP), so that the window shows it through its own texts; null for a box
    /// without one. fieldLabel() gives it translated.
    const char* label = nullptr;
    /// Fills the description's %1 for fields that come in numbered rows; 0: none.
    int descriptionNumber = 0;

    // A list's own parts.
    /// The fields of each entry, by their names within it ("name"). Each one's `entryName` names
    /// that field of entry %1 (from 0) among the screen's fields ("comment%1_name"): the name
    /// the composition keeps it under, which the command line, the window and files written
    /// before lists also take.
    std::vector<FieldDef> group = {};
    QString entryName = {};
    /// How many entries the fixed places draw (the flow draws them all); later ones are kept.
    int shownEntries = 0;
    /// How many entries the window starts with: those take the group's defaults.
    int defaultEntries = 0;
    /// For a list the screen draws whole (shownEntries 0, no boxes of its own on the tab): the
    /// most entries it takes; a composition with more is refused.
    int maxEntries = 0;
    /// A coordinate field's default while the screen flows (a shift from the place the flow
    /// gives: "0"); null for a field whose default is the same in both placements.
    QString flowDefault = {};
};

/// Field `field` of entry `index` of a list, by the name the composition keeps it under.
QString entryFieldName(const FieldDef& field, int index);

/// Where a name of a list entry's field leads: the list, the field of its group, the entry.
struct EntryAddress {
    const FieldDef* list = nullptr;
    const FieldDef* field = nullptr;
    int index = -1;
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
    /// The pictures drawn so far, against the document's limit.
    DocumentPixels pixels;

    /// The prompt is about a value that cannot mean anything (a message of an unknown kind)
    /// rather than one left to fill in: the command line answers it as a usage error.
    bool badValue = false;

    bool ok() const { return prompt.isEmpty(); }
    static ComposeResult rejected(const QString& prompt) { return {prompt, {}, {}, {}, {}}; }
    static ComposeResult refusedValue(const QString& prompt) {
        ComposeResult result = rejected(prompt);
        result.badValue = true;
        return result;
    }
};

/// The picture of a picture field for a composer: the composition's picture (its bytes decoded
/// once, or the window's own), else the file that the field's text names, read now. A picture
/// that cannot be read is recorded in `result` and gives a null image.
QImage loadPictureField(const Composition& input, const QString& field, ComposeResult& result);

/// Reads a coordinate or size field as a decimal number the way the window reads it:
/// leading number of the text, blanks skipped, empty prefix counts as 0.
double numberField(const Composition& input, const QString& field);

using Composer = std::function<ComposeResult(const Composition& input, Canvas& canvas)>;

/// The status bar fields of every screen: the clock (drawn over the template's, or by the chat
/// screens, which show their message time there while it is empty), the battery level and the
/// signal bars.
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
/// How a screen places its items: laid out from their content as the app draws them ("flow",
/// the default for new work), or at their coordinate fields as typed ("fixed"). While a screen
/// flows, its coordinate fields hold a shift from the place the flow gives, in twips.
inline const QString kPlacementField = QStringLiteral("placement");
inline const QString kFlowPlacement = QStringLiteral("flow");
inline const QString kFixedPlacement = QStringLiteral("fixed");
enum class Placement { Flow, Fixed };
/// The placement `input` asks for: "fixed", else flow (an empty or missing field too).
Placement placementOf(const Composition& input);
/// The prompt for a placement other than flow or fixed, as written.
inline const QString kPlacementPrompt = QStringLiteral(
    QT_TRANSLATE_NOOP("Screens", "排版方式只能是 flow（自动排版）或 fixed（按坐标）"));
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
    Composition withDefaults(const Composition& given) const;
};

/// The screen's title in the current language.
QString screenTitle(const ScreenDef& screen);
/// A field's description in the current language.
QString fieldDescription(const FieldDef& field);
/// A field's window label in the current language; empty for a field without one.
QString fieldLabel(const FieldDef& field);
/// The field of `screen` named `name`, or null. The name of a list entry's field
/// ("comment2_name") gives that field of the list's group.
const FieldDef* findField(const ScreenDef& screen, const QString& name);
/// Every field of `screen` as its tab shows them: a list is the fields of each entry the screen
/// draws, under their entries' names, those of the entries the window starts with taking their
/// defaults.
QList<FieldDef> shownFields(const ScreenDef& screen);
/// The list entry that `name` is a field of; nothing for a name of no list entry.
std::optional<EntryAddress> entryAddress(const ScreenDef& screen, const QString& name);

/// All eight screens in a fixed order.
const QList<ScreenDef>& allScreens();
const ScreenDef* findScreen(const QString& id);

/// Clears `canvas` to its template and runs the screen's composer on it (only the clearing when
/// the screen has no composer yet), then draws the status bar fields that differ from what the
/// template shows. A battery field that is not a number from 0 to 100, or a signal field that is
/// not a whole number from 0 to 4, is refused first. The window and the command line both render
/// through this (see RenderSession); every run starts from a new canvas's drawing state,
/// whatever the canvas drew before.
ComposeResult renderScreen(const ScreenDef& screen, const Composition& input, Canvas& canvas);

} // namespace pictavo
