#pragma once

#include "composition.h"
#include "screen.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace pictavo {

// The one way a field of a composition is set, whoever sets it: the command line's --set,
// --fields and batch lines, `compose`, composition files as they are read, and the window.

/// Why a field could not be set.
enum class FieldProblem {
    None,
    /// The screen has no field of that name.
    UnknownField,
    /// A value of a kind the field cannot take (a JSON array for a text, say).
    WrongValue,
    /// A picture file that cannot be read as a picture.
    UnreadablePicture,
};

struct FieldOutcome {
    FieldProblem problem = FieldProblem::None;
    /// Why, for the user; empty when the field was set.
    QString message;

    bool ok() const { return problem == FieldProblem::None; }
    /// A mistake in how the command was asked rather than in what it was given to read.
    bool usageError() const {
        return problem == FieldProblem::UnknownField || problem == FieldProblem::WrongValue;
    }
};

/// Sets field `name` of `composition` to `value` as typed: a text field's text, or for a
/// picture field the file at that path, read now into the composition (an empty value: no
/// picture).
FieldOutcome setField(Composition& composition, const ScreenDef& screen, const QString& name,
                      const QString& value);

/// The same for a JSON value: a string as it is, a number as its shortest decimal text, a
/// boolean as a yes/no field's "true"/"false" (any other field's "1"/"0"). A list takes an
/// array that replaces all its entries: each an object of its group's fields, or, for a group
/// of one field, that field's value alone (`"likers": ["a.png", "b.png"]`).
FieldOutcome setJsonField(Composition& composition, const ScreenDef& screen, const QString& name,
                          const QJsonValue& value);

/// Every member of `object` but the `ignored` keys, in order; stops at the first problem.
FieldOutcome setJsonFields(Composition& composition, const ScreenDef& screen,
                           const QJsonObject& object, const QStringList& ignored = {});

/// One entry of a list: its group's fields by their names within it ("name", "avatar").
struct ListEntry {
    QMap<QString, QString> fields;
    QMap<QString, PictureSource> pictures;
    bool operator==(const ListEntry&) const = default;
};

/// The entries of `list` that `composition` holds, up to the last one given; an entry between
/// given ones is empty.
QList<ListEntry> listEntries(const Composition& composition, const FieldDef& list);
/// Replaces every entry of `list` in `composition` with `entries`.
void setListEntries(Composition& composition, const FieldDef& list,
                    const QList<ListEntry>& entries);

/// A JSON number as a user would type it: the shortest decimal that reads back as the same
/// number, without an exponent from 1e-6 up to 1e21 ("12.3", "100", "0.000001"), with one
/// beyond ("1e+21").
QString jsonNumberText(double value);

/// A picture field's message for a file that could not be read: the field, the reason, the path.
QString unreadablePictureMessage(const QString& field, const QString& path, const QString& reason);

} // namespace pictavo
