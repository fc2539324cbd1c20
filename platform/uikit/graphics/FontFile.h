#pragma once
// FontFile: what FreeType makes of a font file before the app trusts it:
// its family name, style and glyph count. A file FreeType cannot open as a
// scalable font is an error, so a download that is not a font never
// reaches the renderer.
//
//   JV_TRY(auto info, FontFile::inspect(path));
//   if (info.familyName != "iconfont") ...
//
// Thread-safety: any thread (each call has its own FreeType library).

#include <filesystem>
#include <string>

#include "platform/foundation/NSError.h"

struct FontFileInfo {
    std::string familyName;
    std::string styleName;
    long glyphCount { 0 };
};

class FontFile {
public:
    static Result<FontFileInfo> inspect(const std::filesystem::path& path);
};
