#include "field_binding.h"

#include "artwork.h"
#include "avatar_box.h"
#include "composition_fields.h"
#include "list_editor.h"
#include "picture_loader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace pictavo {

namespace {

/// The entries of a list as the tab starts with them.
QList<ListEntry> startEntries(const ScreenDef& screen, const FieldDef& list) {
    return listEntries(screen.withDefaults(Composition(screen.id)), list);
}

} // namespace

void showPictureSource(AvatarBox& box, const PictureSource& source) {
    const QImage picture = sourcePicture(source);
    if (source.defaultAvatar)
        box.setPicture(defaultAvatar());
    else
        box.showPicked(source, picture.isNull() ? defaultAvatar() : picture);
}

bool FieldPictures::isEmpty() const {
    return std::all_of(held_.cbegin(), held_.cend(), [](const Held& held) {
        return held.source.path.isEmpty() && !held.source.defaultAvatar;
    });
}

void FieldPictures::setPath(const QString& field, const QString& path) {
    held_.insert(field, Held{PictureSource{path, {}, false}, {}, {}, -1});
}

void FieldPictures::setPicked(const QString& field, const QString& path, const QByteArray& bytes) {
    const QFileInfo file(path);
    held_.insert(field, Held{PictureSource{path, bytes, false},
                             {},
                             file.lastModified(),
                             file.exists() ? file.size() : -1});
}

void FieldPictures::restore(const QString& field, const PictureSource& source) {
    held_.insert(field, Held{source, sourcePicture(source), {}, -1});
}

std::optional<PictureSource> FieldPictures::source(const QString& field) const {
    const auto it = held_.constFind(field);
    if (it == held_.constEnd() || (it->source.path.isEmpty() && !it->source.defaultAvatar))
        return std::nullopt;
    if (!it->restored.isNull() || it->source.defaultAvatar)
        return it->source;
    const QFileInfo file(it->source.path);
    if (!it->source.bytes.isEmpty() && file.exists() && file.size() == it->size &&
        file.lastModified() == it->modified)
        return it->source;
    const PictureFile current = readPictureFile(it->source.path);
    PictureSource source{it->source.path, {}, false};
    if (!current.loaded.image.isNull())
        source.bytes = current.bytes;
    return source;
}

void FieldPictures::giveTo(Composition& input, const QString& field) const {
    const Held held = held_.value(field);
    input.set(field, held.source.path);
    if (!held.restored.isNull())
        input.setPicture(field, held.restored);
}

void FieldBinding::bind(const QString& field, QLineEdit* edit) {
    edit->setProperty(kFieldProperty, field);
    bindings_.append({field, edit});
}

void FieldBinding::bind(const QString& field, QPlainTextEdit* edit) {
    edit->setProperty(kFieldProperty, field);
    bindings_.append({field, edit});
}

void FieldBinding::bind(const QString& field, QCheckBox* box, CheckWhenUnset whenUnset) {
    bindings_.append({field, Check{box, std::move(whenUnset)}});
}

void FieldBinding::bind(const QString& field, Read read, Write write) {
    bindings_.append({field, Kept{std::move(read), std::move(write)}});
}

void FieldBinding::bindPicture(const QString& field, AvatarBox* box) {
    bindings_.append({field, Picked{box}});
}

void FieldBinding::bindBoxPicture(const QString& field, AvatarBox* box) {
    bindings_.append({field, BoxPicture{box}});
}

void FieldBinding::bindList(const ScreenDef& screen, const FieldDef& list, ListEditor* editor) {
    bindings_.append({list.name, List{&screen, &list, editor}});
}

bool FieldBinding::List::holds(const QString& field) const {
    if (field == list->name)
        return true;
    const std::optional<EntryAddress> entry = entryAddress(*screen, field);
    return entry && entry->list == list;
}

bool FieldBinding::has(const QString& field) const {
    return std::any_of(bindings_.cbegin(), bindings_.cend(), [&](const Binding& binding) {
        if (const auto* list = std::get_if<List>(&binding.control))
            return list->holds(field);
        return binding.field == field;
    });
}

void FieldBinding::setText(const Binding& binding, const QString& text) {
    if (auto* const* line = std::get_if<QLineEdit*>(&binding.control))
        (*line)->setText(text);
    else if (auto* const* plain = std::get_if<QPlainTextEdit*>(&binding.control))
        (*plain)->setPlainText(text);
    else if (const auto* kept = std::get_if<Kept>(&binding.control))
        kept->write(text);
}

std::optional<QString> FieldBinding::textOf(const Binding& binding) {
    if (auto* const* line = std::get_if<QLineEdit*>(&binding.control))
        return (*line)->text();
    if (auto* const* plain = std::get_if<QPlainTextEdit*>(&binding.control))
        return (*plain)->toPlainText();
    if (const auto* check = std::get_if<Check>(&binding.control))
        return boolText(check->box->isChecked());
    if (const auto* kept = std::get_if<Kept>(&binding.control))
        return kept->read();
    return std::nullopt;
}

