// Fuzzes the reading of production calendar files (libFuzzer): whatever a user picks in the
// file dialog. A file either reads or is refused with ProductionCalendarFileError; one that
// reads holds years in range with real days, and each year survives being written for
// storage and read back. Anything else is a crash.
#include <QDate>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/production_calendar_file.h"
#include "formats/production_calendar_xml.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ProductionYear> years;
    try {
        years = ParseProductionCalendar(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ProductionCalendarFileError& error) {
        Check(!error.Text().empty());
        return 0;
    }
    Check(!years.empty());
    for (const ProductionYear& year : years) {
        Check(year.year >= 1900 && year.year <= 9999);
        for (const DatedDay& day : year.days) Check(QDate(year.year, day.month, day.day).isValid());
        if (year.days.empty()) continue;  // a CSV year may say nothing; storage never sees one
        Check(ParseProductionCalendar(ProductionYearToXml(year)) == std::vector<ProductionYear>{year});
    }
    return 0;
}
