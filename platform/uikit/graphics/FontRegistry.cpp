/*
 * Keeps one Pango font map, with a context and font options set for even, unhinted text, and
 * points it at a private fontconfig configuration that holds the DejaVu files, the fallbacks and
 * any app fonts. If no DejaVu file can be added it falls back to the system's fonts, and app fonts
 * are then refused. Registering or removing an app font edits a list and then builds a whole new
 * configuration from it, since fontconfig offers no call to take out a single file.
 */
#include "platform/uikit/graphics/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/uikit/graphics/FontFile.h"
#include "platform/uikit/graphics/FontWorkUnwatched.h"

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFontFiles[] = {
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf",
    "DejaVuSerif-Bold.ttf",
};
// DejaVu has no Chinese, no full-width punctuation and no colour emoji:
// fontconfig falls back to these for those characters only, so Latin text
// draws as before.
constexpr const char* kFallbackFiles[] = { "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf" };

// A colour emoji font holds bitmaps of one size (a 109-pixel strike): without
// a scale, fontconfig hands it over at that size, an emoji drew five times
// its text's size and the row it stood in went blank. The rule the system's
// own configuration carries for bitmap fonts: the strike is scaled by the
// asked pixel size over its own, so an emoji stands as tall as its text.
constexpr const char* kScaleBitmapStrikes = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";

// Must be run on each new configuration, as the rule lives in the configuration itself. For
// 16-pixel text and a 109-pixel strike the factor is 16/109, about 0.15.
void scaleBitmapStrikes(FcConfig* config)
{
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kScaleBitmapStrikes), FcTrue);
}

// The DejaVu files added (the fallback is not counted: DejaVu decides
// whether text is pinned).
int addPinnedFonts(FcConfig* config)
{
    int added = 0;
    for (const char* file : kFontFiles) {
        std::string path = std::string(kFontDir) + file;
        if (std::filesystem::exists(path) && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
            ++added;
    }
    for (const char* path : kFallbackFiles)
        if (std::filesystem::exists(path))
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path));
    return added;
}

} // namespace

// The object is created on first use and never deleted, so code that still draws text during
// program exit finds it alive.
FontRegistry& FontRegistry::shared()
{
    static FontRegistry& registry = *new FontRegistry();
    return registry;
}

FontRegistry::FontRegistry()
{
    FontWorkUnwatched unwatched;
    FcConfig* config = FcConfigCreate();
    scaleBitmapStrikes(config);
    int added = addPinnedFonts(config);
    m_fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    // The private configuration is installed only if at least one DejaVu file went in. Otherwise
    // this map is dropped for a default one that uses the system's fonts, and m_pinned stays
    // unset.
    if (added > 0 && m_fontMap) {
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), config);
        m_pinned = true;
    } else {
        std::fprintf(stderr, "text: DejaVu fonts not found in %s; using the system fonts (rendering may differ)\n", kFontDir);
        if (m_fontMap)
            g_object_unref(m_fontMap);
        m_fontMap = pango_cairo_font_map_new();
    }
    // The font map took its own reference in set_config, so this drops only ours.
    FcConfigDestroy(config);
    // At 72 dots per inch one point equals one unit, so a 12-point font is 12 units tall. The
    // context is given the same value below.
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_fontMap), 72);
    m_context = pango_font_map_create_context(m_fontMap);
    m_options = cairo_font_options_create();
    cairo_font_options_set_antialias(m_options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, and with glyph positions left unrounded below, advances grow in proportion
    // to the font size, so text measured at one scale fits at another.
    cairo_font_options_set_hint_style(m_options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(m_options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_context, m_options);
    pango_cairo_context_set_resolution(m_context, 72);
    pango_context_set_round_glyph_positions(m_context, FALSE);
}

std::vector<std::string> FontRegistry::familyNames() const
{
    FontWorkUnwatched unwatched;
    std::vector<std::string> names;
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(m_fontMap, &families, &n);
    for (int i = 0; i < n; ++i)
        names.emplace_back(pango_font_family_get_name(families[i]));
    // Only the array is ours to free; the families in it belong to the font map.
    g_free(families);
    return names;
}

// Ignores the case of ASCII letters, while unregisterAppFamily needs the exact name.
bool FontRegistry::hasFamily(const std::string& family) const
{
    for (const auto& n : familyNames())
        if (g_ascii_strcasecmp(n.c_str(), family.c_str()) == 0)
            return true;
    return false;
}

// The key is the family name read from the file, so a second file of the same family replaces the
// first instead of standing beside it.
Status FontRegistry::registerAppFont(const std::string& path)
{
    JV_TRY(auto info, FontFile::inspect(path));
    auto it = std::find_if(m_appFonts.begin(), m_appFonts.end(), [&](const auto& f) { return f.first == info.familyName; });
    if (it != m_appFonts.end())
        it->second = path;
    else
        m_appFonts.emplace_back(info.familyName, path);
    return rebuildConfiguration();
}

bool FontRegistry::unregisterAppFamily(const std::string& family)
{
    auto it = std::find_if(m_appFonts.begin(), m_appFonts.end(), [&](const auto& f) { return f.first == family; });
    if (it == m_appFonts.end())
        return false;
    m_appFonts.erase(it);
    (void)rebuildConfiguration();
    return true;
}

Status FontRegistry::rebuildConfiguration()
{
    FontWorkUnwatched unwatched;
    if (!m_pinned)
        return makeError("FontRegistry", 1, "the pinned fonts are missing; app fonts are not added to the system's");
    FcConfig* config = FcConfigCreate();
    scaleBitmapStrikes(config);
    addPinnedFonts(config);
    bool added = true;
    // The call stands before `&& added` so that one refused file does not stop the later ones from
    // being tried.
    for (const auto& [family, path] : m_appFonts)
        added = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) && added;
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), config);
    FcConfigDestroy(config);
    // Fonts already looked up come from the old configuration; without clearing them and
    // announcing the change, text would go on using those results.
    pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(m_fontMap));
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(m_fontMap));
    // The new configuration is in place by now, so the error reports a refused file while the
    // accepted ones are already usable.
    if (!added)
        return makeError("FontRegistry", 2, "fontconfig refused an app font");
    return {};
}
