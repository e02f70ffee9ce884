// The Discovered/Misc window without its window: the objects waiting off the
// floor (the kinds plus 1000) as a grid of 80 x 120 pixel cells in array
// order, left to right; each cell's picture and texts, the vertical scrolling,
// and the selection by mouse. No record is kept between two events: each
// event lays the grid out again from the records as they stand then, so a
// reload or another instance's delete never leaves a stale cell behind.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "floorplan/data_file.h"
#include "floorplan/device_pictures.h"
#include "floorplan/floor_geometry.h"

// One cell as a paint draws it, in client coordinates.
struct DiscoveredCell {
    std::size_t index = 0; // in the record array
    int slot = -1;         // the picture, -1 for none
    FloorRect picture;     // the picture at its own size
    bool selected = false; // drawn inverted on blue
    // One line per non-empty text, 12 pixels apart from here down.
    FloorPoint textOrigin;
    std::vector<CString> lines;
};

class DiscoveredGrid {
public:
    static constexpr int kCellWidth = 80;
    static constexpr int kCellHeight = 120;
    // The picture's and the texts' distance from the cell's corner.
    static constexpr int kInset = 5;
    static constexpr int kLineHeight = 12;
    static constexpr int kTextLength = 15;
    static constexpr int kScrollLine = 10;

    static bool IsShown(const CHardware& record);
    // Default, On or Off by live state; kinds 2 to 11 show the other state's
    // picture when selected, which the selection look inverts again.
    static int PictureSlot(const CHardware& record);
    // Name, IP, user name, MAC, jack and comment, the empty ones left out,
    // each cut to 15 characters.
    static std::vector<CString> TextLines(const CHardware& record);

    void SetClientSize(int width, int height);
    int Columns() const;
    // Cells in a row below the others, the partial last row included.
    int ContentHeight(const RecordArray& records) const;

    // A paint: sets the scroll range, keeps the position in it, scrolls to
    // the selection when asked, writes every waiting record's m_ptMisc and
    // gives the cells that show in the client area.
    std::vector<DiscoveredCell> Paint(RecordArray& records, const DevicePictures& pictures);

    // Scroll bar and wheel steps; each is true when the position moved.
    bool LineDown();
    bool LineUp();
    bool PageDown();
    bool PageUp();
    bool ThumbTo(int position);
    // Ten pixels per message, down for a negative delta.
    bool Wheel(int delta);

    // Without Ctrl the latest object hit becomes the one selected; with Ctrl
    // it is added, and the release takes an object that was selected before
    // out again. Only waiting objects change.
    void OnLButtonDown(RecordArray& records, const DevicePictures& pictures, FloorPoint point, bool ctrl);
    void OnLButtonUp(RecordArray& records, const DevicePictures& pictures, FloorPoint point, bool ctrl);

    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    // The next paint first scrolls the last selected object into view.
    bool m_bScrollToSelection = false;
    // The last button point: client x, client y plus the scroll position.
    FloorPoint m_ptClick;
    // A Ctrl press hit an object that was already selected.
    bool m_bDeselectOnUp = false;

private:
    // The cell of the n-th waiting object: its corner in scrolled coordinates.
    FloorPoint CellCorner(int ordinal) const;
    void ClampToRange(const RecordArray& records);
    // The latest waiting object whose Default picture holds m_ptClick.
    std::optional<std::size_t> LatestHit(const RecordArray& records, const DevicePictures& pictures) const;
    bool StepBy(int pixels);
};
