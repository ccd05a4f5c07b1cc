#include "FontCatalog.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <map>

std::vector<FontCatalog::Family> FontCatalog::Families() {
    std::vector<Family> families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        try {
            // A family is fixed-pitch when its faces are.
            std::map<std::string, bool> byName;
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* name = nullptr;
                FcBool scalable = FcFalse;
                int spacing = FC_PROPORTIONAL;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
                    continue;
                FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
                FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
                if (!scalable)
                    continue;
                auto [entry, added] =
                    byName.emplace(reinterpret_cast<const char*>(name), spacing >= FC_MONO);
                if (!added)
                    entry->second = entry->second && spacing >= FC_MONO;
            }
            for (const auto& [name, fixed] : byName)
                families.push_back(Family{name, fixed});
        } catch (...) {
            families.clear();
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return families;
}
