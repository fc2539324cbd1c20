/*
 * Opens the first face of a file with a FreeType library made for this call, copies out its facts
 * and closes both again, then judges whether it is usable.
 */
#include "platform/uikit/graphics/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
constexpr const char* kDomain = "FontFile";
}

Result<FontFileInfo> FontFile::inspect(const std::filesystem::path& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return std::unexpected(NSError(kDomain, 1, "FreeType cannot start"));
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library, path.c_str(), 0, &face);
    if (error != 0) {
        FT_Done_FreeType(library);
        return std::unexpected(NSError(kDomain, 2, "not a font file: " + path.filename().string()));
    }
    FontFileInfo info;
    // The names belong to the face and may be null, so they are copied into strings, and the
    // scalable flag read, before FT_Done_Face frees them.
    info.familyName = face->family_name ? face->family_name : "";
    info.styleName = face->style_name ? face->style_name : "";
    info.glyphCount = face->num_glyphs;
    const bool scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!scalable || info.glyphCount <= 0 || info.familyName.empty())
        return std::unexpected(NSError(kDomain, 3, "not a usable outline font: " + path.filename().string()));
    return info;
}
