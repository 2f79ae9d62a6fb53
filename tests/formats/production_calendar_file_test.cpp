// Reading production calendar files: the shipped years, the open-data CSV of real years,
// the layout variants met in the wild, and damaged files, each refused with a text that
// says what is wrong and where.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>

#include "leave/work_calendar.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "settings_test_support.h"
#include "tests/pipe_watch.h"
#include "formats/production_calendar_xml.h"

namespace {

const std::filesystem::path kShippedFolder = LOMARIS_PRODUCTION_CALENDAR_DIR;
const std::filesystem::path kFixtures = LOMARIS_SETTINGS_TEST_DATA;

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// The error text a file's contents give; empty when they read.
std::string ErrorOf(const std::string& contents) {
    try {
        ParseProductionCalendar(contents);
    } catch (const ProductionCalendarFileError& error) {
        return Utf8(error.Text());
    }
    return {};
}

std::optional<DatedDayKind> KindOn(const ProductionYear& year, int month, int day) {
    for (const DatedDay& entry : year.days) {
        if (entry.month == month && entry.day == day) return entry.kind;
    }
    return std::nullopt;
}

// Saturday and Sunday off, no holidays, the year laid over them.
WorkCalendar Over(const ProductionYear& year) {
    WorkCalendar calendar;
    calendar.AddWeekendDay(1);
    calendar.AddWeekendDay(7);
    calendar.SetProductionCalendar({year});
    return calendar;
}

// The dates of the year that are days off.
std::vector<QDate> DaysOff(const ProductionYear& year) {
    const WorkCalendar calendar = Over(year);
    std::vector<QDate> off;
    for (QDate day(year.year, 1, 1); day.year() == year.year; day = day.addDays(1)) {
        if (calendar.IsDayOff(DateValue::FromParts(day.year(), day.month(), day.day(), 0, 0, 0), true)) {
            off.push_back(day);
        }
    }
    return off;
}

// --- The shipped years ---------------------------------------------------------------

struct Shipped {
    int year;
    std::size_t entries;  // <day> lines in the file
    std::size_t daysOff;  // the year's days off, by the official count
};

class ShippedYear : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedYear, ReadsWithEveryEntryAndTheOfficialNumberOfDaysOff) {
    const Shipped& s = GetParam();
    const std::vector<ProductionYear> years =
        ReadProductionCalendarFile(kShippedFolder / (std::to_string(s.year) + ".xml"));
    ASSERT_EQ(years.size(), 1u);
    EXPECT_EQ(years[0].year, s.year);
    EXPECT_EQ(years[0].days.size(), s.entries);
    EXPECT_EQ(DaysOff(years[0]).size(), s.daysOff);
    // What the program carries inside it is the same file.
    const auto& inside = ShippedProductionYears();
    const auto found = std::find_if(inside.begin(), inside.end(),
                                    [&](const ProductionYear& y) { return y.year == s.year; });
    ASSERT_NE(found, inside.end());
    EXPECT_EQ(*found, years[0]);
    // Written back for storage, it reads the same.
    EXPECT_EQ(ParseProductionCalendar(ProductionYearToXml(years[0])), years);
}

// Days off per year as the yearly decrees give them (the days of the year less its working
// days), with the non-working days decreed in 2020 and 2021 on top.
INSTANTIATE_TEST_SUITE_P(
    Years, ShippedYear,
    testing::Values(Shipped{2013, 24, 118}, Shipped{2014, 24, 118}, Shipped{2015, 23, 118},
                    Shipped{2016, 21, 119}, Shipped{2017, 20, 118}, Shipped{2018, 26, 118},
                    Shipped{2019, 23, 118}, Shipped{2020, 62, 118 + 29},
                    Shipped{2021, 32, 118 + 7}, Shipped{2022, 22, 118}, Shipped{2023, 20, 118},
                    Shipped{2024, 26, 118}, Shipped{2025, 23, 118}, Shipped{2026, 22, 118}),
    [](const testing::TestParamInfo<Shipped>& info) { return std::to_string(info.param.year); });

