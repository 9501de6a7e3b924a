/*
 * Keeps the language panel in step with two stored integers: the chosen number and a flag that the
 * panel has started before. Starting reads both; a later choice comes through _SelectLanguage,
 * which stores the number and then updates the button, the code texts and the tile colours.
 */
#include "game/controls/select_language.hpp"

#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {

constexpr int32_t kNone = -1;

void set_shown(Object* object, bool shown) {
    if (!object) return;
    if (shown) object->show();
    else object->hide();
}

}  // namespace

void SelectLanguage::on_start() {
    const int32_t stored = store().get_int(keys::kLangNo);
    // The first start marks no tile and shows the button, though the code texts already follow the
    // stored number. Setting the flag makes later starts mark the stored tile.
    if (store().get_int(keys::kFT) == 1) {
        set_shown(OkBtn, false);
        mark(stored);
    } else {
        set_shown(OkBtn, true);
        mark(kNone);
        store().set_int(keys::kFT, 1);
    }
    show_code(stored);
}

void SelectLanguage::_SelectLanguage(int32_t LangNo) {
    store().set_int(keys::kLangNo, LangNo);
    set_shown(OkBtn, false);
    show_code(LangNo);
    mark(LangNo);
}

void SelectLanguage::mark(int32_t chosen) {
    // kNone equals no index, so it turns the tiles grey; empty slots and tiles without an Image
    // are skipped.
    for (std::size_t i = 0; i < LangPatti.size(); ++i) {
        Image* image = LangPatti[i] ? LangPatti[i]->get<Image>() : nullptr;
        if (image) image->color = static_cast<int32_t>(i) == chosen ? kChosen : kOther;
    }
}

// A number that is no language's (a damaged store, a control bound to a tile that is not
// there) leaves the codes as they are.
void SelectLanguage::show_code(int32_t chosen) {
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= LangCodeStr.size()) return;
    const std::string& code = LangCodeStr[static_cast<std::size_t>(chosen)];
    for (Text* text : {LanguageCode, LanguageCode2})
        if (text) text->set_text(code);
}

THARVOS_BEHAVIOUR(SelectLanguage) {
    type.field("LangPatti", &SelectLanguage::LangPatti)
        .field("OkBtn", &SelectLanguage::OkBtn)
        .field("LangCodeStr", &SelectLanguage::LangCodeStr)
        .field("LanguageCode", &SelectLanguage::LanguageCode)
        .field("LanguageCode2", &SelectLanguage::LanguageCode2)
        .op("_SelectLanguage", &SelectLanguage::_SelectLanguage);
}

}  // namespace tharvos
