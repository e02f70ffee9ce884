/*
 * Move and size events only set a flag; the idle handler does the checking and writing. A window's
 * three handlers share one KeptPlace, which lives as long as the bindings that hold it.
 */
#include "app/window_place_keeper.h"

#include <memory>
#include <optional>

namespace {

struct KeptPlace {
    bool changed = false;
    std::optional<window_place::Rect> written;
};

} // namespace

void KeepWindowPlace(wxTopLevelWindow& window, platform::ProfileStore& profile, std::string prefix)
{
    auto kept = std::make_shared<KeptPlace>();
    auto changed = [kept](wxEvent& event) {
        kept->changed = true;
        event.Skip();
    };
    window.Bind(wxEVT_MOVE, [changed](wxMoveEvent& event) { changed(event); });
    window.Bind(wxEVT_SIZE, [changed](wxSizeEvent& event) { changed(event); });
    window.Bind(wxEVT_IDLE, [kept, &window, &profile, prefix](wxIdleEvent& event) {
        event.Skip();
        if (!kept->changed)
            return;
        // Cleared before the checks, so a change seen while maximized is dropped and nothing is
        // written until a later move or resize.
        kept->changed = false;
        if (!window.IsShown() || window.IsIconized() || window.IsMaximized())
            return;
        const wxRect outer = window.GetRect();
        const window_place::Rect place{outer.x, outer.y, outer.width, outer.height};
        // A drag sends many moves; the profile is written only for a new place.
        if (kept->written == place)
            return;
        // A failed write leaves the old value here, so the same place is tried again after the
        // next move or size event.
        if (window_place::Write(profile, prefix, place))
            kept->written = place;
    });
}

void RestoreAndKeepPlace(wxTopLevelWindow& window, platform::ProfileStore& profile, std::string prefix)
{
    if (auto place = window_place::WholePlace(window_place::Read(profile, prefix)))
        window.SetSize(ToWxRect(*place));
    KeepWindowPlace(window, profile, std::move(prefix));
}
