// The scalable font families fontconfig knows, for listing (a font dialog offers them).
#pragma once

#include <string>
#include <vector>

class FontCatalog {
public:
    struct Family {
        std::string name;
        bool fixedPitch = false;
    };
    // Sorted by name, each family once; empty when fontconfig has nothing to say.
    static std::vector<Family> Families();
};
