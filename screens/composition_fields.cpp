#include "composition_fields.h"

#include "picture_loader.h"
#include "regular_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace pictavo {

QString unreadablePictureMessage(const QString& field, const QString& path, const QString& reason) {
    return QCoreApplication::translate("Cli", "%1: %2：%3").arg(field, reason, path);
}

QString jsonNumberText(double value) {
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    const double magnitude = std::fabs(value);
    const char format = magnitude >= 1e-6 && magnitude < 1e21 ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

namespace {

/// The entry numbers of `list` that `composition` holds anything for, and the highest.
int lastEntry(const Composition& composition, const FieldDef& list) {
    int last = -1;
    const auto scan = [&](const auto& map) {
        for (auto it = map.keyBegin(); it != map.keyEnd(); ++it)
            for (const FieldDef& part : list.group) {
                const qsizetype mark = part.entryName.indexOf(QLatin1String("%1"));
                const QStringView before = QStringView(part.entryName).left(mark);
                const QStringView after = QStringView(part.entryName).mid(mark + 2);
                if (it->size() <= before.size() + after.size() || !it->startsWith(before) ||
                    !it->endsWith(after))
                    continue;
                bool ok = false;
                const int index = QStringView(*it)
                                      .mid(before.size(), it->size() - before.size() - after.size())
                                      .toInt(&ok);
                if (ok && index > last && entryFieldName(part, index) == *it)
                    last = index;
            }
    };
    scan(composition.fields);
    scan(composition.pictures);
    return last;
}

FieldOutcome wrongListValue(const QString& name) {
    return {FieldProblem::WrongValue,
            QCoreApplication::translate("Cli", "列表“%1”只能是 JSON 数组").arg(name)};
}

} // namespace

QList<ListEntry> listEntries(const Composition& composition, const FieldDef& list) {
    QList<ListEntry> entries(lastEntry(composition, list) + 1);
    for (int index = 0; index < entries.size(); ++index)
        for (const FieldDef& part : list.group) {
            const QString name = entryFieldName(part, index);
            if (const PictureSource* picture = composition.picture(name))
                entries[index].pictures.insert(part.name, *picture);
            if (composition.fields.contains(name))
                entries[index].fields.insert(part.name, composition.text(name));
        }
    return entries;
}

void setListEntries(Composition& composition, const FieldDef& list,
                    const QList<ListEntry>& entries) {
    for (int index = lastEntry(composition, list); index >= 0; --index)
        for (const FieldDef& part : list.group) {
            composition.fields.remove(entryFieldName(part, index));
            composition.removePicture(entryFieldName(part, index));
        }
    for (int index = 0; index < entries.size(); ++index) {
        const ListEntry& entry = entries[index];
        for (const FieldDef& part : list.group) {
            const QString name = entryFieldName(part, index);
            if (const auto text = entry.fields.constFind(part.name); text != entry.fields.cend())
                composition.set(name, *text);
            if (const auto picture = entry.pictures.constFind(part.name);
                picture != entry.pictures.cend())
                composition.setPicture(name, *picture);
        }
    }
}

FieldOutcome setField(Composition& composition, const ScreenDef& screen, const QString& name,
                      const QString& value) {
    const FieldDef* field = findField(screen, name);
    if (!field)
        return {FieldProblem::UnknownField,
                QCoreApplication::translate("Cli", "画面“%1”没有字段“%2”").arg(screen.id, name)};
    if (field->kind == FieldKind::List)
        return wrongListValue(name);
    if (field->kind != FieldKind::Picture) {
        composition.set(name, value);
        return {};
    }
    composition.removePicture(name);
    composition.fields.remove(name);
    if (value.isEmpty())
        return {};
    // Read now, decoded as the composer will draw it (once per bytes on this thread).
    RegularFile file(value);
    PictureSource source{value, file.readAll(kMaxPictureFileBytes), false};
    const QString problem = !file.problemText().isEmpty() ? file.problemText()
                            : source.bytes.isEmpty()      ? decodePicture({}).problem
                                                          : source.decoded().problem;
    if (!problem.isEmpty())
        return {FieldProblem::UnreadablePicture, unreadablePictureMessage(name, value, problem)};
    composition.setPicture(name, std::move(source));
    return {};
}

namespace {

/// Every entry of `list` from a JSON array, set through the entries' field names.
FieldOutcome setJsonList(Composition& composition, const ScreenDef& screen, const FieldDef& list,
                         const QJsonValue& value) {
    if (!value.isArray())
        return wrongListValue(list.name);
    setListEntries(composition, list, {});
    const QJsonArray entries = value.toArray();
    for (int index = 0; index < entries.size(); ++index) {
        const QJsonValue entry = entries[index];
        // A group of one field takes that field's value alone.
        if (!entry.isObject() && list.group.size() == 1) {
            if (FieldOutcome outcome = setJsonField(
                    composition, screen, entryFieldName(list.group.front(), index), entry);
                !outcome.ok())
                return outcome;
            continue;
        }
        if (!entry.isObject())
            return {FieldProblem::WrongValue,
                    QCoreApplication::translate("Cli", "列表“%1”的第 %2 项不是对象")
                        .arg(list.name)
                        .arg(index + 1)};
        const QJsonObject object = entry.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto part = std::find_if(list.group.begin(), list.group.end(),
                                           [&](const FieldDef& f) { return f.name == it.key(); });
            if (part == list.group.end())
                return {FieldProblem::UnknownField,
                        QCoreApplication::translate("Cli", "列表“%1”的第 %2 项：没有字段“%3”")
                            .arg(list.name)
                            .arg(index + 1)
                            .arg(it.key())};
            if (FieldOutcome outcome =
                    setJsonField(composition, screen, entryFieldName(*part, index), it.value());
                !outcome.ok())
                return outcome;
        }
    }
    return {};
}

} // namespace

FieldOutcome setJsonField(Composition& composition, const ScreenDef& screen, const QString& name,
                          const QJsonValue& value) {
    const FieldDef* field = findField(screen, name);
    if (!field)
        return setField(composition, screen, name, {});
    if (field->kind == FieldKind::List)
        return setJsonList(composition, screen, *field, value);
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = jsonNumberText(value.toDouble());
    else if (value.isBool())
        text = field->kind == FieldKind::Bool ? boolText(value.toBool())
                                              : QString::number(value.toBool() ? 1 : 0);
    else
        return {FieldProblem::WrongValue,
                QCoreApplication::translate("Cli", "字段“%1”只能是字符串或数字").arg(name)};
    return setField(composition, screen, name, text);
}

FieldOutcome setJsonFields(Composition& composition, const ScreenDef& screen,
                           const QJsonObject& object, const QStringList& ignored) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (ignored.contains(it.key()))
            continue;
        if (FieldOutcome outcome = setJsonField(composition, screen, it.key(), it.value());
            !outcome.ok())
            return outcome;
    }
    return {};
}

} // namespace pictavo
