// The panel's layout in the double: rows stacked from the top, each control
// at a size made from its text, so that tests can tell overlaps and what
// lies beyond the client area. No scroll bar takes room.
#include "platform/panel_layout.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "tests/doubles/state.h"

namespace {

using platform::LayoutRow;
using platform::Rect;
using platform::Size;
using platform::Window;
using platform::WindowKind;

// Measures and places rows through one routine, Walk, so that both follow the same rules.
// LayOutPanel runs it with place set, which writes the controls' rects, and then sets the virtual
// size; PanelBestSize goes through RowsSize and changes nothing. Natural sizes a single control
// and, for a group, calls back into RowsSize, while Walk enters the group to place its rows, so
// the functions recurse. Adding a row moves nothing until LayOutPanel is called.
constexpr int kCharacterWidth = 6;  // in the default font, until SetCharacterWidth
constexpr int kGap = 4;             // between rows and columns, around the panel
constexpr int kTitle = 16;          // a group's title, above its rows
constexpr int kInset = 6;           // a group's rows from its box, but for the top

// Returned by reference, so that SetCharacterWidth and ResetPanelLayout change the value TextWidth
// reads.
int& CharacterWidth() {
    static int width = kCharacterWidth;
    return width;
}

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, which have the form
// 10xxxxxx. "Été" is 5 bytes but 3 characters, so 18 pixels at 6 each.
int TextWidth(const std::string& text) {
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return CharacterWidth() * characters;
}

Size RowsSize(const std::vector<LayoutRow>& rows);

Size Natural(const Window& window) {
    // A size already in the rect wins over the one made from the text. Walk writes sizes back into
    // the rect, so a button keeps the width of its first layout, while labels and groups are
    // measured afresh.
    const auto given = [&](int natural, int size) { return size > 0 ? size : natural; };
    const int text = TextWidth(window.text);
    switch (window.kind) {
        case WindowKind::Group: {
            // Rows of 100 x 50 under a title 60 wide give 112 x 72: the inset counts on both
            // sides, but below the rows only, as the title takes the top.
            const Size inner = RowsSize(window.rows);
            return {std::max(inner.width, text) + 2 * kInset, inner.height + kTitle + kInset};
        }
        case WindowKind::Label: return {text, text > 0 ? 16 : 0};
        case WindowKind::Button:
            return {given(text + 16, window.rect.width), given(24, window.rect.height)};
        case WindowKind::CheckBox:
            return {given(text + 20, window.rect.width), given(20, window.rect.height)};
        default: return {given(60, window.rect.width), given(20, window.rect.height)};
    }
}

// Rows with a label or a unit share columns with their neighbours; a control alone stands outside
// the columns and ends the run.
bool Lined(const LayoutRow& row) { return row.label || row.unit; }

// The rows from first that line up with it, and their columns' widths.
std::size_t RunEnd(const std::vector<LayoutRow>& rows, std::size_t first,
                   std::array<int, 3>& columns) {
    // The widest cell sets each column for the whole run. Walk calls this on a lined row, so end
    // is at least first + 1; otherwise its outer loop would not advance.
    columns = {0, 0, 0};
    std::size_t end = first;
    for (; end < rows.size() && Lined(rows[end]); ++end) {
        const Window* cells[] = {rows[end].label, rows[end].control, rows[end].unit};
        for (int c = 0; c < 3; ++c)
            if (cells[c]) columns[c] = std::max(columns[c], Natural(*cells[c]).width);
    }
    return end;
}

int RowHeight(const LayoutRow& row) {
    int height = 0;
    for (const Window* cell : {row.label, row.control, row.unit})
        if (cell) height = std::max(height, Natural(*cell).height);
    return height;
}

// Walks the rows down from top, placing them when place is set; returns
// their extent.
Size Walk(const std::vector<LayoutRow>& rows, int left, int top, bool place) {
    Size extent{0, 0};
    int y = top;
    // Puts gaps between rows but not above the first. An unlined control of no height leaves it
    // set.
    bool first = true;
    for (std::size_t i = 0; i < rows.size();) {
        if (!Lined(rows[i])) {
            Window* control = rows[i].control;
            // Advanced before the continue below, as the loop header has no step.
            ++i;
            if (!control) continue;
            const Size size = Natural(*control);
            // An empty label lies between the rows, taking no room.
            if (size.height > 0) {
                if (!first) y += kGap;
                first = false;
            }
            if (place) {
                // A group's rows use the same coordinates as the group itself: one at (4, 4) has
                // its first row at (10, 20).
                control->rect = {left, y, size.width, size.height};
                if (control->kind == WindowKind::Group)
                    Walk(control->rows, left + kInset, y + kTitle, true);
            }
            extent.width = std::max(extent.width, size.width);
            y += size.height;
            continue;
        }
        if (!first) y += kGap;
        first = false;
        std::array<int, 3> columns{};
        const std::size_t end = RunEnd(rows, i, columns);
        // Columns 30, 60 and 12 wide from left 4 start at 4, 38 and 102, for an extent of 110. A
        // column empty throughout the run still keeps its gap.
        const int xs[] = {left, left + columns[0] + kGap,
                          left + columns[0] + columns[1] + 2 * kGap};
        for (; i < end; ++i) {
            const int height = RowHeight(rows[i]);
            Window* cells[] = {rows[i].label, rows[i].control, rows[i].unit};
            for (int c = 0; c < 3; ++c)
                if (place && cells[c]) {
                    const Size size = Natural(*cells[c]);
                    cells[c]->rect = {xs[c], y, size.width, size.height};
                }
            y += height;
            if (i + 1 < end) y += kGap;
        }
        extent.width = std::max(extent.width, columns[0] + columns[1] + columns[2] + 2 * kGap);
    }
    extent.height = y - top;
    return extent;
}

Size RowsSize(const std::vector<LayoutRow>& rows) { return Walk(rows, 0, 0, false); }

}  // namespace

