/*
 * Picks Letter or A4 from a locale name. The territory after the underscore is looked up in a
 * short list, and a locale without a listed territory gets A4.
 */
#include "PaperSize.h"

#include <cstdlib>
#include <cstring>

namespace {

// Territories whose locales print on Letter paper.
constexpr const char* LetterTerritories[] = {"US", "CA", "MX", "PR", "PH", "CL", "CO",
                                             "CR", "GT", "NI", "PA", "SV", "VE", "DO"};

std::string Territory(const std::string& locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string::npos)
        return "";
    size_t end = locale.find_first_of(".@", underscore);
    // Without a dot or at sign, `end` is npos and as a length takes the rest. In "fr_CA@euro" the
    // underscore is at 2 and `end` is 5, leaving 2 characters, "CA".
    return locale.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
}

} // namespace

PaperSize PaperSize::A4() {
    return PaperSize{"A4", 595.28, 841.89};
}

PaperSize PaperSize::Letter() {
    return PaperSize{"Letter", 612.0, 792.0};
}

PaperSize PaperSize::FromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset.
        if (value && value[0])
            return ForLocale(value);
    }
    return A4();
}

PaperSize PaperSize::ForLocale(const std::string& locale) {
    std::string territory = Territory(locale);
    for (const char* letter : LetterTerritories)
        if (territory == letter)
            return Letter();
    return A4();
}
