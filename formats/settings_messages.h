// The program's own texts about the settings file, shown in warning message boxes.
#pragma once

#include <string>

struct WriteFailure;

// Message 105: the settings file cannot be opened for reading.
inline constexpr char16_t kReadSettingsFailedText[] =
    u"Не удалось прочитать настройки! Пожалуйста, переустановите программу.";

// The settings file cannot be created for writing.
inline constexpr char16_t kSaveSettingsFailedText[] = u"Не удалось сохранить настройки!";

// The settings could not be saved: kSaveSettingsFailedText, then the file and the reason on
// a line of their own, then whether the files are as they were.
std::u16string SaveSettingsFailedText(const WriteFailure& failure);