// A year as a row of the open-data CSV: each month lists its days off, a shortened day
// with `*`; a working Saturday or Sunday is left out.
std::string CsvRowOf(const ProductionYear& year) {
    const std::vector<QDate> off = DaysOff(year);
    std::string row = std::to_string(year.year);
    for (int month = 1; month <= 12; ++month) {
        std::string cell;
        for (QDate day(year.year, month, 1); day.month() == month; day = day.addDays(1)) {
            const bool shortened = KindOn(year, month, day.day()) == DatedDayKind::shortened;
            if (!shortened && std::find(off.begin(), off.end(), day) == off.end()) continue;
            if (!cell.empty()) cell += ',';
            cell += std::to_string(day.day()) + (shortened ? "*" : "");
        }
        row += ",\"" + cell + "\"";
    }
    return row + "\n";
}

std::vector<QDate> Shortened(const ProductionYear& year) {
    std::vector<QDate> days;
    for (const DatedDay& entry : year.days) {
        if (entry.kind == DatedDayKind::shortened) {
            days.emplace_back(year.year, entry.month, entry.day);
        }
    }
    std::sort(days.begin(), days.end());
    return days;
}

// Every real year, working Saturdays and decreed weeks off included, passes the check that
// refuses tables of another kind.
TEST_P(ShippedYear, ReadsTheSameAsARowOfTheOpenDataCsv) {
    const std::string name = std::to_string(GetParam().year) + ".xml";
    const ProductionYear shipped = ReadProductionCalendarFile(kShippedFolder / name).at(0);
    const std::vector<ProductionYear> fromCsv = ParseProductionCalendar(CsvRowOf(shipped));
    ASSERT_EQ(fromCsv.size(), 1u);
    EXPECT_EQ(DaysOff(fromCsv[0]), DaysOff(shipped));
    EXPECT_EQ(Shortened(fromCsv[0]), Shortened(shipped));
}

TEST(ShippedYears, AreTheFourteenYearsFrom2013To2026InOrder) {
    std::vector<int> numbers;
    for (const ProductionYear& year : ShippedProductionYears()) numbers.push_back(year.year);
    std::vector<int> expected;
    for (int year = 2013; year <= 2026; ++year) expected.push_back(year);
    EXPECT_EQ(numbers, expected);
}

TEST(ShippedYears, Hold2024sMovedDays) {
    const ProductionYear year = ReadProductionCalendarFile(kShippedFolder / "2024.xml").at(0);
    EXPECT_EQ(KindOn(year, 4, 27), DatedDayKind::workingWeekend);
    EXPECT_EQ(KindOn(year, 4, 29), DatedDayKind::dayOff);
    EXPECT_EQ(KindOn(year, 4, 30), DatedDayKind::dayOff);
    EXPECT_EQ(KindOn(year, 11, 2), DatedDayKind::shortened);  // a Saturday
    EXPECT_EQ(KindOn(year, 12, 28), DatedDayKind::workingWeekend);
    EXPECT_EQ(KindOn(year, 4, 26), std::nullopt);
}

// --- CSV -------------------------------------------------------------------------------

TEST(CsvLayout, RealRowsGiveTheSameDaysOffAsTheShippedFiles) {
    const std::vector<ProductionYear> years =
        ReadProductionCalendarFile(kFixtures / "calendar-2024-2025.csv");
    ASSERT_EQ(years.size(), 2u);
    for (const ProductionYear& year : years) {
        SCOPED_TRACE(year.year);
        const ProductionYear shipped =
            ReadProductionCalendarFile(kShippedFolder / (std::to_string(year.year) + ".xml")).at(0);
        EXPECT_EQ(DaysOff(year), DaysOff(shipped));
    }
    EXPECT_EQ(years[0].year, 2024);
    EXPECT_EQ(years[1].year, 2025);
}

