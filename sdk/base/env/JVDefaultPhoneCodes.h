#pragma once
// The default phone-code list as the JSON literal the app ships with: one
// object per country with "a" (ISO 3166-1 alpha-2), "c" (calling code) and
// "n" (English name), some also with "r" (a region code).
//
// Thread-safety: constant data.

#include <string_view>

class JVDefaultPhoneCodes {
public:
    static std::string_view json();
};
