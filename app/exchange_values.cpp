/*
 * Moves dates and whole numbers between variables and dialog controls; one function serves both
 * directions, with dx.IsShow() choosing which.
 */
#include "app/exchange_values.h"

#include <string>

#include "leave/duration_text.h"
#include "platform/date_time_picker.h"

// A control that is not a date picker is skipped, leaving value untouched.
void ExchangeDate(platform::DataExchange& dx, int id, DateValue& value) {
    auto* picker = dx.GetDialog().ControlAs<platform::DateTimePicker>(id);
    if (!picker) return;
    if (!dx.IsShow()) {
        value = DateValue::FromSystemTime(picker->GetSystemTime());
        return;
    }
    SYSTEMTIME time;
    if (value.ToSystemTime(time)) picker->SetSystemTime(time);
}

bool ExchangeWholeNumber(platform::DataExchange& dx, int id, std::int32_t& value) {
    std::u16string text;
    if (dx.IsShow()) {
        const std::string digits = std::to_string(value);
        text.assign(digits.begin(), digits.end());
        dx.Text(id, text);
        return true;
    }
    // When reading, the same call fills text from the box; value is assigned after parsing
    // succeeds, so a failure keeps the old number.
    dx.Text(id, text);
    const auto number = ParseDurationText(text);
    if (!number) return dx.Fail(id, platform::kEnterIntegerText);
    value = *number;
    return true;
}