// One year, 2024, in which only April says anything: every other month lists exactly its
// Saturdays and Sundays.
std::string CsvWithApril(const std::string& april) {
    std::string row = "2024";
    for (int month = 1; month <= 12; ++month) {
        std::string cell;
        if (month == 4) {
            cell = april;
        } else {
            for (QDate day(2024, month, 1); day.month() == month; day = day.addDays(1)) {
                if (day.dayOfWeek() < 6) continue;
                if (!cell.empty()) cell += ',';
                cell += std::to_string(day.day());
            }
        }
        row += ",\"" + cell + "\"";
    }
    return "Год/Месяц,Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,"
           "Ноябрь,Декабрь,Всего рабочих дней\n" +
           row + ",248\n";
}

// April 2024's Saturdays and Sundays.
const char kAprilWeekends[] = "6,7,13,14,20,21,27,28";

TEST(CsvLayout, MarksAndOmissionsBecomeEntries) {
    // April 2024: Saturdays 6, 13, 20, 27; Sundays 7, 14, 21, 28. 27 is left out (a working
    // Saturday), 13 is shortened, 29 and 30 are moved days off, 3 an unmarked day off, 22 a
    // shortened weekday.
    const ProductionYear year =
        ParseProductionCalendar(CsvWithApril("3, 6,7,13*,14,20,21,22*,28,29+,30+")).at(0);
    EXPECT_EQ(KindOn(year, 4, 27), DatedDayKind::workingWeekend);
    EXPECT_EQ(KindOn(year, 4, 13), DatedDayKind::shortened);
    EXPECT_EQ(KindOn(year, 4, 22), DatedDayKind::shortened);
    EXPECT_EQ(KindOn(year, 4, 29), DatedDayKind::dayOff);
    EXPECT_EQ(KindOn(year, 4, 30), DatedDayKind::dayOff);
    EXPECT_EQ(KindOn(year, 4, 3), DatedDayKind::dayOff);
    EXPECT_EQ(KindOn(year, 4, 6), std::nullopt);   // a Saturday off: nothing to say
    EXPECT_EQ(KindOn(year, 4, 26), std::nullopt);  // a Friday at work: nothing to say
    EXPECT_EQ(year.days.size(), 6u);
}

TEST(CsvLayout, NeedsNoHeaderAndTakesLfOrCrLf) {
    const std::string csv = CsvWithApril("6,7,13,14,20,21,27,28");
    const std::string noHeader = csv.substr(csv.find('\n') + 1);
    std::string crlf;
    for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto expected = ParseProductionCalendar(csv);
    EXPECT_EQ(ParseProductionCalendar(noHeader), expected);
    EXPECT_EQ(ParseProductionCalendar("\xEF\xBB\xBF" + crlf), expected);
    EXPECT_TRUE(expected.at(0).days.empty());
}

// A decree makes a Saturday or two a working day; a month may leave as many as half its
// Saturdays and Sundays out and still be read.
TEST(CsvLayout, HalfOfAMonthsWeekendDaysMayBeWorkingDays) {
    const ProductionYear year = ParseProductionCalendar(CsvWithApril("6,7,13,14")).at(0);
    for (int day : {20, 21, 27, 28}) EXPECT_EQ(KindOn(year, 4, day), DatedDayKind::workingWeekend);
}

// A year whose months list exactly their Saturdays and Sundays moves nothing: it has no
// entries, and its stored form reads back so.
TEST(CsvLayout, AYearOfOnlyWeekendsReadsAsOneWithoutEntries) {
    const std::vector<ProductionYear> years = ParseProductionCalendar(CsvWithApril(kAprilWeekends));
    ASSERT_EQ(years.size(), 1u);
    EXPECT_TRUE(years[0].days.empty());
    EXPECT_EQ(ParseProductionCalendar(ProductionYearToXml(years[0])), years);
}

// What a spreadsheet saves as "Unicode text": UTF-16 with a byte-order mark, tabs between
// the cells, the month lists unquoted; or the same table with commas.
std::string Utf16(const std::string& utf8, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t c : QString::fromStdString(utf8).toStdU16String()) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::string TabSeparated(const std::string& csv) {
    std::string text;
    bool quoted = false;
    for (const char c : csv) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        text += c == ',' && !quoted ? '\t' : c;
    }
    return text;
}

