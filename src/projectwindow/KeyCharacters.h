#pragma once

#include <QString>

class QKeyEvent;

// The key handlers of the windows receive a key as a one-character text: Return is character 13, Tab 9, Backspace 8,
// Delete 127, the arrow keys 28 (left), 29 (right), 30 (up) and 31 (down); with the Control key held a letter gives
// its control character (B 2, I 9, U 21); other keys give the text they type.
namespace KeyCharacters {

QString Of(const QKeyEvent& event);

// True for a key that only changes the others (Shift, Control, Alt, Command, Caps Lock): such a key is no key of its
// own to the key handlers.
bool IsModifierOnly(const QKeyEvent& event);

// True for the four arrow keys.
bool IsArrow(const QString& key);

} // namespace KeyCharacters
