/*
 * Turns a lens description into a checked value and back into text. Parsing splits the text into
 * tokens, takes the first five by position, then walks the rest as keyed fields in whatever order
 * they come, and stops at the first error. Out-of-range values are refused, not clamped. Writing
 * leaves out fields at their defaults, and parsing the text of a parsed lens gives an equal lens.
 */
#include "platform/vision/FisheyeLensTemplate.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHalfFisheye = 7;
constexpr int kLargestPicture = 16384;

NSError grammar(std::string message) { return NSError(kFisheyeLensErrorDomain, 1, std::move(message)); }
NSError range(std::string message) { return NSError(kFisheyeLensErrorDomain, 2, std::move(message)); }

// The tokens are views into `text`, so they last only as long as the caller's characters. A
// newline does not separate tokens; it stays inside one.
std::vector<std::string_view> tokens(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        // Trailing blanks end the scan with nothing collected; without this test "7 " would also
        // yield an empty token.
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

Result<double> number(std::string_view token)
{
    double value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars stops at the first character it cannot use, so "53x" reads 53 and is refused for
    // its leftover. It also accepts "inf" and "nan", and a NaN would slip past the range
    // comparisons in parse.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::unexpected(grammar("\"" + std::string(token) + "\" is not a number"));
    return value;
}

Result<int> whole(std::string_view token)
{
    int value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // "1072.0" is refused because reading stops at the point; a value too large for int comes back
    // as an error code.
    if (error != std::errc() || end != token.data() + token.size())
        return std::unexpected(grammar("\"" + std::string(token) + "\" is not a whole number"));
    return value;
}

std::string shortest(double value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

} // namespace

Result<FisheyeLensTemplate> FisheyeLensTemplate::parse(std::string_view text)
{
    auto parts = tokens(text);
    if (parts.size() < 5)
        return std::unexpected(grammar("a lens template starts with five numbers: cx cy radius width height"));
    FisheyeLensTemplate lens;
    JV_TRY(lens.centreX, number(parts[0]));
    JV_TRY(lens.centreY, number(parts[1]));
    JV_TRY(lens.radius, number(parts[2]));
    JV_TRY(lens.width, whole(parts[3]));
    JV_TRY(lens.height, whole(parts[4]));
    // Checked before the centre, which is measured against this width and height.
    if (lens.width < 1 || lens.height < 1 || lens.width > kLargestPicture || lens.height > kLargestPicture)
        return std::unexpected(range("the picture size must be 1 to 16384 pixels each way"));
    if (lens.radius <= 0 || lens.radius > kLargestPicture)
        return std::unexpected(range("the image circle's radius must be above 0"));
    if (lens.centreX < 0 || lens.centreX > lens.width || lens.centreY < 0 || lens.centreY > lens.height)
        return std::unexpected(range("the image circle's centre lies outside the picture"));

    bool seenType = false, seenField = false, seenDistortion = false;
    std::size_t i = 5;
    // A field's values: what follows its "X:" in the same token, then the next
    // tokens.
    auto values = [&](std::string_view rest, std::size_t count) -> Result<std::vector<std::string_view>> {
        // "T:7" arrives with `rest` holding "7" and takes no more tokens; "T: 7" arrives with it
        // empty and takes the next one. Taking advances the shared `i`, so the outer loop resumes
        // after the values.
        std::vector<std::string_view> out;
        if (!rest.empty())
            out.push_back(rest);
        while (out.size() < count && i < parts.size())
            out.push_back(parts[i++]);
        if (out.size() < count)
            return std::unexpected(grammar("a field ends before its values"));
        return out;
    };
    while (i < parts.size()) {
        std::string_view token = parts[i++];
        if (token.size() < 2 || token[1] != ':')
            return std::unexpected(grammar("\"" + std::string(token) + "\" is not a field (T:, F: or D:)"));
        char key = token[0];
        std::string_view rest = token.substr(2);
        // An unknown key binds to seenDistortion here, but the next test returns before the flag
        // is read or set.
        bool& seen = key == 'T' ? seenType : key == 'F' ? seenField : seenDistortion;
        if (key != 'T' && key != 'F' && key != 'D')
            return std::unexpected(
                grammar("\"" + std::string(token.substr(0, 2)) + "\" is not a field (T:, F: or D:)"));
        if (seen)
            return std::unexpected(grammar(std::string(1, key) + ": appears twice"));
        seen = true;
        if (key == 'T') {
            JV_TRY(auto v, values(rest, 1));
            JV_TRY(lens.type, whole(v[0]));
            if (lens.type != kHalfFisheye)
                return std::unexpected(
                    NSError(kFisheyeLensErrorDomain, 3, "lens type " + std::to_string(lens.type) + " is not known"));
        } else if (key == 'F') {
            JV_TRY(auto v, values(rest, 1));
            JV_TRY(lens.fieldOfViewDegrees, number(v[0]));
            if (lens.fieldOfViewDegrees < 60 || lens.fieldOfViewDegrees > 220)
                return std::unexpected(range("the field of view must be 60 to 220 degrees"));
        } else {
            JV_TRY(auto v, values(rest, 4));
            for (std::size_t k = 0; k < 4; ++k) {
                JV_TRY(lens.distortion[k], number(v[k]));
                if (std::fabs(lens.distortion[k]) > 10)
                    return std::unexpected(range("a distortion term must lie within ±10"));
            }
        }
    }
    if (!seenType)
        return std::unexpected(grammar("the lens type (T:) is missing"));
    return lens;
}

std::string FisheyeLensTemplate::text() const
{
    std::string out = shortest(centreX) + " " + shortest(centreY) + " " + shortest(radius) + " " + std::to_string(width)
        + " " + std::to_string(height) + " T: " + std::to_string(type);
    // An "F: 180" that was parsed is not written back; the lens still compares equal.
    if (fieldOfViewDegrees != 180)
        out += " F: " + shortest(fieldOfViewDegrees);
    // One non-zero term writes all four, since parse wants four values after D:.
    if (distortion != std::array<double, 4> { 0, 0, 0, 0 }) {
        out += " D:";
        for (double k : distortion)
            out += " " + shortest(k);
    }
    return out;
}