void FieldBinding::readInto(Composition& input) const {
    for (auto it = unshown_.fields.cbegin(); it != unshown_.fields.cend(); ++it)
        input.set(it.key(), it.value());
    for (auto it = unshown_.pictures.cbegin(); it != unshown_.pictures.cend(); ++it)
        input.setPicture(it.key(), it.value());
    for (const Binding& binding : bindings_) {
        if (const std::optional<QString> text = textOf(binding))
            input.set(binding.field, *text);
        else if (std::holds_alternative<Picked>(binding.control))
            pictures_.giveTo(input, binding.field);
        else if (const auto* list = std::get_if<List>(&binding.control))
            setListEntries(input, *list->list, list->editor->entries(ListEditor::Purpose::Draw));
        // The box's picture goes to the composer as it is.
        else if (const AvatarBox* box = std::get<BoxPicture>(binding.control).box; !box->isEmpty())
            input.setPicture(binding.field, box->picture());
    }
}

void FieldBinding::resetTo(const ScreenDef& screen, bool lists) {
    const Composition defaults = screen.withDefaults({});
    const Composition unset(screen.id);
    unshown_ = Composition();
    for (const Binding& binding : bindings_) {
        const QString& field = binding.field;
        if (const auto* check = std::get_if<Check>(&binding.control)) {
            check->box->setChecked(check->whenUnset ? check->whenUnset(unset)
                                                    : isTrueText(defaults.text(field)));
        } else if (const auto* picked = std::get_if<Picked>(&binding.control)) {
            pictures_.clear(field);
            if (picked->box)
                picked->box->setPicture(defaultAvatar());
        } else if (const auto* shown = std::get_if<BoxPicture>(&binding.control)) {
            shown->box->clear();
        } else if (const auto* list = std::get_if<List>(&binding.control)) {
            if (lists)
                list->editor->setEntries(startEntries(screen, *list->list));
        } else {
            setText(binding, defaults.text(field));
        }
    }
}

void FieldBinding::saveTo(Composition& state) const {
    state.fields.insert(unshown_.fields);
    state.pictures.insert(unshown_.pictures);
    for (const Binding& binding : bindings_) {
        std::optional<PictureSource> picture;
        if (const std::optional<QString> text = textOf(binding))
            state.fields.insert(binding.field, *text);
        else if (std::holds_alternative<Picked>(binding.control))
            picture = pictures_.source(binding.field);
        else if (const auto* list = std::get_if<List>(&binding.control))
            setListEntries(state, *list->list, list->editor->entries(ListEditor::Purpose::Keep));
        else
            picture = std::get<BoxPicture>(binding.control).box->source();
        if (picture)
            state.pictures.insert(binding.field, *picture);
    }
}

void FieldBinding::restoreFrom(const Composition& state, MissingList missing) {
    unshown_ = Composition();
    for (auto it = state.fields.cbegin(); it != state.fields.cend(); ++it)
        if (!has(it.key()))
            unshown_.fields.insert(it.key(), it.value());
    for (auto it = state.pictures.cbegin(); it != state.pictures.cend(); ++it)
        if (!has(it.key()))
            unshown_.pictures.insert(it.key(), it.value());
    for (const Binding& binding : bindings_) {
        const QString& field = binding.field;
        if (const auto* check = std::get_if<Check>(&binding.control)) {
            const QString value = state.fields.value(field);
            if (!value.isEmpty())
                check->box->setChecked(isTrueText(value));
            else if (check->whenUnset)
                check->box->setChecked(check->whenUnset(state));
        } else if (const auto* picked = std::get_if<Picked>(&binding.control)) {
            const auto it = state.pictures.constFind(field);
            if (it == state.pictures.constEnd())
                continue;
            pictures_.restore(field, *it);
            if (picked->box)
                showPictureSource(*picked->box, *it);
        } else if (const auto* shown = std::get_if<BoxPicture>(&binding.control)) {
            if (const auto it = state.pictures.constFind(field); it != state.pictures.constEnd())
                showPictureSource(*shown->box, *it);
        } else if (const auto* list = std::get_if<List>(&binding.control)) {
            QList<ListEntry> entries = listEntries(state, *list->list);
            if (entries.isEmpty() && missing == MissingList::Keep)
                continue;
            const QList<ListEntry> start = startEntries(*list->screen, *list->list);
            for (qsizetype index = 0; index < std::min(entries.size(), start.size()); ++index)
                for (auto it = start[index].fields.cbegin(); it != start[index].fields.cend(); ++it)
                    if (!entries[index].fields.contains(it.key()))
                        entries[index].fields.insert(it.key(), it.value());
            list->editor->setEntries(entries);
        } else if (const auto it = state.fields.constFind(field); it != state.fields.constEnd()) {
            setText(binding, *it);
        }
    }
}

} // namespace pictavo
