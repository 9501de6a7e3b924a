#pragma once
// The Arabic text shaper: turns Arabic-script text into the form a left-to-right renderer
// draws correctly. FriBidi joins the letters (contextual presentation forms and the lam-alef
// ligatures) and puts each line in visual order; we add what it leaves to the caller: dropping
// the diacritics and writing digits as Eastern Arabic digits.
//
//   text->set_text(shaper::shape(words, tashkeel, hinduNumbers));
#include <string>
#include <string_view>

namespace tharvos::shaper {

// `text` (UTF-8) in display form, line by line: a line's direction follows its first strong
// letter, so a line of Latin text stays as it was. With `keep_diacritics` false the Arabic
// marks (fatha, damma, kasra, shadda, sukun, tanwin, ...) are left out; with
// `eastern_digits` the digits 0 to 9 become U+0660 to U+0669. Bytes that are not UTF-8 are
// shown as U+FFFD.
std::string shape(std::string_view text, bool keep_diacritics, bool eastern_digits);

}  // namespace tharvos::shaper
