// The scalable font families fontconfig knows, and the styles of each, for listing (a font dialog
// offers them).
#pragma once

#include <string>
#include <vector>

class FontCatalog {
public:
    struct Family {
        std::string name;
        bool fixedPitch = false;
        bool ansi = false; // every face draws all the printable characters of Windows-1252
    };
    struct Style {
        std::string name; // as the face calls itself: "Book", "Bold Oblique"
        int weight = 400; // on the LOGFONT scale, FW_THIN to FW_HEAVY
        bool italic = false;
    };
    // Sorted by name, each family once; empty when fontconfig has nothing to say.
    static std::vector<Family> Families();
    // The family's scalable styles, lightest first and upright before slanted; each name once.
    // Empty for a family fontconfig does not know (the name is matched without regard to case).
    static std::vector<Style> Styles(const std::string& family);
};
