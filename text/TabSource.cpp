/*
 * Keeps one program-wide pointer to the tab source, which is never null. An installed source is
 * not copied or owned, so it must outlive its use.
 */
#include "TabSource.h"

namespace {

class DefaultTabs : public TabSource {
public:
    const char* SpaceFill() const override { return Spaces; }
    uint16_t TabWidth() const override { return DefaultTabWidth; }

private:
    static constexpr char Spaces[MaxTabWidth + 1] =
        "                                                                ";
};

const DefaultTabs Default;
const TabSource* Installed = &Default;

} // namespace

const TabSource& TabSource::Current() {
    return *Installed;
}

void TabSource::Install(const TabSource* source) {
    Installed = source ? source : &Default;
}
