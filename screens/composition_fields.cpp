#include "composition_fields.h"

#include "picture_loader.h"

#include <QCoreApplication>
#include <QLocale>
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

FieldOutcome setField(Composition& composition, const ScreenDef& screen, const QString& name,
                      const QString& value) {
    const FieldDef* field = findField(screen, name);
    if (!field)
        return {FieldProblem::UnknownField,
                QCoreApplication::translate("Cli", "画面“%1”没有字段“%2”").arg(screen.id, name)};
    if (field->kind != FieldKind::Picture) {
        composition.set(name, value);
        return {};
    }
    composition.removePicture(name);
    composition.fields.remove(name);
    if (value.isEmpty())
        return {};
    const PictureFile file = readPictureFile(value);
    if (file.loaded.image.isNull())
        return {FieldProblem::UnreadablePicture,
                unreadablePictureMessage(name, value, file.loaded.problem)};
    PictureSource source{value, file.bytes, false};
    // Decoded already: the composer draws these bytes without decoding them again.
    source.setDecoded(file.loaded);
    composition.setPicture(name, std::move(source));
    return {};
}

FieldOutcome setJsonField(Composition& composition, const ScreenDef& screen, const QString& name,
                          const QJsonValue& value) {
    const FieldDef* field = findField(screen, name);
    if (!field)
        return setField(composition, screen, name, {});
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
