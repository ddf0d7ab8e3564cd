// The class menu of a top-level window, built from the menu resource; '&'
// marks a mnemonic for wx as it does in the resource.
#include <wx/menu.h>

#include "platform/wx/wx_records.h"
#include "resources/menu_resource.h"

namespace platform {

wxMenuBar* BuildMenuBar(const ::MenuResource& menu) {
    auto* bar = new wxMenuBar;
    for (int p = 0; p < menu.popupCount; ++p) {
        const MenuPopupResource& popup = menu.popups[p];
        auto* items = new wxMenu;
        for (int i = 0; i < popup.itemCount; ++i) {
            const MenuItemResource& item = popup.items[i];
            if (item.id == 0 || !item.text) {
                items->AppendSeparator();
            } else {
                items->Append(item.id, wxString::FromUTF8(item.text));
            }
        }
        bar->Append(items, wxString::FromUTF8(popup.text ? popup.text : ""));
    }
    return bar;
}

}  // namespace platform
