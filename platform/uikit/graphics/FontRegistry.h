#pragma once
// The fonts text is set in. Rendering must be the same on every machine,
// so text uses a private font configuration that holds only the DejaVu
// fonts of the fonts-dejavu-core package (sans, sans bold, mono, serif),
// with hinting off and grey antialiasing. When those files are missing
// the system's configuration is used and a warning is printed once.
//
// Thread-safety: main thread only (pango's font maps are not thread-safe).

#include <string>
#include <vector>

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

private:
    FontRegistry();
    PangoFontMap* m_fontMap { nullptr };
    PangoContext* m_context { nullptr };
    cairo_font_options_t* m_options { nullptr };
    bool m_pinned { false };
};
