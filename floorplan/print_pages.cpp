// The page grid of a print: whole pages in rows and columns over the area.
#include <algorithm>
#include <climits>

#include "floorplan/print_state.h"

namespace {

// Pages along one side: the area's extent in whole pages, at least one.
int PagesAlong(int extent, int page)
{
    const std::int64_t step = std::max(page, 1);
    const std::int64_t pages = (std::int64_t(std::max(extent, 0)) + step - 1) / step;
    return int(std::clamp<std::int64_t>(pages, 1, INT_MAX));
}

} // namespace

int PageGrid::Count() const
{
    return int(std::min<std::int64_t>(std::int64_t(columns) * rows, INT_MAX));
}

FloorPoint PageGrid::Offset(int page, FloorSize pageSize) const
{
    const int index = std::max(page, 1) - 1;
    const std::int64_t column = index % std::max(columns, 1);
    const std::int64_t row = index / std::max(columns, 1);
    return {ToCoordinate(column * std::max(pageSize.width, 1)), ToCoordinate(row * std::max(pageSize.height, 1))};
}

PageGrid PagesCovering(FloorSize area, FloorSize pageSize)
{
    return {PagesAlong(area.width, pageSize.width), PagesAlong(area.height, pageSize.height)};
}