TEST(CsvLayout, ReadsUtf16TextAsASpreadsheetSavesIt) {
    const std::string csv = CsvWithApril("6,7,13*,14,20,21,28,29+,30+");
    const std::vector<ProductionYear> expected = ParseProductionCalendar(csv);
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"tabs, little-endian, CR LF", Utf16(TabSeparated(csv), true)},
        {"tabs, big-endian", Utf16(TabSeparated(csv), false)},
        {"commas, little-endian", Utf16(csv, true)},
        {"tabs without a header", Utf16(TabSeparated(csv.substr(csv.find('\n') + 1)), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.contents), "");
        if (ErrorOf(c.contents).empty()) {
            EXPECT_EQ(ParseProductionCalendar(c.contents), expected);
        }
    }
    // XML in UTF-16 reads as before.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><calendar year=\"2024\">"
                            "<days><day d=\"04.27\" t=\"3\"/></days></calendar>";
    EXPECT_EQ(ParseProductionCalendar(Utf16(xml, true)),
              (std::vector<ProductionYear>{{2024, {{4, 27, DatedDayKind::workingWeekend}}}}));
}

// As a spreadsheet in a Russian locale saves it: semicolons between the fields, rows of
// empty cells below the table, a space before a mark.
TEST(CsvLayout, TakesWhatSpreadsheetsSave) {
    const std::vector<ProductionYear> expected =
        ParseProductionCalendar(CsvWithApril("6,7,13*,14,20,21,28,29+,30+"));
    std::string csv = CsvWithApril("6,7,13 *,14,20,21,28,29 +,30+");
    std::string semicolons;
    bool quoted = false;
    for (char c : csv) {
        if (c == '"') quoted = !quoted;
        semicolons += c == ',' && !quoted ? ';' : c;
    }
    EXPECT_EQ(ParseProductionCalendar(semicolons + ";;;;;;;;;;;;;\n;;;;;\n"), expected);
    EXPECT_EQ(ParseProductionCalendar(csv + ",,,,,,,,,,,,,\r\n\r\n"), expected);
}

// --- XML layout variants ---------------------------------------------------------------

struct Variant {
    const char* name;
    std::string xml;
};

class XmlVariant : public testing::TestWithParam<Variant> {};

