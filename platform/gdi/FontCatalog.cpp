/*
 * Asks fontconfig for its scalable faces and boils them down to one entry per family, or to one
 * entry per style name within a family. Both queries build a pattern and an object set and hand
 * them to a shared helper, which owns them from then on, filters the faces and passes each one to
 * a callback. A callback can read only properties named in its object set, so a new property has
 * to be added there too. Nothing is kept between calls, and a failed query gives an empty list.
 */
#include "gdi/FontCatalog.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <map>

namespace {

// The printable characters of Windows-1252 that every font for ANSI text must draw: ASCII and
// the Latin-1 letters and signs. (0x80 to 0x9F hold a few typographic extras that many
// fixed-pitch faces lack; they are not asked for.)
bool CoversAnsi(FcPattern* face) {
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch)
        return false;
    // These codes mean the same character in Windows-1252 and in Unicode, so they are looked up
    // without conversion. The soft hyphen, 0xAD, is left out as well.
    for (FcChar32 c = 0x20; c <= 0xFF; ++c)
        if ((c < 0x7F || c >= 0xA0) && c != 0xAD && !FcCharSetHasChar(characters, c))
            return false;
    return true;
}

// Lists the scalable faces that match `pattern`, with the objects asked for.
template <typename Visit> bool ListFaces(FcPattern* pattern, FcObjectSet* objects, Visit visit) {
    // Both arguments are freed here on every path, so callers can pass freshly built ones, even
    // null after a failed allocation; that simply returns false.
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    bool listed = set != nullptr;
    if (set) {
        try {
            for (int i = 0; i < set->nfont; ++i) {
                FcBool scalable = FcFalse;
                FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
                if (scalable)
                    visit(set->fonts[i]);
            }
        } catch (...) {
            // An exception from the visitor, such as running out of memory, must not skip the
            // frees below. The caller sees false and drops its partial result.
            listed = false;
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return listed;
}

} // namespace

std::vector<FontCatalog::Family> FontCatalog::Families() {
    // A family is fixed-pitch, and ANSI, when all its faces are.
    std::map<std::string, Family> byName;
    bool listed = ListFaces(
        FcPatternCreate(),
        FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, FC_CHARSET, nullptr),
        [&byName](FcPattern* face) {
            FcChar8* name = nullptr;
            // A face that states no spacing counts as proportional.
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetString(face, FC_FAMILY, 0, &name) != FcResultMatch)
                return;
            FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
            // The name belongs to the font set and dies with it, so it is copied here. FC_CHARCELL
            // lies above FC_MONO and passes as fixed-pitch; FC_DUAL lies below and does not.
            Family seen{reinterpret_cast<const char*>(name), spacing >= FC_MONO, CoversAnsi(face)};
            auto [entry, added] = byName.emplace(seen.name, seen);
            if (!added) {
                entry->second.fixedPitch = entry->second.fixedPitch && seen.fixedPitch;
                entry->second.ansi = entry->second.ansi && seen.ansi;
            }
        });
    std::vector<Family> families;
    // The map is ordered by name, which gives the list its order.
    if (listed)
        for (const auto& [name, family] : byName)
            families.push_back(family);
    return families;
}

std::vector<FontCatalog::Style> FontCatalog::Styles(const std::string& family) {
    std::vector<Style> styles;
    FcPattern* pattern = FcPatternCreate();
    if (pattern)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    bool listed = ListFaces(
        pattern, FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SCALABLE, nullptr),
        [&styles](FcPattern* face) {
            FcChar8* name = nullptr;
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (FcPatternGetString(face, FC_STYLE, 0, &name) != FcResultMatch)
                return;
            FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(face, FC_SLANT, 0, &slant);
            // The fontconfig scale becomes the 100 to 900 one: FC_WEIGHT_BOLD, 200, turns into
            // 700. Oblique counts as italic, like any slant but roman.
            Style style{reinterpret_cast<const char*>(name),
                        std::clamp(FcWeightToOpenType(weight), 100, 900), slant != FC_SLANT_ROMAN};
            auto same = [&style](const Style& s) { return s.name == style.name; };
            // The first face with a given style name wins; later ones are dropped.
            if (std::none_of(styles.begin(), styles.end(), same))
                styles.push_back(style);
        });
    if (!listed)
        return {};
    // Light to heavy, upright before italic at the same weight: Regular 400, Italic 400, Bold 700.
    std::sort(styles.begin(), styles.end(), [](const Style& a, const Style& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
    });
    return styles;
}
