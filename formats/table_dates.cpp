/*
 * Recognises dates in two fixed ten-character layouts and writes them back in either. Reading
 * trims the text, tells the layout by where its separators stand, and lets the date type decide
 * whether the day exists. The looser form check stops before that last step, so a caller can tell
 * an impossible date from text that is no date.
 */
#include "formats/table_dates.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// True for an empty text too; the callers pass slices of two or four characters.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Expects digits only, checked beforehand; four of them at most keep the sum far inside an int.
int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

bool HasTableDateForm(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 10) return false;
    const bool iso = text[4] == '-' && text[7] == '-';
    const bool dotted = text[2] == '.' && text[5] == '.';
    if (!iso && !dotted) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A text with both kinds of separator in place counts as iso here and then fails, since
        // its dots are not digits.
        const bool separator = iso ? (i == 4 || i == 7) : (i == 2 || i == 5);
        if (!separator && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

std::optional<TableDate> ReadTableDate(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 10) return std::nullopt;
    std::string_view year, month, day;
    TableDateForm form = TableDateForm::iso;
    if (text[4] == '-' && text[7] == '-') {
        year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    } else if (text[2] == '.' && text[5] == '.') {
        day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
        form = TableDateForm::dotted;
    } else {
        return std::nullopt;
    }
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return std::nullopt;
    const DateValue date = DateValue::FromParts(Number(year), Number(month), Number(day), 0, 0, 0);
    if (date.Status() != DateStatus::valid) return std::nullopt;
    return TableDate{date, form};
}

std::string TableDateText(const DateValue& date, TableDateForm form) {
    const auto parts = date.Calendar();
    if (!parts) return {};
    // By hand rather than through printf: a plan writes three of these for every row.
    std::string text = form == TableDateForm::iso ? "0000-00-00" : "00.00.0000";
    // Fills digits backwards from `end` and leaves the template's zeros in front: for March in the
    // iso form, put(7, 3) changes only text[6], giving "03". The number must fit its field, or it
    // would run over the separator.
    auto put = [&text](std::size_t end, int n) {
        for (std::size_t at = end; n > 0; n /= 10) text[--at] = static_cast<char>('0' + n % 10);
    };
    if (form == TableDateForm::iso) {
        put(4, parts->year);
        put(7, parts->month);
        put(10, parts->day);
    } else {
        put(2, parts->day);
        put(5, parts->month);
        put(10, parts->year);
    }
    return text;
}
