// Keys of the main frame that act on the character typed rather than on a key:
// "+", "-", "*" and "/" zoom (wherever the layout puts them, the keypad
// included), and the digits 1 to 9 and 0 of the main rows toggle the labels.
#pragma once

class wxKeyEvent;

// The wx id of the command the key press types, or 0.
int TypedKeyCommand(const wxKeyEvent& event);
