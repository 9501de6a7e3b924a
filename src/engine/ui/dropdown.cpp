/*
 * Keeps a drop-down's rows, highlight and caption in step with its options and selected index.
 * Showing, choosing, starting and enabling all go through refresh_rows(), while the caption is
 * rewritten only by a choice or a read from the store.
 */
#include "engine/ui/dropdown.hpp"

#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

namespace {

// Looks on the row itself, then on its direct children only; null if neither has a Text.
Text* row_label(Object& row) {
    if (Text* text = row.get<Text>()) return text;
    for (Object* child : row.children())
        if (Text* text = child->get<Text>()) return text;
    return nullptr;
}

}  // namespace

bool Dropdown::is_open() const { return list && list->active(); }

void Dropdown::Show() {
    refresh_rows();
    if (list) list->show();
}

void Dropdown::Hide() {
    if (list) list->hide();
}

void Dropdown::Toggle() {
    if (is_open()) Hide();
    else Show();
}

void Dropdown::Choose(int32_t index) {
    // An index outside the options keeps the old selection, but the list still closes.
    if (index >= 0 && static_cast<std::size_t>(index) < options.size()) value = index;
    refresh_rows();
    show_caption();
    Hide();
}

void Dropdown::refresh_rows() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Object* row = rows[i];
        if (!row) continue;
        // With 3 options and 5 rows, rows 3 and 4 are hidden; options beyond the last row are not
        // displayed.
        row->set_active(i < options.size());
        if (i >= options.size()) continue;
        if (Text* label = row_label(*row)) label->set_text(options[i]);
        if (Image* image = row->get<Image>()) image->color = static_cast<int32_t>(i) == value ? selected_color : row_color;
    }
}

void Dropdown::show_caption() {
    // An index from the store may lie outside the options; the caption then stays as it was.
    if (caption && value >= 0 && static_cast<std::size_t>(value) < options.size())
        caption->set_text(options[static_cast<std::size_t>(value)]);
}

// The caption stays as the scene wrote it until a choice, unless the selection comes from the
// store, which the scene cannot know.
void Dropdown::read_value() {
    if (value_key.empty()) return;
    // Choose does not write this key, so a choice not saved to the store elsewhere is overwritten
    // here at the next enable.
    value = store().get_int(value_key);
    show_caption();
}

void Dropdown::on_start() {
    read_value();
    refresh_rows();
}

void Dropdown::on_enable() {
    read_value();
    refresh_rows();
}

THARVOS_BEHAVIOUR(Dropdown) {
    type.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("caption", &Dropdown::caption)
        .field("list", &Dropdown::list)
        .field("rows", &Dropdown::rows)
        .field("value_key", &Dropdown::value_key)
        .field("row_color", &Dropdown::row_color)
        .field("selected_color", &Dropdown::selected_color)
        .op("Show", &Dropdown::Show)
        .op("Hide", &Dropdown::Hide)
        .op("Toggle", &Dropdown::Toggle)
        .op("Choose", &Dropdown::Choose);
}

}  // namespace tharvos
