// The program's own texts about the settings file, shown in warning message boxes.
#pragma once

#include <string>

#include "platform/translated_text.h"

struct WriteFailure;

// Message 105: the settings file cannot be opened for reading.
inline constexpr platform::TranslatedText kReadSettingsFailedText{
    "SettingsMessages",
    QT_TRANSLATE_NOOP("SettingsMessages",
                      "Не удалось прочитать настройки! Пожалуйста, переустановите программу.")};

// The settings file cannot be created for writing.
inline constexpr platform::TranslatedText kSaveSettingsFailedText{
    "SettingsMessages", QT_TRANSLATE_NOOP("SettingsMessages", "Не удалось сохранить настройки!")};

// The settings could not be saved: kSaveSettingsFailedText, then the file and the reason on
// a line of their own, then whether the files are as they were.
std::u16string SaveSettingsFailedText(const WriteFailure& failure);
