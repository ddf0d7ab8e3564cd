// The 192 x 192 preview at the top right: the picture stretched, or the prompt.
#include "shell/preview_panel.h"

using namespace platform;

namespace {

// The whole picture, whatever its proportions; the pane's border cuts off
// its right and bottom edges.
void DrawPicture(const PictureImage& picture, Painter& painter) {
    if (picture.pixels == nullptr) return;
    platform::DrawPicture(painter, {0, 0, 192, 192}, picture.pixels.data(), picture.pixelWidth,
                          picture.pixelHeight);
}

void PreviewPanelHandler(const TerrainDocument& document, const Event& event) {
    const auto* paint = std::get_if<Paint>(&event);
    if (!paint) return;
    if (document.terrainLoaded == 1) {
        DrawPicture(document.picture, paint->painter);
    } else {
        DrawText(paint->painter, 10, 10, "Votre Image", {255, 0, 0});
    }
}

}  // namespace

Window* CreatePreviewPanel(const Shell& shell, Window& parent, Rect rect) {
    const TerrainDocument& document = shell.document;
    return CreatePane(parent, rect, Fill::Highlight, [&document](Window&, const Event& event) {
        PreviewPanelHandler(document, event);
    });
}

void DrawPreviewNow(const Shell& shell) {
    const PictureImage& picture = shell.document.picture;
    if (shell.previewPanel)
        DrawNow(*shell.previewPanel,
                [&picture](Painter& painter) { DrawPicture(picture, painter); });
}
