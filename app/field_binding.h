#pragma once

#include "page_state.h"
#include "screen.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace pictavo {

class AvatarBox;
class ListEditor;

/// Shows a restored picture in its box; the default avatar stands in for one that does not
/// decode, but the box keeps what it was given, so that the tab is saved with it again rather
/// than with the default avatar.
void showPictureSource(AvatarBox& box, const PictureSource& source);

/// The pictures given to one page's picture fields, by field name (empty: nothing valid picked).
///
/// A field also keeps the bytes its file held when it was picked, for saving the tab. A picture
/// restored from a saved tab draws those bytes: its file may be gone. A picked one reads its file
/// again whenever it is drawn.
class FieldPictures {
public:
    QString path(const QString& field) const { return held_.value(field).source.path; }
    /// Whether no field holds a picture.
    bool isEmpty() const;
    /// A path alone: the bytes are read when the picture is drawn.
    void setPath(const QString& field, const QString& path);
    /// A valid pick: its path and the bytes read from it.
    void setPicked(const QString& field, const QString& path, const QByteArray& bytes);
    /// A picture restored from a saved tab; a source without bytes is a path alone.
    void restore(const QString& field, const PictureSource& source);
    void clear(const QString& field) { held_.remove(field); }
    /// What the field holds, for saving the tab; nothing when it is empty. A picked file that
    /// changed since its pick is read again, and one that is gone gives no bytes: the state draws
    /// what generate would draw now.
    std::optional<PictureSource> source(const QString& field) const;
    /// The field's picture for a run: its path, and for a restored one the picture too.
    void giveTo(Composition& input, const QString& field) const;

private:
    struct Held {
        PictureSource source;
        /// Restored pictures only: the bytes decoded once.
        QImage restored;
        /// Picked files: the file as it was when its bytes were read.
        QDateTime modified;
        qint64 size = -1;
    };
    QHash<QString, Held> held_;
};

/// Where a pick goes: a picture field of a page, or nowhere for a box whose own picture is
/// what the composer draws.
struct PictureField {
    FieldPictures* pictures = nullptr;
    QString field;
};

/// Which widget of a page shows which field. Reading the page for a run, resetting it to the
/// screen's start-up fields, and taking and restoring its state (undo, the last session,
/// composition files) all walk these bindings.
class FieldBinding {
public:
    /// The state a check box starts in and shows when a state lacks its field (or leaves it
    /// empty), decided from that state; without one, the field's default decides.
    using CheckWhenUnset = std::function<bool(const Composition& state)>;
    using Read = std::function<QString()>;
    using Write = std::function<void(const QString&)>;

    void bind(const QString& field, QLineEdit* edit);
    void bind(const QString& field, QPlainTextEdit* edit);
    void bind(const QString& field, QCheckBox* box, CheckWhenUnset whenUnset = {});
    /// A text that the page keeps itself rather than in a control.
    void bind(const QString& field, Read read, Write write);
    /// A picture field kept in pictures(), shown in `box` if any (with the default avatar when
    /// nothing is picked).
    void bindPicture(const QString& field, AvatarBox* box = nullptr);
    /// An avatar box whose own picture is the field's: it records no file, and starts empty.
    void bindBoxPicture(const QString& field, AvatarBox* box);
    /// The whole of list `list` of `screen`, every entry, in `editor`.
    void bindList(const ScreenDef& screen, const FieldDef& list, ListEditor* editor);

    /// Whether `field` is bound; a field of an entry of a bound list is.
    bool has(const QString& field) const;

    /// The fields as the controls show them, with the restored ones that no control shows.
    void readInto(Composition& input) const;
    /// The start-up values in every control; `lists` false leaves the lists' entries as they
    /// are, for a restore that sets them all next.
    void resetTo(const ScreenDef& screen, bool lists = true);
    void saveTo(Composition& state) const;
    /// How a list that `state` holds nothing of is restored.
    enum class MissingList {
        Keep,  ///< it keeps what it shows, as any missing field (the start-up entries)
        Empty, ///< it is empty: the state is one the tab itself took
    };
    /// The state's fields over the controls as they are: a field missing from `state` keeps
    /// what it shows. A list takes the state's entries; of the entries the tab starts with,
    /// a field the state lacks keeps its start-up value. Fields of `state` that no control
    /// shows are kept as they are, for drawing and for the next state, until a reset.
    void restoreFrom(const Composition& state, MissingList missing = MissingList::Keep);

    FieldPictures& pictures() { return pictures_; }
    const FieldPictures& pictures() const { return pictures_; }
    PictureField pictureField(const QString& field) { return {&pictures_, field}; }

private:
    struct Check {
        QCheckBox* box;
        CheckWhenUnset whenUnset;
    };
    struct Kept {
        Read read;
        Write write;
    };
    /// A picture field of pictures_, and the box that shows it.
    struct Picked {
        AvatarBox* box;
    };
    struct BoxPicture {
        AvatarBox* box;
    };
    struct List {
        const ScreenDef* screen;
        const FieldDef* list;
        ListEditor* editor;
        /// Whether `field` is the list or a field of one of its entries.
        bool holds(const QString& field) const;
    };
    struct Binding {
        QString field;
        std::variant<QLineEdit*, QPlainTextEdit*, Check, Kept, Picked, BoxPicture, List> control;
    };
    /// What a text, yes/no or kept field shows; nothing for a picture field.
    static std::optional<QString> textOf(const Binding& binding);
    static void setText(const Binding& binding, const QString& text);

    QList<Binding> bindings_;
    FieldPictures pictures_;
    /// What the last restored state held beyond the bound fields.
    Composition unshown_;
};

/// The property on a bound text box that names its field.
inline constexpr char kFieldProperty[] = "pictavoField";

} // namespace pictavo
