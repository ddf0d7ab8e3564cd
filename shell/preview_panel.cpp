// The 192 x 192 preview at the top right: the picture stretched, or the prompt.
#include "shell/preview_panel.h"

#include "shell/main_window.h"

using namespace platform;

namespace {

// The whole picture, whatever its proportions; the pane's border cuts off
// its right and bottom edges.
void DrawPicture(Painter& painter) {
    const PictureImage& picture = document.picture;
    if (picture.pixels == nullptr) return;
    platform::DrawPicture(painter, {0, 0, 192, 192}, picture.pixels.data(), picture.pixelWidth,
                          picture.pixelHeight);
}

void PreviewPanelHandler(Window&, const Event& event) {
    const auto* paint = std::get_if<Paint>(&event);
    if (!paint) return;
    if (document.terrainLoaded == 1) {
        DrawPicture(paint->painter);
    } else {
        DrawText(paint->painter, 10, 10, "Votre Image", {255, 0, 0});
    }
}

}  // namespace

Window* CreatePreviewPanel(Window& parent, Rect rect) {
    return CreatePane(parent, rect, Fill::Highlight, PreviewPanelHandler);
}

void DrawPreviewNow() {
    if (previewPanel) DrawNow(*previewPanel, DrawPicture);
}
