/*
 * Maps a password's length and the form's flags to colours and yes-or-no answers; the functions
 * keep no state and touch no widget.
 */
#include "ProjectInformationRules.h"

namespace ProjectInformationRules {

std::optional<QColor> PasswordBackground(qsizetype length)
{
    if (length <= 3) {
        return QColor(255, 112, 112);
    }
    if (length <= 6) {
        return QColor(255, 250, 138);
    }
    if (length <= 8) {
        return QColor(178, 243, 226);
    }
    if (length >= 10) {
        return QColor(200, 208, 255);
    }
    // Typing up from 8 leaves mint, deleting down from 10 leaves blue.
    return std::nullopt;
}

bool TooShortForKey(bool encryption, qsizetype length)
{
    return encryption && length < ShortestKeyLength;
}

bool TooShortAfterKey(bool encryption, qsizetype length)
{
    return encryption && length <= ShortestKeyLength;
}

QColor LampColour(const LampState& state)
{
    // Tested first, so three characters that Save accepts show mint, not red.
    if (state.UnsavedModifications && state.SaveEnabled) {
        return QColor(178, 243, 226);
    }
    if (state.Encryption && state.PasswordChanged && state.PasswordLength <= ShortestKeyLength) {
        return QColor(255, 112, 112);
    }
    return QColor(120, 152, 255);
}

} // namespace ProjectInformationRules
