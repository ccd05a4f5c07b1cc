/*
 * Wraps a cairo surface as a device context and keeps the contexts in one table that hands out
 * handles. Register takes ownership of a usable context, Find turns its handle back into a
 * pointer, and Unregister removes it. The drawing state sits in one struct, so Save and Restore
 * copy it whole. Changes to the origin or to either clip merely mark the combined clip stale; Clip
 * works it out again when it is next asked for.
 */
#include "gdi/DeviceContext.h"

#include "kernel/HandleTable.h"

namespace {

constexpr unsigned DeviceContextTag = 0x44;

HandleTable<std::unique_ptr<DeviceContext>>& Contexts() {
    // Never destroyed: other parts of the platform may still release contexts while the
    // program's static objects are torn down.
    static auto* table = new HandleTable<std::unique_ptr<DeviceContext>>(DeviceContextTag);
    return *table;
}


} // namespace

DeviceContext::DeviceContext(cairo_surface_t* surface, POINT origin, const Region& clip)
    : origin_(origin) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return;
    }
    // Set only once cairo has accepted the surface; the surface gets a reference of its own, which
    // the destructor gives back.
    cr_ = cr;
    surface_ = cairo_surface_reference(surface);
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // In the surface's own pixels: a window's image on a high-density host is larger.
        double scaleX = 1, scaleY = 1;
        cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
        // An image 1600 pixels wide with a device scale of 2 reports a width of 800.
        caps_.width = static_cast<int>(cairo_image_surface_get_width(surface) / scaleX);
        caps_.height = static_cast<int>(cairo_image_surface_get_height(surface) / scaleY);
        caps_.bitsPerPixel =
            cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ? 32 : 24;
    }
    // The order matters: ResetState selects defaultFont_, and SetDeviceClip cuts the clip to the
    // size in caps_.
    defaultFont_ = GdiObjectTable::Instance().Stock(SYSTEM_FONT);
    ResetState();
    SetDeviceClip(clip);
}

DeviceContext::~DeviceContext() {
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

HDC DeviceContext::Register(std::unique_ptr<DeviceContext> context) {
    if (!context || !context->IsUsable())
        return nullptr;
    return reinterpret_cast<HDC>(Contexts().Add(std::move(context)));
}

DeviceContext* DeviceContext::Find(HDC dc) {
    auto* entry = Contexts().Find(reinterpret_cast<uintptr_t>(dc));
    if (!entry)
        return nullptr;
    lastFound_ = dc;
    lastFoundContext_ = entry->get();
    return lastFoundContext_;
}

bool DeviceContext::Unregister(HDC dc) {
    // The remembered pointer must go before the context does, or it would dangle.
    if (dc == lastFound_) {
        lastFound_ = nullptr;
        lastFoundContext_ = nullptr;
    }
    return Contexts().Remove(reinterpret_cast<uintptr_t>(dc));
}

size_t DeviceContext::LiveCount() {
    return Contexts().Count();
}

void DeviceContext::ResetState() {
    GdiObjectTable& objects = GdiObjectTable::Instance();
    state_ = DcState{};
    state_.pen = objects.Stock(BLACK_PEN);
    state_.brush = objects.Stock(WHITE_BRUSH);
    state_.font = defaultFont_;
}

void DeviceContext::SetOrigin(POINT origin) {
    origin_ = origin;
    clipStale_ = true;
}

void DeviceContext::SetDeviceClip(const Region& clip) {
    deviceClip_ = clip;
    // Raw pixel access relies on the clip never leaving the surface.
    if (cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE)
        deviceClip_.Intersect(RECT{0, 0, caps_.width, caps_.height});
    clipStale_ = true;
}

void DeviceContext::SetUserClip(const Region& logical) {
    state_.userClip = logical;
    state_.hasUserClip = true;
    clipStale_ = true;
}

void DeviceContext::ClearUserClip() {
    state_.userClip.Clear();
    state_.hasUserClip = false;
    clipStale_ = true;
}

Region DeviceContext::LogicalClip() {
    Region logical = Clip();
    logical.Offset(-origin_.x, -origin_.y);
    return logical;
}

const Region& DeviceContext::Clip() {
    if (clipStale_) {
        clip_ = deviceClip_;
        if (state_.hasUserClip) {
            // The user clip is kept in logical coordinates, so a copy is shifted: a left edge at
            // 10 with the origin at 100 becomes 110. This is why SetOrigin marks the clip stale.
            Region user = state_.userClip;
            user.Offset(origin_.x, origin_.y);
            clip_.Intersect(user);
        }
        clipBounds_ = clip_.Bounds();
        clipStale_ = false;
    }
    return clip_;
}


// Returns the new depth, 1 for the first save, which Restore accepts as a level; 0 means out of
// memory.
int DeviceContext::Save() {
    try {
        saved_.push_back(state_);
    } catch (...) {
        return 0;
    }
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    int count = static_cast<int>(saved_.size());
    // A negative level counts back from the latest save: with three saved, -1 becomes 3 and -3
    // becomes 1, while -4 becomes 0 and is refused.
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return false;
    state_ = saved_[level - 1];
    // The restored level and those above it are dropped. The user clip came back with the state,
    // so the combined clip is stale.
    saved_.resize(level - 1);
    clipStale_ = true;
    return true;
}

Pen DeviceContext::CurrentPen() {
    // The selected handle may no longer name a pen; drawing then goes on with a default one.
    if (Pen* pen = GdiObjectTable::Instance().FindAs<Pen>(state_.pen))
        return *pen;
    return Pen{};
}

Brush DeviceContext::CurrentBrush() {
    if (Brush* brush = GdiObjectTable::Instance().FindAs<Brush>(state_.brush))
        return *brush;
    return Brush{false, RGB(255, 255, 255)};
}

Font* DeviceContext::FindCurrentFont() {
    GdiObjectTable& objects = GdiObjectTable::Instance();
    Font* font = objects.FindFont(state_.font);
    if (!font)
        font = objects.FindFont(defaultFont_);
    // The answer is kept with the two handles and the deletion count it was found under.
    fontFound_ = FontFound{state_.font, defaultFont_, objects.Deletions(), font};
    return font;
}

void DeviceContext::SetDefaultFont(HGDIOBJ font) {
    if (!GdiObjectTable::Instance().FindFont(font))
        return;
    // A context still using the old default moves to the new one; a font selected on purpose
    // stays.
    if (state_.font == defaultFont_)
        state_.font = font;
    defaultFont_ = font;
}
