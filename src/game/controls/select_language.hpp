#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

class Text;

// The language panel: one tile per language, the chosen one marked, and the chosen
// language's code in two texts. Which language the texts show is the language switch's
// (each tile's control calls both); this keeps the panel's look and the chosen tile's number.
class SelectLanguage : public Behaviour {
public:
    static constexpr Color kChosen{0.0f, 180 / 255.0f, 0.0f, 1.0f};
    static constexpr Color kOther{73 / 255.0f, 73 / 255.0f, 73 / 255.0f, 1.0f};

    std::vector<Object*> LangPatti;    // tile i stands for language i; each carries an Image
    Object* OkBtn = nullptr;           // shown until a language has been chosen
    std::vector<std::string> LangCodeStr;  // the code of language i
    Text* LanguageCode = nullptr;
    Text* LanguageCode2 = nullptr;

    void _SelectLanguage(int32_t LangNo);

private:
    void on_start() override;  // the panel's look from the stored keys
    void mark(int32_t chosen);   // the chosen tile (none for -1) green, the others grey
    void show_code(int32_t chosen);
};

}  // namespace tharvos
