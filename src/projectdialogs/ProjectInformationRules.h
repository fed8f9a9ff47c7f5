#pragma once

#include <QColor>
#include <optional>

// The rules of the project information form as plain values: the strength colours of the new password, the lengths
// below which a password may not become the database key, and the colour of the form's status lamp.
namespace ProjectInformationRules {

// A password shorter than this never becomes the database key.
inline constexpr int ShortestKeyLength = 3;

// The background of the password field for a password of length characters; none for 9 characters, where the field
// keeps the colour that it had.
std::optional<QColor> PasswordBackground(qsizetype length);

// Save is held back while strong encryption is ticked and the password is below the shortest key length.
bool TooShortForKey(bool encryption, qsizetype length);
// A key released in the password field holds Save back one character longer, up to and including 3 characters.
bool TooShortAfterKey(bool encryption, qsizetype length);

struct LampState
{
    bool UnsavedModifications = false;
    bool SaveEnabled = false;
    bool Encryption = false;
    bool PasswordChanged = false;
    qsizetype PasswordLength = 0;
};

// Ready to save (mint), a new password too short (red), or nothing to do (blue).
QColor LampColour(const LampState& state);

} // namespace ProjectInformationRules