TEST_P(XmlVariant, ReadsLikeThePlainOne) {
    const ProductionYear expected{2024,
                                  {{1, 1, DatedDayKind::dayOff},
                                   {4, 27, DatedDayKind::workingWeekend},
                                   {11, 2, DatedDayKind::shortened}}};
    EXPECT_EQ(ParseProductionCalendar(GetParam().xml), std::vector<ProductionYear>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, XmlVariant,
    testing::Values(
        Variant{"Plain", R"(<calendar year="2024"><days><day d="01.01" t="1"/><day d="04.27" t="3"/><day d="11.02" t="2"/></days></calendar>)"},
        Variant{"SpacesAndSpacedEnds",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<calendar  year=\"2024\"   lang=\"ru\" >\r\n"
                "<holidays><holiday id=\"1\" title=\"Новогодние каникулы\" /></holidays>\r\n<days>\r\n"
                "  <day  d=\"01.01\"   t=\"1\"  h=\"1\" />\r\n  <day d=\"04.27\" t=\"3\" />\r\n"
                "  <day d=\"11.02\"  t=\"2\"/>\r\n</days>\r\n</calendar>\r\n"},
        Variant{"EntriesOutOfOrderAndUnknownParts",
                R"(<calendar year="2024" country="ru"><days><day d="11.02" t="2" f="03.01"/><note/><day d="04.27" t="3"/><day d="01.01" t="1"/></days><extra><day d="05.05" t="1"/></extra></calendar>)"},
        Variant{"ByteOrderMark",
                "\xEF\xBB\xBF<calendar year=\"2024\"><days><day d=\"01.01\" t=\"1\"/><day d=\"04.27\" t=\"3\"/><day d=\"11.02\" t=\"2\"/></days></calendar>"},
        Variant{"Windows1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><calendar year=\"2024\"><holidays><holiday id=\"1\" title=\"\xcd\xee\xe2\xfb\xe9 \xe3\xee\xe4\"/></holidays><days><day d=\"01.01\" t=\"1\"/><day d=\"04.27\" t=\"3\"/><day d=\"11.02\" t=\"2\"/></days></calendar>"}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// An empty list of days is a year in which nothing moves (once refused as damaged; it is
// how such a year is stored).
TEST(XmlLayout, AnEmptyDayListIsAYearInWhichNothingMoves) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<calendar year=\"2024\">\n<days>\n</days>\n</calendar>\n";
    EXPECT_EQ(ParseProductionCalendar(xml), (std::vector<ProductionYear>{{2024, {}}}));
    EXPECT_EQ(ParseProductionCalendar("<calendar year=\"2031\"><days/></calendar>"),
              (std::vector<ProductionYear>{{2031, {}}}));
}

// --- Damaged files -----------------------------------------------------------------------

struct Damage {
    const char* name;
    std::string contents;
    const char* error;
};

class DamagedCalendarFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCalendarFile, IsRefusedWithWhatAndWhere) {
    EXPECT_EQ(ErrorOf(GetParam().contents), GetParam().error);
}

std::string Xml(const std::string& year, const std::string& days) {
    return "<?xml version=\"1.0\"?>\n<calendar year=\"" + year + "\">\n<days>\n" + days +
           "</days>\n</calendar>\n";
}
std::string Day(const std::string& d, const std::string& t) {
    return "<day d=\"" + d + "\" t=\"" + t + "\"/>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCalendarFile,
    testing::Values(
        Damage{"Empty", "", "Файл пуст."},
        Damage{"OnlyBlanks", "\xEF\xBB\xBF \r\n\t\n", "Файл пуст."},
        Damage{"Binary", std::string("\x12\x00\x7f\x80 abc", 8),
               "Это двоичный файл, а не производственный календарь: ожидается XML или таблица CSV."},
        Damage{"ForeignXml", "<?xml version=\"1.0\"?>\n<html>\n<body/></html>",
               "Строка 2: ожидался элемент <calendar>, а стоит <html>: это не производственный "
               "календарь."},
        Damage{"CutShortXml", Xml("2024", Day("01.01", "1")).substr(0, 60),
               "Строка 4: файл повреждён: нарушена разметка XML."},
        Damage{"NoYear", "<calendar>\n<days>" + Day("01.01", "1") + "</days></calendar>",
               "Строка 1: у календаря не указан год (атрибут year)."},
        Damage{"YearNotANumber", Xml("20x4", Day("01.01", "1")),
               "Строка 2: «20x4» — это не номер года."},
        Damage{"YearTooEarly", Xml("1899", Day("01.01", "1")),
               "Строка 2: год 1899 вне допустимых пределов 1900–9999."},
        Damage{"YearTooLate", Xml("10000", Day("01.01", "1")),
               "Строка 2: год 10000 вне допустимых пределов 1900–9999."},
        Damage{"NoSuchDay", Xml("2024", Day("01.01", "1") + Day("04.31", "1")),
               "Строка 5: дня «04.31» (месяц.день) в 2024 году нет."},
        Damage{"TwentyNinthOfFebruaryOutsideALeapYear", Xml("2023", Day("02.29", "1")),
               "Строка 4: дня «02.29» (месяц.день) в 2023 году нет."},
        Damage{"NoSuchMonth", Xml("2024", Day("13.01", "1")),
               "Строка 4: дня «13.01» (месяц.день) в 2024 году нет."},
        Damage{"DateInAnotherForm", Xml("2024", Day("2024-01-01", "1")),
               "Строка 4: дата «2024-01-01» записана не в виде ММ.ДД."},
        Damage{"DayWithoutDate", Xml("2024", "<day t=\"1\"/>\n"),
               "Строка 4: у дня нет даты (атрибута d)."},
        Damage{"UnknownKind", Xml("2024", Day("01.01", "1") + Day("04.27", "4")),
               "Строка 5: у дня 04.27 неизвестный тип «4» (атрибут t): ожидается 1, 2 или 3."},
        Damage{"KindMissing", Xml("2024", "<day d=\"01.01\"/>\n"),
               "Строка 4: у дня 01.01 неизвестный тип «» (атрибут t): ожидается 1, 2 или 3."},
        Damage{"DayTwice", Xml("2024", Day("01.01", "1") + Day("1.1", "2")),
               "Строка 5: день 01.01 указан дважды."},
        Damage{"NoDayList", "<calendar year=\"2024\">\n<holidays/>\n</calendar>",
               "Строка 1: в календаре на 2024 год нет списка дней (<days>)."},
        Damage{"TextThatIsNoTable", "Hello, world\nThis is a letter.\n",
               "Строка 1: ожидается XML или таблица CSV, в которой за годом идут двенадцать "
               "месяцев: это не производственный календарь."},
        Damage{"HeaderAlone", CsvWithApril("6").substr(0, CsvWithApril("6").find('\n') + 1),
               "В таблице нет ни одного года: за строкой заголовка ничего нет."},
        Damage{"RowTooShort", "Год,1,2,3,4,5,6,7,8,9,10,11,12\n2024,\"1,2\",\"3\"\n",
               "Строка 2: ожидаются год и двенадцать месяцев через запятую, а полей здесь 3."},
        Damage{"CsvYearNotANumber", "Год,1,2,3,4,5,6,7,8,9,10,11,12\n\"2O24\",1,1,1,1,1,1,1,1,1,1,1,1\n",
               "Строка 2: «2O24» — это не номер года."},
        Damage{"CsvYearTooEarly", "Год,1,2,3,4,5,6,7,8,9,10,11,12\n1812,1,1,1,1,1,1,1,1,1,1,1,1\n",
               "Строка 2: год 1812 вне допустимых пределов 1900–9999."},
        Damage{"CellThatIsNoList", CsvWithApril("6,7,13,x14"),
               "Строка 2, апрель 2024: не удалось разобрать «6,7,13,x14»: ожидаются числа дней "
               "через запятую, после числа может стоять * или +."},
        Damage{"TwoMarks", CsvWithApril("6,7,13*+"),
               "Строка 2, апрель 2024: не удалось разобрать «6,7,13*+»: ожидаются числа дней "
               "через запятую, после числа может стоять * или +."},
        Damage{"ThirtyFirstOfApril", CsvWithApril("6,7,31"),
               "Строка 2, апрель 2024: дня 31 в этом месяце нет."},
        Damage{"EmptyMonth", CsvWithApril(" "), "Строка 2, апрель 2024: не указан ни один день."},
        Damage{"DayListedTwice", CsvWithApril("6,7,7*"),
               "Строка 2, апрель 2024: день 7 указан дважды."},
        Damage{"QuoteNotClosed", "Год,1,2,3,4,5,6,7,8,9,10,11,12\n\n2024,\"1,2,3\n",
               "Строка 3: кавычка не закрыта."},
        // The monthly counts of working days have the open-data CSV's shape: January's 15
        // would be its one day off and its nine Saturdays and Sundays working days.
        Damage{"MonthlyWorkingDayCounts",
               "Год,Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,"
               "Декабрь,Всего\n2026,15,19,21,22,19,21,23,21,22,22,20,22,247\n",
               "Строка 2, январь 2026: из 9 суббот и воскресений месяца в списке выходных нет 9, "
               "и все они стали бы рабочими днями. В производственном календаре месяц "
               "перечисляет все свои выходные; этот файл, видимо, другая таблица (например, "
               "число рабочих дней по месяцам)."},
        Damage{"MostWeekendDaysOfAMonthLeftOut", CsvWithApril("6,7,13"),
               "Строка 2, апрель 2024: из 8 суббот и воскресений месяца в списке выходных нет 5, "
               "и все они стали бы рабочими днями. В производственном календаре месяц "
               "перечисляет все свои выходные; этот файл, видимо, другая таблица (например, "
               "число рабочих дней по месяцам)."},
        Damage{"Utf16WithAnOddByte", std::string("\xFF\xFE" "2\0" "0\0" "2", 7),
               "Файл в кодировке UTF-16 повреждён: в нём нечётное число байтов."},
        Damage{"Utf16WithALoneSurrogate", std::string("\xFF\xFE" "2\0" "\x00\xD8" "0\0", 8),
               "Файл в кодировке UTF-16 повреждён: в нём есть байты, которые не складываются в "
               "знаки."},
        Damage{"Utf16Blank", std::string("\xFF\xFE" " \0" "\n\0", 6), "Файл пуст."},
        Damage{"YearTwice",
               CsvWithApril(kAprilWeekends) +
                   CsvWithApril(kAprilWeekends).substr(CsvWithApril(kAprilWeekends).find('\n') + 1),
               "Строка 3: год 2024 уже был в строке 2."}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// --- Files on disk -------------------------------------------------------------------------

class CalendarFileOnDisk : public InScratchFolder {
protected:
    static std::string ReadError(const std::filesystem::path& file) {
        try {
            ReadProductionCalendarFile(file);
        } catch (const ProductionCalendarFileError& error) {
            return Utf8(error.Text());
        }
        return {};
    }
};

const char kTooLarge[] =
    "Файл слишком велик: производственный календарь занимает несколько килобайт, а файлы "
    "больше 1024 КБ не читаются.";

TEST_F(CalendarFileOnDisk, AHugeFileIsRefusedUnread) {
    QFile huge("huge.xml");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(1LL << 40));  // a terabyte, sparse: reading it would never end
    huge.close();
    EXPECT_EQ(ReadError("huge.xml"), kTooLarge);
}

// A device is no calendar file: it is refused unopened (it was once read up to the size
// limit and refused as too large; now it is not read at all).
TEST_F(CalendarFileOnDisk, ADeviceIsRefusedUnread) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    EXPECT_EQ(ReadError("/dev/zero"),
              "Это не файл, а устройство: календарь читается только из обычного файла.");
}

// A named pipe, or a link to one, would keep the reader waiting until someone writes into
// it; it is refused at once.
TEST_F(CalendarFileOnDisk, ANamedPipeIsRefusedWithoutWaiting) {
    if (!kHasNamedPipes) GTEST_SKIP() << "no named pipes here";
    ASSERT_TRUE(MakePipe("pipe.csv"));
    std::filesystem::create_symlink("pipe.csv", "link.xml");
    for (const char* name : {"pipe.csv", "link.xml"}) {
        SCOPED_TRACE(name);
        PipeWatch watch("pipe.csv");
        const std::string error = ReadError(name);
        watch.Stop();
        EXPECT_FALSE(watch.Waited());
        EXPECT_EQ(error, "Это не файл, а именованный канал: календарь читается только из "
                         "обычного файла.");
    }
}

TEST_F(CalendarFileOnDisk, AFileThatMayNotBeReadIsNamedSo) {
    WriteRaw("closed.xml", Bytes{'<'});
    std::filesystem::permissions("closed.xml", std::filesystem::perms::none);
    // Root reads it all the same.
    if (QFile("closed.xml").open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "permissions do not stop this user";
    }
    EXPECT_EQ(ReadError("closed.xml"), "Нет прав на чтение этого файла.");
}

TEST_F(CalendarFileOnDisk, AFileOfTheLimitIsRead) {
    std::string contents = CsvWithApril(kAprilWeekends);
    contents.resize(static_cast<std::size_t>(kMaxProductionCalendarFileSize), '\n');
    WriteRaw("limit.csv", Bytes(contents.begin(), contents.end()));
    EXPECT_EQ(ReadError("limit.csv"), "");
}

TEST_F(CalendarFileOnDisk, MissingFilesAndFoldersAreNamedSo) {
    EXPECT_EQ(ReadError("nothing.xml"), "Файл не найден.");
    std::filesystem::create_directory("folder.xml");
    EXPECT_EQ(ReadError("folder.xml"), "Это папка, а не файл.");
}

}  // namespace
