#pragma once
// The browser build's C++ library (emscripten 3.1.6's libc++) declares no floating-point
// to_chars/from_chars, and a float would silently pick the deleted bool overload. This header,
// put before every file of the browser build, gives those calls the same meaning: the shortest
// text that reads back as the same value, and a strict parse (no leading blanks or '+'). The
// browser's C library knows only the C locale, so printf and strtod are locale-blind there.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace tiara_web {
template <typename T>
inline to_chars_result shortest(char* first, char* last, T value, int maxDigits) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        T back{};
        if constexpr (sizeof(T) == sizeof(float)) back = std::strtof(buf, nullptr);
        else back = std::strtod(buf, nullptr);
        if (back == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, std::size_t(n));
    return {first + n, errc()};
}

template <typename T>
inline from_chars_result parse(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    const std::size_t used = std::size_t(end - text.c_str());
    if (used == 0) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + used, errc::result_out_of_range};
    value = T(d);
    return {first + used, errc()};
}
}  // namespace tiara_web

inline to_chars_result to_chars(char* first, char* last, float value) {
    return tiara_web::shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tiara_web::shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tiara_web::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tiara_web::parse(first, last, value);
}

}  // namespace std
