/*
 * Finds a face that holds a given character when the wanted font may lack it. For each family,
 * weight and slant, fontconfig sorts the installed faces once by closeness, and the search takes
 * the first whose character set has the code point. Sorted lists and opened faces stay in a table
 * for the life of the process, so callers borrow the returned face and must not destroy it.
 */
#include "gdi/FallbackFaces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <map>
#include <vector>

namespace {

// One style's faces in fontconfig's order, each opened the first time it is chosen.
struct SortedFaces {
    FcPattern* pattern = nullptr;
    FcFontSet* fonts = nullptr;
    // Runs parallel to fonts->fonts; null marks a face not opened so far.
    std::vector<cairo_font_face_t*> opened;
    // The face last chosen for each block of 256 code points: text tends to stay in one script,
    // so the next character of a block is most often found there at once.
    std::map<char32_t, size_t> byBlock;
};

std::string StyleKey(const std::string& family, int weight, int slant) {
    return family + "|" + std::to_string(weight) + "|" + std::to_string(slant);
}

std::map<std::string, SortedFaces>& Styles() {
    static auto* styles = new std::map<std::string, SortedFaces>; // never destroyed
    return *styles;
}

void SortFor(SortedFaces& faces, const std::string& family, int weight, int slant) {
    // Kept after sorting, because Open needs it to prepare a chosen face.
    faces.pattern = FcPatternCreate();
    if (!faces.pattern)
        return;
    FcPatternAddString(faces.pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(faces.pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(faces.pattern, FC_SLANT, slant);
    FcPatternAddBool(faces.pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, faces.pattern, FcMatchPattern);
    FcDefaultSubstitute(faces.pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: faces that add no characters beyond the earlier ones are left out.
    faces.fonts = FcFontSort(nullptr, faces.pattern, FcTrue, nullptr, &result);
    if (faces.fonts)
        faces.opened.assign(static_cast<size_t>(faces.fonts->nfont), nullptr);
}

// Reads the character set stored in the pattern, so searching opens no font.
bool Holds(const SortedFaces& faces, size_t at, char32_t codePoint) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(faces.fonts->fonts[at], FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, codePoint);
}

cairo_font_face_t* Open(SortedFaces& faces, size_t at) {
    if (!faces.opened[at]) {
        FcPattern* prepared = FcFontRenderPrepare(nullptr, faces.pattern, faces.fonts->fonts[at]);
        if (!prepared)
            return nullptr;
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(prepared);
        FcPatternDestroy(prepared);
        // A failed face is not stored, so the next request for it tries again.
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            return nullptr;
        }
        faces.opened[at] = face;
    }
    return faces.opened[at];
}

} // namespace

cairo_font_face_t* FallbackFaces::For(const std::string& family, int fcWeight, int fcSlant,
                                      char32_t codePoint) {
    try {
        SortedFaces& faces = Styles()[StyleKey(family, fcWeight, fcSlant)];
        if (!faces.pattern)
            SortFor(faces, family, fcWeight, fcSlant); // tried once: a failure stays one
        if (!faces.fonts)
            return nullptr;
        // U+4E2D falls in block 0x4E. If the remembered face lacks the character, the search below
        // starts from the best match and replaces the entry.
        char32_t block = codePoint >> 8;
        auto last = faces.byBlock.find(block);
        if (last != faces.byBlock.end() && Holds(faces, last->second, codePoint))
            return Open(faces, last->second);
        for (size_t at = 0; at < faces.opened.size(); ++at)
            if (Holds(faces, at, codePoint)) {
                faces.byBlock[block] = at;
                return Open(faces, at);
            }
    } catch (...) {
    }
    return nullptr;
}
