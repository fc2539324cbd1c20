#pragma once
// The ids a condition keeps as one comma-separated text ("7,9"), as a list;
// empty pieces are dropped.
//
//   auto ids = jv_conditionIdList("7,9");   // {"7", "9"}
//
// Thread-safety: pure.

#include <string>
#include <vector>

inline std::vector<std::string> jv_conditionIdList(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t start = 0; start <= text.size();) {
        auto cut = text.find(',', start);
        std::string piece = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (!piece.empty())
            out.push_back(piece);
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    return out;
}
