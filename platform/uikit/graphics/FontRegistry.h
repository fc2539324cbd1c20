#pragma once
// The fonts text is set in. Rendering must be the same on every machine,
// so text uses a private font configuration that holds only the DejaVu
// fonts of the fonts-dejavu-core package (sans, sans bold, mono, serif),
// and WenQuanYi Micro Hei (fonts-wqy-microhei) for the Chinese and
// full-width characters DejaVu lacks, with hinting off and grey antialiasing. When those files are missing
// the system's configuration is used and a warning is printed once.
//
// The app adds fonts of its own (the icon font) with registerAppFont: the
// file joins the configuration in place of an earlier file of the same
// family, in one step, so text of that family never falls back meanwhile.
//
// Thread-safety: main thread only (pango's font maps are not thread-safe).

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _cairo_font_options cairo_font_options_t;

class FontRegistry {
public:
    static FontRegistry& shared();

    PangoFontMap* fontMap() const { return m_fontMap; }
    // A context for measuring and drawing (72 dpi: one point per unit).
    PangoContext* context() const { return m_context; }
    const cairo_font_options_t* fontOptions() const { return m_options; }
    // True when the pinned fonts were found.
    bool isPinned() const { return m_pinned; }
    std::vector<std::string> familyNames() const;
    bool hasFamily(const std::string& family) const;

    // Adds (or replaces, by family) an app font; the file is checked with
    // FreeType first. The fonts already laid out keep their glyphs until
    // they are drawn again.
    Status registerAppFont(const std::string& path);
    // Forgets the app font of a family (false when there was none).
    bool unregisterAppFamily(const std::string& family);

private:
    FontRegistry();
    Status rebuildConfiguration();
    // Family -> file of the fonts the app registered.
    std::vector<std::pair<std::string, std::string>> m_appFonts;
    PangoFontMap* m_fontMap { nullptr };
    PangoContext* m_context { nullptr };
    cairo_font_options_t* m_options { nullptr };
    bool m_pinned { false };
};
