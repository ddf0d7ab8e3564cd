// The square preview at the top right: the picture with its proportions,
// centred, or the prompt, and the crop dragged on it.
#include "shell/preview_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/translation.h"
#include "shell/picture_cropping.h"

using namespace platform;

namespace {

// The crop's outline: light inside dark, seen on any picture.
constexpr Colour kCropOuter{0, 0, 0};
constexpr Colour kCropInner{255, 255, 0};
// A press and release closer than this on both axes is a click, no crop.
constexpr int kClickSlack = 3;

// The largest rectangle of the picture's proportions centred in area, at
// least a pixel on each side.
Rect Fitted(Rect area, int pictureWidth, int pictureHeight) {
    const std::int64_t w = area.width, h = area.height;
    // Across the whole width unless that makes it too high.
    const bool wide = w * pictureHeight <= h * pictureWidth;
    const int width = static_cast<int>(
        wide ? w
             : std::max<std::int64_t>(1, (h * pictureWidth + pictureHeight / 2) / pictureHeight));
    const int height = static_cast<int>(
        wide ? std::max<std::int64_t>(1, (w * pictureHeight + pictureWidth / 2) / pictureWidth)
             : h);
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

bool HasPixels(const PictureImage& picture) {
    return picture.pixels != nullptr && picture.pixelWidth > 0 && picture.pixelHeight > 0;
}

Rect PictureArea(const PictureImage& picture, Rect client) {
    return Fitted(client, picture.pixelWidth, picture.pixelHeight);
}

// The pixel edge of the picture's size pixels under a preview position
// along an axis of the fitted picture from start over length; rounded down
// or up, so that a rectangle holds every pixel it touches.
std::int32_t PixelEdge(int position, int start, int length, int size, bool up) {
    const std::int64_t along = std::clamp(position - start, 0, length);
    const std::int64_t scaled = along * size;
    return static_cast<std::int32_t>(up ? (scaled + length - 1) / length : scaled / length);
}

// The pixels of picture a drag from a to b over area covers, none when it
// covers none on an axis.
PictureCrop CropOfDrag(const PictureImage& picture, Rect area, int ax, int ay, int bx, int by) {
    PictureCrop crop;
    crop.x = PixelEdge(std::min(ax, bx), area.x, area.width, picture.pixelWidth, false);
    crop.y = PixelEdge(std::min(ay, by), area.y, area.height, picture.pixelHeight, false);
    const std::int32_t right =
        PixelEdge(std::max(ax, bx), area.x, area.width, picture.pixelWidth, true);
    const std::int32_t bottom =
        PixelEdge(std::max(ay, by), area.y, area.height, picture.pixelHeight, true);
    if (right <= crop.x || bottom <= crop.y) return {};
    crop.width = right - crop.x;
    crop.height = bottom - crop.y;
    return crop;
}

// Where crop's pixels lie on the preview.
Rect CropOnPreview(const PictureImage& picture, Rect area, const PictureCrop& crop) {
    const auto at = [](std::int64_t pixel, int start, int length, int size) {
        return start + static_cast<int>((pixel * length + size / 2) / size);
    };
    const int left = at(crop.x, area.x, area.width, picture.pixelWidth);
    const int top = at(crop.y, area.y, area.height, picture.pixelHeight);
    const int right = at(crop.x + crop.width, area.x, area.width, picture.pixelWidth);
    const int bottom = at(crop.y + crop.height, area.y, area.height, picture.pixelHeight);
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

// The rectangle being dragged, in the preview's pixels.
struct Drag {
    int fromX, fromY, toX, toY;
};

Rect DragRect(const Drag& drag, Rect area) {
    const auto clampX = [&](int x) { return std::clamp(x, area.x, area.x + area.width); };
    const auto clampY = [&](int y) { return std::clamp(y, area.y, area.y + area.height); };
    const int left = clampX(std::min(drag.fromX, drag.toX));
    const int top = clampY(std::min(drag.fromY, drag.toY));
    return {left, top, std::max(1, clampX(std::max(drag.fromX, drag.toX)) - left),
            std::max(1, clampY(std::max(drag.fromY, drag.toY)) - top)};
}

void DrawCropOutline(Painter& painter, Rect rect) {
    DrawOutline(painter, rect, kCropOuter);
    if (rect.width > 2 && rect.height > 2)
        DrawOutline(painter, {rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, kCropInner);
}

void DrawPicture(const Shell& shell, Rect client, const std::optional<Drag>& drag,
                 Painter& painter) {
    const PictureImage& picture = WholePicture(shell);
    if (!HasPixels(picture)) return;
    const Rect area = PictureArea(picture, client);
    platform::DrawPicture(painter, area, picture.pixels.data(), picture.pixelWidth,
                          picture.pixelHeight);
    if (drag) {
        DrawCropOutline(painter, DragRect(*drag, area));
    } else if (Crops(shell.cropping.crop)) {
        DrawCropOutline(painter, CropOnPreview(picture, area, shell.cropping.crop));
    }
}

// A model's reduced version is not cropped: its exports read the whole model.
bool Croppable(const Shell& shell) {
    return shell.document.terrainLoaded == 1 && !shell.document.wholeModel &&
           HasPixels(WholePicture(shell)) && !shell.commandInProgress && !shell.work.Busy();
}

void EndDrag(Shell& shell, Window& pane, const Drag& drag) {
    const bool click = std::abs(drag.toX - drag.fromX) < kClickSlack &&
                       std::abs(drag.toY - drag.fromY) < kClickSlack;
    if (click || !Croppable(shell)) return;
    const PictureImage& picture = WholePicture(shell);
    const PictureCrop crop = CropOfDrag(picture, PictureArea(picture, ClientRect(pane)), drag.fromX,
                                        drag.fromY, drag.toX, drag.toY);
    if (!Crops(crop)) return;
    const CommandGuard command(shell);
    if (command.Held()) CropShownPicture(shell, crop);
}

void PreviewPanelHandler(Shell& shell, std::optional<Drag>& drag, Window& pane,
                         const Event& event) {
    if (const auto* paint = std::get_if<Paint>(&event)) {
        if (shell.document.terrainLoaded == 1) {
            DrawPicture(shell, ClientRect(pane), drag, paint->painter);
        } else {
            DrawText(paint->painter, 10, 10, _("Votre Image"), {255, 0, 0});
        }
    } else if (const auto* pressed = std::get_if<MousePressed>(&event)) {
        if (pressed->button == MouseButton::Left && Croppable(shell))
            drag = Drag{pressed->x, pressed->y, pressed->x, pressed->y};
    } else if (const auto* moved = std::get_if<MouseMoved>(&event)) {
        if (!drag) return;
        drag->toX = moved->x;
        drag->toY = moved->y;
        Repaint(pane);
    } else if (const auto* released = std::get_if<MouseReleased>(&event)) {
        if (!drag || released->button != MouseButton::Left) return;
        const Drag ended = *drag;
        drag.reset();
        Repaint(pane);
        EndDrag(shell, pane, ended);
    } else if (std::holds_alternative<DoubleClicked>(event)) {
        drag.reset();
        if (!Croppable(shell)) return;
        const CommandGuard command(shell);
        if (command.Held()) CropShownPicture(shell, PictureCrop{});
    }
}

}  // namespace

Window* CreatePreviewPanel(Shell& shell, Window& parent, Rect rect) {
    // Shared by the handler's copies.
    auto drag = std::make_shared<std::optional<Drag>>();
    Window* pane =
        CreatePane(parent, rect, Fill::Highlight, [&shell, drag](Window& pane, const Event& event) {
            PreviewPanelHandler(shell, *drag, pane, event);
        });
    if (pane) TellMouse(*pane);
    return pane;
}

void DrawPreviewNow(const Shell& shell) {
    if (Window* pane = shell.previewPanel) {
        const Rect area = ClientRect(*pane);
        // Over a clean pane: the bands beside a picture of other proportions
        // would keep the start's prompt.
        DrawNow(*pane, [&shell, area](Painter& painter) {
            ClearBackground(painter);
            DrawPicture(shell, area, std::nullopt, painter);
        });
    }
}
