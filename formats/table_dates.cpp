#include "formats/table_dates.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::optional<DateValue> ReadTableDate(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 10) return std::nullopt;
    std::string_view year, month, day;
    if (text[4] == '-' && text[7] == '-') {
        year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    } else if (text[2] == '.' && text[5] == '.') {
        day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
    } else {
        return std::nullopt;
    }
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
    const DateValue date = DateValue::FromParts(Number(year), Number(month), Number(day), 0, 0, 0);
    if (date.Status() != DateStatus::valid) return std::nullopt;
    return date;
}
