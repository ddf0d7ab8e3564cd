// The square preview at the top right: the picture with its proportions,
// centred, or the prompt.
#include "shell/preview_panel.h"

#include <algorithm>
#include <cstdint>

using namespace platform;

namespace {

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

void DrawPicture(const PictureImage& picture, Rect area, Painter& painter) {
    if (picture.pixels == nullptr || picture.pixelWidth <= 0 || picture.pixelHeight <= 0) return;
    platform::DrawPicture(painter, Fitted(area, picture.pixelWidth, picture.pixelHeight),
                          picture.pixels.data(), picture.pixelWidth, picture.pixelHeight);
}

void PreviewPanelHandler(const TerrainDocument& document, Window& pane, const Event& event) {
    const auto* paint = std::get_if<Paint>(&event);
    if (!paint) return;
    if (document.terrainLoaded == 1) {
        DrawPicture(document.picture, ClientRect(pane), paint->painter);
    } else {
        DrawText(paint->painter, 10, 10, "Votre Image", {255, 0, 0});
    }
}

}  // namespace

Window* CreatePreviewPanel(const Shell& shell, Window& parent, Rect rect) {
    const TerrainDocument& document = shell.document;
    return CreatePane(parent, rect, Fill::Highlight, [&document](Window& pane, const Event& event) {
        PreviewPanelHandler(document, pane, event);
    });
}

void DrawPreviewNow(const Shell& shell) {
    const PictureImage& picture = shell.document.picture;
    if (Window* pane = shell.previewPanel) {
        const Rect area = ClientRect(*pane);
        DrawNow(*pane, [&picture, area](Painter& painter) { DrawPicture(picture, area, painter); });
    }
}
