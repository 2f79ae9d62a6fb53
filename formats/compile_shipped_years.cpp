// Compiles the production calendars shipped with the program from their XML files into a
// C++ table, at build time, with the reader that imports a user's files: the program then
// starts without reading any XML, and a shipped file that does not read fails the build.
// Usage: lomaris_compile_shipped_years <output.cpp> <year.xml>...
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "formats/production_calendar_file.h"

namespace {

// The generated source around its two tables.
constexpr char kHead[] =
    R"(// Generated at build time from the shipped XML files; see compile_shipped_years.cpp.
#include "formats/shipped_production_years.h"

#include <cstddef>
#include <iterator>

std::vector<ProductionYear> CompiledShippedYears() {
    struct Year {
        int number;
        std::size_t first;  // its first entry in kDays
        std::size_t count;
    };
    static constexpr Year kYears[] = {
)";
constexpr char kMiddle[] = R"(    };
    static constexpr DatedDay kDays[] = {
)";
constexpr char kTail[] = R"(    };
    std::vector<ProductionYear> years;
    years.reserve(std::size(kYears));
    for (const Year& year : kYears) {
        const DatedDay* first = kDays + year.first;
        years.push_back({year.number, std::vector<DatedDay>(first, first + year.count)});
    }
    return years;
}
)";

std::string Generated(const std::map<int, ProductionYear>& years) {
    std::string yearRows;
    std::string dayRows;
    std::size_t first = 0;
    for (const auto& [number, year] : years) {
        yearRows += "        {" + std::to_string(number) + ", " + std::to_string(first) + ", " +
                    std::to_string(year.days.size()) + "},\n";
        for (const DatedDay& day : year.days) {
            dayRows += "        {" + std::to_string(day.month) + ", " + std::to_string(day.day) +
                       ", DatedDayKind(" + std::to_string(static_cast<int>(day.kind)) + ")},\n";
        }
        first += year.days.size();
    }
    // An array needs an element even when no year has an entry.
    if (dayRows.empty()) dayRows = "        {},\n";
    return kHead + yearRows + kMiddle + dayRows + kTail;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <year.xml>...\n", argv[0]);
        return 2;
    }
    std::map<int, ProductionYear> years;
    for (int at = 2; at < argc; ++at) {
        try {
            for (ProductionYear& year : ReadProductionCalendarFile(argv[at])) {
                const int number = year.year;
                if (!years.emplace(number, std::move(year)).second) {
                    std::fprintf(stderr, "%s: %s: the year %d is shipped twice\n", argv[0],
                                 argv[at], number);
                    return 1;
                }
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[at], error.what());
            return 1;
        }
    }
    const std::string text = Generated(years);
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !out.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
