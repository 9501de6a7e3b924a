#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

class Text;

// A UI drop-down list: its options, the selected one, and the text that shows the selected
// option while the list is closed (its caption).
//
// The open list is scene content: `list`, an object under the drop-down, hidden in the scene,
// shown only while it is open and drawn over everything (give it UiOnTop), holding one row per
// option. Row i shows
// option i in its label (the Text on the row or on its first child that has one) and the
// selected row's image takes `selected_color`; rows without an option are hidden. Each row is a
// button whose bindings do what choosing it means, ending with `Dropdown.Choose` i; the
// caption's button calls `Dropdown.Toggle`. While the list is open a click anywhere else only
// closes it (UiEvents).
class Dropdown : public Behaviour {
public:
    std::vector<std::string> options;
    int32_t value = 0;  // the selected option's index
    Text* caption = nullptr;
    Object* list = nullptr;
    std::vector<Object*> rows;
    // When set, the store's integer under this key is the selected index, read again each time
    // the drop-down shows (a choice made elsewhere, such as the language tiles, is followed).
    std::string value_key;
    Color row_color{0.2f, 0.24f, 0.29f, 1.0f};
    Color selected_color{0.0f, 0.55f, 0.25f, 1.0f};

    bool is_open() const;
    void Show();
    void Hide();
    void Toggle();
    // Selects option `index` (ignored outside the options) and closes the list.
    void Choose(int32_t index);
    // Rows, highlight and caption as the options and the selection stand.
    void refresh_rows();

private:
    void on_start() override;
    void on_enable() override;
    void read_value();
    void show_caption();
};

}  // namespace tharvos
