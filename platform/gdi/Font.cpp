/*
 * Turns a LOGFONT request into a scaled cairo font with Windows text metrics, and measures text
 * with it. Create shares equal requests through a cache; on a miss, Load opens the nearest face,
 * measures its proportions, scales it to the requested height and width, and fills the metrics,
 * each step using the results of the one before. Widths of single bytes then come from a table,
 * while UTF-8 characters go through GlyphOf, which remembers glyphs and turns to fallback faces
 * for those the font lacks. The fallback and digit fonts are made on first use and live as long as
 * the font.
 */
#include "gdi/Font.h"

#include "gdi/FallbackFaces.h"
#include "kernel/CharacterCells.h"
#include "kernel/Codepage1252.h"
#include "kernel/Utf8.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <vector>
#include FT_FREETYPE_H
#include <map>

namespace {

// Load clamps the em size to these limits, so an extreme height still yields a font and the
// metrics stay within their 16 bits: 2000 at a cell ratio of 1.2 is 2400.
constexpr double MinEmSize = 1.0;
constexpr double MaxEmSize = 2000.0;
constexpr double ProbeEmSize = 256.0;
// A request without a height gets the size of the system font.
constexpr int DefaultCellHeight = 16;

// A stray byte's value is shown in digits about this part of the face's size.
constexpr double DigitScale = 0.55;

constexpr const char* MonospaceFamily = "DejaVu Sans Mono";
constexpr const char* SansFamily = "DejaVu Sans";

// Face names the editor's settings and dialogs use, and the Linux faces that stand in for them.
struct FaceAlias {
    const char* name;
    const char* family;
};
// The names must be lowercase, as MatchPattern compares them with the lowercased request.
constexpr FaceAlias FaceAliases[] = {
    {"fixedsys", MonospaceFamily}, {"courier", MonospaceFamily}, {"courier new", MonospaceFamily},
    {"terminal", MonospaceFamily}, {"system", SansFamily},       {"helv", SansFamily},
    {"ms sans serif", SansFamily}, {"helvetica", SansFamily},    {"arial", SansFamily},
};

std::string Lowercase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A face name that fills the whole array has no terminator, so the length is bounded by
// LF_FACESIZE.
std::string FaceNameOf(const LOGFONT& font) {
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

// The low two bits hold the pitch and the high four the family; either one is enough to ask for
// fixed pitch.
bool WantsFixedPitch(const LOGFONT& font) {
    return (font.lfPitchAndFamily & 0x03) == FIXED_PITCH ||
           (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

// Weights between two steps go to the heavier one: 450 becomes medium. FW_DONTCARE is 0 and has to
// be replaced first, or it would come out as extra light.
int FontconfigWeight(int weight) {
    if (weight == FW_DONTCARE)
        weight = FW_NORMAL;
    if (weight <= FW_EXTRALIGHT)
        return FC_WEIGHT_EXTRALIGHT;
    if (weight <= FW_LIGHT)
        return FC_WEIGHT_LIGHT;
    if (weight <= FW_NORMAL)
        return FC_WEIGHT_REGULAR;
    if (weight <= FW_MEDIUM)
        return FC_WEIGHT_MEDIUM;
    if (weight <= FW_SEMIBOLD)
        return FC_WEIGHT_DEMIBOLD;
    if (weight <= FW_BOLD)
        return FC_WEIGHT_BOLD;
    return FC_WEIGHT_BLACK;
}

// The nearest installed face: the alias or the named face first, then a generic one that suits
// the requested pitch, so a missing face still yields a usable font.
FcPattern* MatchPattern(const LOGFONT& request, const cairo_font_options_t* options) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    std::string face = FaceNameOf(request);
    std::string key = Lowercase(face);
    bool fixed = WantsFixedPitch(request);
    for (const FaceAlias& alias : FaceAliases)
        if (key == alias.name) {
            face = alias.family;
            // An alias settles the pitch as well: "helv" requested with FIXED_PITCH still gets the
            // proportional sans.
            fixed = face == MonospaceFamily;
        }
    auto addFamily = [pattern](const char* family) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    };
    // A named face the system lacks is left to fontconfig's own aliases (a serif for a serif),
    // unless fixed pitch was asked for, which matters more to the editor than the look.
    if (!face.empty())
        addFamily(face.c_str());
    // Families are added in order of preference. An unknown name with fixed pitch gives that name,
    // then the monospace family, then fontconfig's generic one.
    if (face.empty() || fixed)
        addFamily(fixed ? MonospaceFamily : SansFamily);
    if (fixed)
        addFamily("monospace");
    FcPatternAddInteger(pattern, FC_WEIGHT, FontconfigWeight(request.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, request.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Has to stand between the two substitutions: the configuration's choices come first, and the
    // defaults fill in only what is still unset.
    cairo_ft_font_options_substitute(options, pattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is a new pattern that the caller must destroy.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

cairo_font_options_t* TextOptions() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Makes cairo round advances to whole pixels, in keeping with the integer widths used here.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    return options;
}

cairo_scaled_font_t* ScaleFace(cairo_font_face_t* face, double xSize, double ySize,
                               const cairo_font_options_t* options) {
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, xSize, ySize);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    // cairo reports failure through an error object, never a null pointer; it is turned into null
    // here so that callers can test the pointer. A font that is returned belongs to the caller.
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

double GlyphAdvance(cairo_scaled_font_t* scaled, unsigned long index) {
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &extents);
    return extents.x_advance;
}

// How far the ink of the character set's glyphs reaches above and below the baseline: accented
// capitals rise above the face's own ascent in many faces.
void InkReach(cairo_scaled_font_t* scaled, double& above, double& below) {
    // The face is held only while the glyph indexes are looked up and released before cairo
    // measures, since measuring uses the same shared face.
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (!face)
        return;
    std::vector<cairo_glyph_t> glyphs;
    for (int byte = 0x21; byte < 256; ++byte)
        if (unsigned long index =
                FT_Get_Char_Index(face, Codepage1252::ToUnicode(static_cast<unsigned char>(byte))))
            glyphs.push_back(cairo_glyph_t{index, 0, 0});
    cairo_ft_scaled_font_unlock_face(scaled);
    for (const cairo_glyph_t& glyph : glyphs) {
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &ink);
        // Blank glyphs, such as the no-break space, have no ink to count.
        if (ink.width <= 0 || ink.height <= 0)
            continue;
        // y_bearing is negative above the baseline: a bearing of -200 with a height of 250 reaches
        // 200 above and 50 below.
        above = std::max(above, -ink.y_bearing);
        below = std::max(below, ink.height + ink.y_bearing);
    }
}

// The face's ascent and cell height (ascent + descent) per unit of em size, measured unhinted;
// the cell holds every glyph of the character set, so text drawn in it is never cut.
bool FaceProportions(cairo_font_face_t* face, const cairo_font_options_t* options,
                     double& ascentRatio, double& cellRatio) {
    cairo_font_options_t* probeOptions = cairo_font_options_copy(options);
    // Hinting would round the probe's measurements to its own pixel grid and distort the ratios at
    // other sizes. It is turned off in a copy, because the caller still needs its options for the
    // real font.
    cairo_font_options_set_hint_metrics(probeOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(probeOptions, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* probe = ScaleFace(face, ProbeEmSize, ProbeEmSize, probeOptions);
    cairo_font_options_destroy(probeOptions);
    if (!probe)
        return false;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(probe, &extents);
    double above = extents.ascent, below = extents.descent;
    InkReach(probe, above, below);
    cairo_scaled_font_destroy(probe);
    // With 240 above and 64 below at an em of 256, the ascent ratio is 0.9375 and the cell ratio
    // 1.1875.
    ascentRatio = above / ProbeEmSize;
    cellRatio = (above + below) / ProbeEmSize;
    // Load divides by the cell ratio, so zero counts as failure.
    return cellRatio > 0;
}

// Requests that differ only in fields missing from this key share one Font, which keeps the first
// request. Seven numbers of at most eleven characters, each with its separator, take 84 bytes of
// the buffer.
std::string CacheKey(const LOGFONT& f) {
    std::string key = Lowercase(FaceNameOf(f));
    char numbers[96];
    snprintf(numbers, sizeof numbers, "|%d|%d|%d|%d|%d|%d|%d", f.lfHeight, f.lfWidth, f.lfWeight,
             f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfPitchAndFamily);
    return key + numbers;
}

// Weak pointers: the cache keeps no font alive, and a font goes when its last user lets go of it.
std::map<std::string, std::weak_ptr<Font>>& FontCache() {
    static auto* cache = new std::map<std::string, std::weak_ptr<Font>>; // never destroyed
    return *cache;
}

} // namespace

std::shared_ptr<Font> Font::Create(const LOGFONT& request) {
    try {
        std::string key = CacheKey(request);
        auto& cache = FontCache();
        auto found = cache.find(key);
        if (found != cache.end())
            if (auto shared = found->second.lock())
                return shared;
        std::shared_ptr<Font> font(new Font());
        if (!font->Load(request))
            return nullptr;
        // Done on a miss, so that keys of fonts long gone do not pile up. A request that failed to
        // load is not remembered.
        std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
        cache[key] = font;
        return font;
    } catch (...) {
        return nullptr;
    }
}

Font::~Font() {
    // Only the scaled fonts belong to this object; the fallback faces they were made from stay
    // with FallbackFaces.
    for (const Fallback& fallback : fallbacks_)
        cairo_scaled_font_destroy(fallback.scaled);
    if (digits_)
        cairo_scaled_font_destroy(digits_);
    if (scaled_)
        cairo_scaled_font_destroy(scaled_);
    if (face_)
        cairo_font_face_destroy(face_);
}

bool Font::Load(const LOGFONT& request) {
    request_ = request;
    std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> options(
        TextOptions(), cairo_font_options_destroy);
    int spacing = FC_PROPORTIONAL;
    double ascentRatio = 0, cellRatio = 0;
    if (!OpenFace(options.get(), spacing) ||
        !FaceProportions(face_, options.get(), ascentRatio, cellRatio))
        return false;
    int height = request.lfHeight == 0 ? DefaultCellHeight : request.lfHeight;
    // A negative height is the em size itself, a positive one the height of the whole cell. With a
    // cell ratio of 1.25, -16 gives an em of 16, and 16 gives 12.8.
    double em = std::clamp(height < 0 ? -height : height / cellRatio, MinEmSize, MaxEmSize);
    if (!Scale(em, em, options.get()))
        return false;
    // Needs the glyphs measured by the first Scale. A face not marked as monospaced still counts
    // as fixed when its M and i are equally wide; NaturalWidth and FillMetrics depend on the
    // answer.
    fixedPitch_ =
        spacing >= FC_MONO || GlyphAdvance(scaled_, glyphs_[static_cast<unsigned char>('M')]) ==
                                  GlyphAdvance(scaled_, glyphs_[static_cast<unsigned char>('i')]);
    if (request.lfWidth > 0) {
        // Stretch the face so its average character is as wide as asked.
        double natural = NaturalWidth();
        // Only the horizontal size changes: with an em of 16, a natural width of 8 and a requested
        // width of 10, the face is scaled to 20 by 16.
        if (natural > 0 && !Scale(em * request.lfWidth / natural, em, options.get()))
            return false;
    }
    // Comes last, because it reads the advances left by the final Scale.
    FillMetrics(em, ascentRatio, cellRatio);
    return true;
}

bool Font::OpenFace(const cairo_font_options_t* options, int& spacing) {
    FcPattern* match = MatchPattern(request_, options);
    if (!match)
        return false;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        family_ = reinterpret_cast<const char*>(family);
    // If the match names no spacing, the caller's initial value stands.
    FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    face_ = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return cairo_font_face_status(face_) == CAIRO_STATUS_SUCCESS;
}

// May run twice during Load: the earlier scaled font is released first, and the glyph table is
// measured again for the new size.
bool Font::Scale(double xSize, double ySize, const cairo_font_options_t* options) {
    if (scaled_)
        cairo_scaled_font_destroy(scaled_);
    scaled_ = ScaleFace(face_, xSize, ySize, options);
    return scaled_ && MeasureGlyphs();
}

// The average advance of the lowercase letters, the same measure FillMetrics uses for
// tmAveCharWidth; in a fixed-pitch face any one letter will do.
double Font::NaturalWidth() const {
    if (fixedPitch_)
        return GlyphAdvance(scaled_, glyphs_[static_cast<unsigned char>('M')]);
    double sum = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        sum += GlyphAdvance(scaled_, glyphs_[c]);
    return sum / 26;
}

bool Font::MeasureGlyphs() {
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled_);
    if (!face)
        return false;
    // Indexes are gathered while the face is locked and measured after it is released, as in
    // InkReach. A byte without a glyph gets index 0, the face's missing-glyph sign, and that
    // sign's width.
    for (int byte = 0; byte < 256; ++byte)
        glyphs_[byte] =
            FT_Get_Char_Index(face, Codepage1252::ToUnicode(static_cast<unsigned char>(byte)));
    cairo_ft_scaled_font_unlock_face(scaled_);
    for (int byte = 0; byte < 256; ++byte)
        advances_[byte] =
            std::max(0, static_cast<int>(std::lround(GlyphAdvance(scaled_, glyphs_[byte]))));
    return true;
}

void Font::FillMetrics(double em, double ascentRatio, double cellRatio) {
    TEXTMETRIC& tm = metrics_;
    tm = TEXTMETRIC{};
    tm.tmHeight = static_cast<int16_t>(std::max(1L, std::lround(em * cellRatio)));
    // The ascent is capped at the height, so the descent cannot be negative. An em of 12.8 with
    // ratios of 1.0 and 1.25 gives a height of 16, an ascent of 13, a descent of 3 and an internal
    // leading of 3.
    tm.tmAscent = static_cast<int16_t>(std::min<long>(tm.tmHeight, std::lround(em * ascentRatio)));
    tm.tmDescent = static_cast<int16_t>(tm.tmHeight - tm.tmAscent);
    tm.tmInternalLeading = static_cast<int16_t>(std::max(0L, tm.tmHeight - std::lround(em)));
    tm.tmExternalLeading = 0;

    if (fixedPitch_) {
        int width = request_.lfWidth > 0 ? request_.lfWidth
                                         : std::max(1, advances_[static_cast<unsigned char>('M')]);
        // Every byte gets the same advance, even one whose own glyph is wider or narrower, so
        // columns line up and TextWidth can simply multiply.
        std::fill(std::begin(advances_), std::end(advances_), width);
        tm.tmAveCharWidth = static_cast<int16_t>(width);
    } else {
        int sum = 0;
        for (unsigned char c = 'a'; c <= 'z'; ++c)
            sum += advances_[c];
        // Adding 13, half of 26, rounds to the nearest: a sum of 195 is 7.5 a letter and gives 8.
        tm.tmAveCharWidth = static_cast<int16_t>(std::max(1, (sum + 13) / 26));
    }
    // Starts at the space, so control codes have no say in the maximum.
    tm.tmMaxCharWidth = static_cast<int16_t>(*std::max_element(advances_ + 0x20, advances_ + 256));
    tm.tmWeight =
        static_cast<int16_t>(request_.lfWeight == FW_DONTCARE ? FW_NORMAL : request_.lfWeight);
    tm.tmItalic = request_.lfItalic ? 1 : 0;
    tm.tmUnderlined = request_.lfUnderline ? 1 : 0;
    tm.tmStruckOut = request_.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    // In Windows the TMPF_FIXED_PITCH bit means the opposite of its name: it is set for a
    // variable-pitch font.
    tm.tmPitchAndFamily = static_cast<BYTE>(
        (fixedPitch_ ? FF_MODERN : FF_SWISS | TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;

    lineThickness_ = std::max(1, static_cast<int>(std::lround(em / 14)));
    underlineOffset_ = std::max(1, static_cast<int>(std::lround(em / 10)));
    // Negative, thus above the baseline, where the underline offset is below it. An ascent of 13
    // gives -4.
    strikeOutOffset_ = -std::max(1, static_cast<int>(std::lround(tm.tmAscent * 0.3)));
}

long Font::TextWidth(const char* text, int count) const {
    if (GetProgramCodePage() == CP_UTF8 && count > 0) {
        if (fixedPitch_)
            return static_cast<long>(TextCells(text, count)) * metrics_.tmAveCharWidth;
        long width = 0;
        // Steps by the length CharacterWidth reports, which must be at least 1 for the loop to
        // advance.
        for (int at = 0, length = 0; at < count; at += length)
            width += CharacterWidth(text + at, count - at, length);
        return width;
    }
    if (fixedPitch_)
        return count > 0 ? static_cast<long>(count) * metrics_.tmAveCharWidth : 0;
    long width = 0;
    for (int i = 0; i < count; ++i)
        width += advances_[static_cast<unsigned char>(text[i])];
    return width;
}

// Needs at least one byte, as it reads text[0]. The length in bytes is set before any return, so
// the caller can step on whichever way the width was found.
int Font::CharacterWidth(const char* text, int count, int& length) const {
    int cells = 1;
    length = CharacterLength(text, count, &cells);
    if (fixedPitch_)
        return cells * metrics_.tmAveCharWidth;
    auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return advances_[lead];
    char32_t codePoint;
    // Zero means the bytes form no valid character; the lead byte is then given the width of a
    // stray byte's box.
    if (Utf8::Decode(reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(count),
                     codePoint) == 0)
        return StrayByteWidth();
    return GlyphOf(codePoint).advance;
}

Font::CharacterGlyph Font::GlyphOf(char32_t codePoint) const {
    // A small table indexed by the low byte stands before the map: U+0041 and U+0141 share a slot
    // and replace each other there, but both stay in the map. Code point 0 is never answered from
    // a slot, so a zeroed slot cannot pass for a hit.
    Recent& recent = recent_[codePoint & 0xFF];
    if (recent.codePoint == codePoint && codePoint != 0)
        return recent.glyph;
    auto found = characters_.find(codePoint);
    CharacterGlyph glyph = found != characters_.end() ? found->second : FindGlyph(codePoint);
    if (found == characters_.end()) {
        try {
            characters_.emplace(codePoint, glyph);
        } catch (...) {
            // out of memory: found again next time
        }
    }
    recent = Recent{codePoint, glyph};
    return glyph;
}

namespace {

unsigned long GlyphIndex(cairo_scaled_font_t* scaled, char32_t codePoint) {
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (!face)
        return 0;
    // Index 0 means that the face has no glyph for the character.
    unsigned long index = FT_Get_Char_Index(face, codePoint);
    cairo_ft_scaled_font_unlock_face(scaled);
    return index;
}

void Measure(Font::CharacterGlyph& glyph) {
    cairo_glyph_t one{glyph.index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(glyph.font, &one, 1, &extents);
    glyph.advance = std::max(0, static_cast<int>(std::lround(extents.x_advance)));
    // The centre of the ink measured from the glyph's origin: a bearing of 1 and a width of 6 give
    // 4.
    glyph.inkMiddle = extents.x_bearing + extents.width / 2;
}

} // namespace

// The face's own glyph, else the first fallback face's; in a fixed-pitch font a glyph wider
// than its cells is narrowed to fit them.
Font::CharacterGlyph Font::FindGlyph(char32_t codePoint) const {
    CharacterGlyph glyph{scaled_, GlyphIndex(scaled_, codePoint), 0, 0};
    cairo_font_face_t* face = face_;
    if (glyph.index == 0) {
        int slant = request_.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
        cairo_font_face_t* other =
            FallbackFaces::For(family_, FontconfigWeight(request_.lfWeight), slant, codePoint);
        cairo_scaled_font_t* scaled = other ? FallbackFont(other, 1.0) : nullptr;
        unsigned long index = scaled ? GlyphIndex(scaled, codePoint) : 0;
        // When no fallback has the character either, the glyph keeps index 0 of the font's own
        // face, so something can still be drawn. Otherwise `face` must change along with the
        // glyph, because an index is valid only in its own face and narrowing below uses both.
        if (index != 0) {
            glyph = CharacterGlyph{scaled, index, 0, 0};
            face = other;
        }
    }
    Measure(glyph);
    int cells = CharacterCells::Of(codePoint);
    int room = cells * metrics_.tmAveCharWidth;
    // Two cells of 8 leave room for 16, so an advance of 20 is narrowed by 0.8. Characters that
    // take no cell are left as they are, and if narrowing fails the wide glyph stays.
    if (fixedPitch_ && cells > 0 && glyph.advance > room) {
        if (cairo_scaled_font_t* narrow = FallbackFont(face, double(room) / glyph.advance)) {
            glyph.font = narrow;
            Measure(glyph);
        }
    }
    return glyph;
}

// `face` at this font's size, narrowed; kept for the life of the font.
cairo_scaled_font_t* Font::FallbackFont(cairo_font_face_t* face, double narrowing) const {
    // Whole thousandths make the ratio comparable, so near-equal narrowings share one font: 2/3 is
    // kept as 667.
    int thousandths = static_cast<int>(std::lround(narrowing * 1000));
    for (const Fallback& fallback : fallbacks_)
        if (fallback.face == face && fallback.narrowing == thousandths)
            return fallback.scaled;
    cairo_matrix_t fontMatrix, identity;
    cairo_scaled_font_get_font_matrix(scaled_, &fontMatrix);
    cairo_matrix_init_identity(&identity);
    // Starting from this font's own matrix keeps any stretch asked for by lfWidth; only the width
    // shrinks, not the height.
    fontMatrix.xx *= thousandths / 1000.0;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(scaled_, options);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    try {
        // From here the list owns the scaled font and the destructor frees it; if the list cannot
        // grow, it is freed at once.
        fallbacks_.push_back(Fallback{face, thousandths, scaled});
    } catch (...) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

// The face itself, small enough that two digits fit a stray byte's box.
cairo_scaled_font_t* Font::DigitFont() const {
    if (digits_)
        return digits_;
    cairo_matrix_t fontMatrix, identity;
    cairo_scaled_font_get_font_matrix(scaled_, &fontMatrix);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(scaled_, options);
    // Two pixels on either side of the digits are left for the box, and the room never falls below
    // 2.
    double room = std::max(2, StrayByteWidth() - 4);
    double scale = DigitScale;
    for (int attempt = 0; attempt < 2 && !digits_; ++attempt) {
        cairo_matrix_t digitMatrix = fontMatrix;
        cairo_matrix_scale(&digitMatrix, scale, scale);
        cairo_scaled_font_t* scaled =
            cairo_scaled_font_create(face_, &digitMatrix, &identity, options);
        if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(scaled);
            break;
        }
        cairo_glyph_t widest{glyphs_[static_cast<unsigned char>('0')], 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(scaled, &widest, 1, &extents);
        // Only the first try can be rejected. With room for 10 and a digit 6 wide, the scale goes
        // from 0.55 to about 0.46; the second try is taken even if rounding leaves it slightly
        // wide.
        if (attempt == 0 && 2 * extents.x_advance > room) {
            scale *= room / (2 * extents.x_advance);
            cairo_scaled_font_destroy(scaled);
            continue;
        }
        digits_ = scaled;
        digitAdvance_ = extents.x_advance;
        // The bearing is negative above the baseline, so this is the digit's height as a positive
        // number.
        digitHeight_ = -extents.y_bearing;
    }
    cairo_font_options_destroy(options);
    return digits_;
}

// fontconfig keeps a few bytes of its parsed configuration for the life of the process; the leak
// checker would otherwise report that as ours in every program that draws text.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_LEAK_CHECKED 1
#endif
#endif
#ifdef TAVRIN_LEAK_CHECKED
// LeakSanitizer looks this function up by its name, hence the C linkage. The rule hides every leak
// whose allocation passes through the fontconfig library, including patterns this program forgets
// to destroy.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
