// The keys and mouse buttons as the program reads them, one vocabulary for the
// hosts (which translate their own events into it) and for the screens.
//
// A key that types a character is read as that character. A key that types
// none (the arrows) is read as a zero byte followed by its scan code; the
// opening screen looks at the last byte alone, so the capital letters that
// share those codes act as the arrows there too.
#pragma once

#include <string_view>

namespace vmf {

inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kEscKey = "\x1b";
inline constexpr std::string_view kSpaceKey = " ";
inline constexpr std::string_view kTabKey = "\t";
inline constexpr std::string_view kBackspaceKey = "\b";

// The scan codes of the arrows: also the letters 'H', 'P', 'K', 'M'.
inline constexpr char kUpScanCode = 'H';
inline constexpr char kDownScanCode = 'P';
inline constexpr char kLeftScanCode = 'K';
inline constexpr char kRightScanCode = 'M';

inline constexpr char kExtendedKeyPrefix = '\0';
inline constexpr char kUpKeyBytes[] = {kExtendedKeyPrefix, kUpScanCode};
inline constexpr char kDownKeyBytes[] = {kExtendedKeyPrefix, kDownScanCode};
inline constexpr char kLeftKeyBytes[] = {kExtendedKeyPrefix, kLeftScanCode};
inline constexpr char kRightKeyBytes[] = {kExtendedKeyPrefix, kRightScanCode};
inline constexpr std::string_view kUpKey{kUpKeyBytes, 2};
inline constexpr std::string_view kDownKey{kDownKeyBytes, 2};
inline constexpr std::string_view kLeftKey{kLeftKeyBytes, 2};
inline constexpr std::string_view kRightKey{kRightKeyBytes, 2};

// The mouse buttons, one bit each, as the driver reports them held or pressed.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kAllButtons = kLeftButton | kRightButton | kMiddleButton;

}  // namespace vmf
