#pragma once
// Key presses as the console's key handlers see them: the character code that a key types, and
// typing a character in upper case in place of the key.

class QKeyEvent;
class QLineEdit;

namespace console {

inline constexpr int kTabCode = 9;
inline constexpr int kEnterCode = 13;

// The character code that a key press types: Tab 9, Enter 13, Backspace 8, Escape 27, a control
// key its control code, any other character its own code; 0 for a key that types nothing (arrows,
// function keys, a modifier alone).
int typedCharacter(const QKeyEvent* event);

// Types the event's characters into the box in upper case, as the key would have typed them; false
// (nothing typed) for a control code, which the box handles itself.
bool typeUpperCase(QLineEdit* box, const QKeyEvent* event);

}  // namespace console
