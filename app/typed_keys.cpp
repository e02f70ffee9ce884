#include "app/typed_keys.h"

#include <wx/event.h>

#include "app/command_ids.h"

using namespace cmd;

namespace {

// The character a key press types. wx gives key-down events the unshifted
// key ("=" for "+" on many layouts); GTK's key value is what was typed, and
// for Latin-1 characters it equals the character.
int TypedCharacter(const wxKeyEvent& event)
{
#ifdef __WXGTK__
    const unsigned keyValue = event.GetRawKeyCode();
    if (keyValue >= 0x20 && keyValue < 0x100)
        return int(keyValue);
#else
    if (event.GetUnicodeKey() != WXK_NONE)
        return int(event.GetUnicodeKey());
#endif
    return 0;
}

int ZoomCommand(int character)
{
    switch (character) {
    case '+': return ID_VIEW_ZOOM_IN;
    case '-': return ID_VIEW_ZOOM_OUT;
    case '*': return ID_VIEW_ZOOM_100;
    case '/': return ID_VIEW_ZOOM_CUSTOM;
    default: return 0;
    }
}

int KeypadZoomCommand(int keyCode)
{
    switch (keyCode) {
    case WXK_NUMPAD_ADD: return ID_VIEW_ZOOM_IN;
    case WXK_NUMPAD_SUBTRACT: return ID_VIEW_ZOOM_OUT;
    case WXK_NUMPAD_MULTIPLY: return ID_VIEW_ZOOM_100;
    case WXK_NUMPAD_DIVIDE: return ID_VIEW_ZOOM_CUSTOM;
    default: return 0;
    }
}

constexpr int kLabelByDigit[10] = {
    ID_VIEW_PROPERTIES_PIPETEXT,      ID_VIEW_PROPERTIES_COMPUTERNAME, ID_VIEW_PROPERTIES_IPADDRESS,
    ID_VIEW_PROPERTIES_USERNAME,      ID_VIEW_PROPERTIES_MACADDRESS,   ID_VIEW_PROPERTIES_JACK,
    ID_VIEW_PROPERTIES_COMMENT,       ID_VIEW_PROPERTIES_SLASHTEXT,    ID_VIEW_PROPERTIES_BACKSLASHTEXT,
    ID_VIEW_PROPERTIES_DASHTEXT,
};

} // namespace

int TypedKeyCommand(const wxKeyEvent& event)
{
    // Ctrl, Alt and Meta make other commands (Ctrl+7 draws slashes); Shift
    // only picks the character.
    if (event.GetModifiers() & ~wxMOD_SHIFT)
        return 0;
    if (int command = KeypadZoomCommand(event.GetKeyCode()))
        return WxId(command);
    const int character = TypedCharacter(event);
    if (int command = ZoomCommand(character))
        return WxId(command);
    // The digits of the main rows only, as typed without Shift.
    if (character >= '0' && character <= '9' && event.GetKeyCode() == character &&
        event.GetModifiers() == wxMOD_NONE)
        return WxId(kLabelByDigit[character - '0']);
    return 0;
}
