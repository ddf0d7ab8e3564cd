// The program's icon on its frames: the PNGs compiled in from the icon's SVG,
// at every size the theme has, so the window manager picks its own.
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/toplevel.h>

#include "data/icon_images.h"
#include "platform/wx/backend.h"

namespace platform {
namespace {

wxIconBundle MakeBundle() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle bundle;
    for (const IconImage& image : IconImages()) {
        wxMemoryInputStream stream(image.png, image.length);
        wxImage decoded(stream, wxBITMAP_TYPE_PNG);
        if (!decoded.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(decoded));
        bundle.AddIcon(icon);
    }
    return bundle;
}

}  // namespace

void SetProgramIcon(wxTopLevelWindow& frame) {
    static const wxIconBundle bundle = MakeBundle();
    if (!bundle.IsEmpty()) frame.SetIcons(bundle);
}

}  // namespace platform
