// What the web build's C++ library (libc++ 13, with clang 14) lacks of what the game uses, in
// the names the game uses, so that one version of the code builds on both toolchains. Every C++
// file of the web build includes it first (cmake/web/toolchain.cmake); where the library has a
// piece itself, that piece is left out here.
//   - the std::ranges algorithms the game calls, and std::views::reverse on a container or view
//     (libc++ 15 has them)
//   - std::to_chars and std::from_chars for float and double (libc++ 13 has integers only)
// <coroutine> is the header of that name beside this one.
#pragma once
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {
namespace tharvos_compat {

// Applies the projection, then the predicate, like the ranges algorithms do.
template <class Pred, class Proj>
auto projected_test(Pred& pred, Proj& proj) {
    return [&](auto&& item) -> bool { return std::invoke(pred, std::invoke(proj, item)); };
}
template <class Value, class Proj>
auto projected_equal(const Value& value, Proj& proj) {
    return [&](auto&& item) -> bool { return std::invoke(proj, item) == value; };
}

struct find_fn {
    template <input_range R, class T, class Proj = identity>
    borrowed_iterator_t<R> operator()(R&& r, const T& value, Proj proj = {}) const {
        return std::find_if(ranges::begin(r), ranges::end(r), projected_equal(value, proj));
    }
};
struct find_if_fn {
    template <input_range R, class Pred, class Proj = identity>
    borrowed_iterator_t<R> operator()(R&& r, Pred pred, Proj proj = {}) const {
        return std::find_if(ranges::begin(r), ranges::end(r), projected_test(pred, proj));
    }
};
struct count_fn {
    template <input_range R, class T, class Proj = identity>
    range_difference_t<R> operator()(R&& r, const T& value, Proj proj = {}) const {
        return std::count_if(ranges::begin(r), ranges::end(r), projected_equal(value, proj));
    }
};
struct count_if_fn {
    template <input_range R, class Pred, class Proj = identity>
    range_difference_t<R> operator()(R&& r, Pred pred, Proj proj = {}) const {
        return std::count_if(ranges::begin(r), ranges::end(r), projected_test(pred, proj));
    }
};
struct any_of_fn {
    template <input_range R, class Pred, class Proj = identity>
    bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return std::any_of(ranges::begin(r), ranges::end(r), projected_test(pred, proj));
    }
};
struct all_of_fn {
    template <input_range R, class Pred, class Proj = identity>
    bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return std::all_of(ranges::begin(r), ranges::end(r), projected_test(pred, proj));
    }
};
struct none_of_fn {
    template <input_range R, class Pred, class Proj = identity>
    bool operator()(R&& r, Pred pred, Proj proj = {}) const {
        return std::none_of(ranges::begin(r), ranges::end(r), projected_test(pred, proj));
    }
};
struct sort_fn {
    template <random_access_range R, class Comp = ranges::less, class Proj = identity>
    borrowed_iterator_t<R> operator()(R&& r, Comp comp = {}, Proj proj = {}) const {
        std::sort(ranges::begin(r), ranges::end(r), [&](auto&& a, auto&& b) -> bool {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        });
        return ranges::end(r);
    }
};
struct move_fn {
    // The game only reads the output iterator; the input's end is not handed back.
    template <input_range R, class Out>
    Out operator()(R&& r, Out out) const {
        return std::move(ranges::begin(r), ranges::end(r), std::move(out));
    }
};

}  // namespace tharvos_compat

inline constexpr tharvos_compat::find_fn find{};
inline constexpr tharvos_compat::find_if_fn find_if{};
inline constexpr tharvos_compat::count_fn count{};
inline constexpr tharvos_compat::count_if_fn count_if{};
inline constexpr tharvos_compat::any_of_fn any_of{};
inline constexpr tharvos_compat::all_of_fn all_of{};
inline constexpr tharvos_compat::none_of_fn none_of{};
inline constexpr tharvos_compat::sort_fn sort{};
inline constexpr tharvos_compat::move_fn move{};

}  // namespace std::ranges

namespace std::views {

struct tharvos_reverse_fn {
    template <ranges::bidirectional_range R>
    auto operator()(R&& r) const {
        using Iterator = std::reverse_iterator<ranges::iterator_t<R>>;
        return ranges::subrange<Iterator>(Iterator(ranges::end(r)), Iterator(ranges::begin(r)));
    }
};
inline constexpr tharvos_reverse_fn reverse{};

}  // namespace std::views

namespace std {
namespace tharvos_compat {

// The C library parses in the "C" locale, which the web build never leaves. What it accepts
// beyond from_chars (leading blanks, a plus sign, hexadecimal) is refused here, so the two
// toolchains read the same texts alike.
template <class Float>
from_chars_result parse_float(const char* first, const char* last, Float& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    // "0x..." is a zero followed by other text for from_chars.
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        text.resize(static_cast<std::size_t>(digits - first) + 1);
    char* end = nullptr;
    errno = 0;
    const Float parsed = [&] {
        if constexpr (is_same_v<Float, float>) return std::strtof(text.c_str(), &end);
        else return std::strtod(text.c_str(), &end);
    }();
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

// The shortest text that reads back as the same value.
template <class Float>
to_chars_result print_float(char* first, char* last, Float value) {
    char text[40];
    constexpr int kMost = is_same_v<Float, float> ? 9 : 17;
    int length = 0;
    for (int digits = 1; digits <= kMost; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        Float back{};
        if (parse_float(text, text + length, back).ec == errc{} && back == value) break;
    }
    if (length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, errc{}};
}

}  // namespace tharvos_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tharvos_compat::parse_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tharvos_compat::parse_float(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return tharvos_compat::print_float(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tharvos_compat::print_float(first, last, value);
}

}  // namespace std

#endif
