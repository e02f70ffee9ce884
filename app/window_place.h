// Where a window stood: four integer settings per window, a prefix followed
// by "TopX" (left), "TopY" (top), "BotX" (width) and "BotY" (height). Despite
// the names the last two are a size, not a corner; 65535 means "not stored".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/profile_store.h"

namespace window_place {

inline constexpr int kMissing = 65535;
inline constexpr std::string_view kSection = "Settings";

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct StoredPlace {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

inline std::string Key(std::string_view prefix, std::string_view name)
{
    return std::string(prefix) + std::string(name);
}

// A stored 65535 counts as missing, and so does a width or height below 1,
// which would make the window vanish.
inline StoredPlace Read(const platform::ProfileStore& profile, std::string_view prefix)
{
    auto read = [&](std::string_view name) -> std::optional<int> {
        int value = profile.GetProfileInt(kSection, Key(prefix, name), kMissing);
        if (value == kMissing)
            return std::nullopt;
        return value;
    };
    StoredPlace place{read("TopX"), read("TopY"), read("BotX"), read("BotY")};
    if (place.width && *place.width < 1)
        place.width.reset();
    if (place.height && *place.height < 1)
        place.height.reset();
    return place;
}

// The main frame takes every stored value on its own; the missing ones keep
// the defaults.
inline Rect EachStoredValue(const StoredPlace& place, Rect defaults)
{
    return {place.left.value_or(defaults.x), place.top.value_or(defaults.y),
            place.width.value_or(defaults.width), place.height.value_or(defaults.height)};
}

// The other windows move only when their whole place is stored.
inline std::optional<Rect> WholePlace(const StoredPlace& place)
{
    if (!place.left || !place.top || !place.width || !place.height)
        return std::nullopt;
    return Rect{*place.left, *place.top, *place.width, *place.height};
}

inline bool Write(platform::ProfileStore& profile, std::string_view prefix, const Rect& rect)
{
    bool ok = profile.WriteProfileInt(kSection, Key(prefix, "TopX"), rect.x);
    ok = profile.WriteProfileInt(kSection, Key(prefix, "TopY"), rect.y) && ok;
    ok = profile.WriteProfileInt(kSection, Key(prefix, "BotX"), rect.width) && ok;
    return profile.WriteProfileInt(kSection, Key(prefix, "BotY"), rect.height) && ok;
}

} // namespace window_place