namespace doubles {

void SetCharacterWidth(int pixels) { CharacterWidth() = pixels; }
void ResetPanelLayout() { CharacterWidth() = kCharacterWidth; }

}  // namespace doubles

namespace platform {

Window* CreateScrolledPane(Window& parent, Rect rect, Fill fill, Handler handler) {
    Window* pane = CreatePane(parent, rect, fill, std::move(handler));
    if (pane) pane->scrolls = true;
    return pane;
}

Window* CreateGroup(Window& panel, const char* title) {
    Window* group = doubles::MakeControl(panel, WindowKind::Group, {}, title);
    // The group becomes a row at once, in order of creation. A label does not, and is placed only
    // after AddRow.
    panel.rows.push_back({nullptr, group, nullptr});
    return group;
}

Window* CreateLabel(Window& panel, const char* text) {
    return doubles::MakeControl(panel, WindowKind::Label, {}, text);
}

void SetLabelText(Window& label, const char* text) {
    if (label.kind != WindowKind::Label) return;
    label.text = text ? text : "";
    // A new text can change a column's width or a row's height and so move other controls, hence
    // the whole panel.
    if (label.parent) LayOutPanel(*label.parent);
}

void AddRow(Window& into, Window* label, Window* control, Window* unit) {
    into.rows.push_back({label, control, unit});
}

void LayOutPanel(Window& panel) {
    // Starting at kGap leaves a margin at the top left; the 2 * kGap below counts it on both
    // sides, so rows of 110 x 60 make 118 x 68.
    const Size rows = Walk(panel.rows, kGap, kGap, true);
    panel.virtualWidth = rows.width + 2 * kGap;
    panel.virtualHeight = rows.height + 2 * kGap;
}

Size PanelBestSize(const Window& panel) {
    const Size rows = RowsSize(panel.rows);
    return {rows.width + 2 * kGap, rows.height + 2 * kGap};
}

void GrowClientSize(Window& frame, int width, int height) {
    // Sizes only grow: 300 x 200 asked for 250 x 240 becomes 300 x 240, and a frame already large
    // enough gets no resize.
    if (frame.clientWidth >= width && frame.clientHeight >= height) return;
    doubles::ResizeClient(frame, std::max(frame.clientWidth, width),
                          std::max(frame.clientHeight, height));
}

}  // namespace platform
