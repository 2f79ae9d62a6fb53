// Reading and writing comma-separated tables record by record.
#include "formats/csv_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
    Records records;
    std::vector<bool> broken, blank;
    std::vector<long> lines, unclosedQuoteLines;
    bool byteOrderMark = false;
};

Read ReadAll(const std::string& text, CsvDialect dialect = {}) {
    std::istringstream in(text);
    CsvReader reader(in, dialect);
    CsvRecord record;
    Read read;
    while (reader.Next(record)) {
        read.records.emplace_back(record.Fields().begin(), record.Fields().end());
        read.broken.push_back(record.BrokenQuote());
        read.blank.push_back(record.Blank());
        read.lines.push_back(record.Line());
        read.unclosedQuoteLines.push_back(record.UnclosedQuoteLine());
    }
    read.byteOrderMark = reader.HadByteOrderMark();
    return read;
}

struct ReadCase {
    const char* name;
    std::string text;
    Records records;
    std::vector<bool> broken;  // empty: none
};

TEST(CsvReader, ReadsRecordsAsTheStandardSays) {
    const std::vector<ReadCase> cases = {
        {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {}},
        {"LF, no final line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {}},
        {"lone CR", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, {}},
        {"quoted separators and quotes", "\"a,b\",\"c\"\"d\"\n", {{"a,b", "c\"d"}}, {}},
        {"line end inside quotes", "\"x\r\ny\",z\n", {{"x\r\ny", "z"}}, {}},
        {"empty fields", ",\na,\n\"\"\n", {{"", ""}, {"a", ""}, {""}}, {}},
        {"spaces kept", " a , b \n", {{" a ", " b "}}, {}},
        {"quote inside an unquoted field", "a\"b,c\n", {{"a\"b", "c"}}, {}},
        {"text after a closing quote", "\"ab\"c,d\ne\n", {{"abc", "d"}, {"e"}}, {true, false}},
        {"quote never closed", "a,\"b\nc\n", {{"a", "b\nc\n"}}, {true}},
        {"mark only at the start counts",
         "a,\xEF\xBB\xBF"
         "b\n",
         {{"a",
           "\xEF\xBB\xBF"
           "b"}},
         {}},
        {"nothing at all", "", {}, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.broken,
                  c.broken.empty() ? std::vector<bool>(c.records.size(), false) : c.broken);
        EXPECT_FALSE(read.byteOrderMark);
    }
}

TEST(CsvReader, BlankLinesAreRecordsOfTheirOwn) {
    const Read read = ReadAll("a\n\n\"\"\n\r\nb\n");
    EXPECT_EQ(read.records, (Records{{"a"}, {""}, {""}, {""}, {"b"}}));
    EXPECT_EQ(read.blank, (std::vector<bool>{false, true, false, true, false}));
}

TEST(CsvReader, ByteOrderMarkIsSkipped) {
    const Read read = ReadAll(
        "\xEF\xBB\xBF"
        "first_day,days\n");
    EXPECT_TRUE(read.byteOrderMark);
    EXPECT_EQ(read.records, (Records{{"first_day", "days"}}));
}

// The separator as the caller chooses it, or told by the first line as a spreadsheet in a
// Russian locale writes it.
struct SeparatorCase {
    const char* name;
    char separator;
    std::string text;
    Records records;
};

TEST(CsvReader, SplitsAtTheChosenOrDetectedSeparator) {
    constexpr char detect = CsvDialect::kDetectSeparator;
    const std::vector<SeparatorCase> cases = {
        {"semicolon chosen", ';', "a;\"b;c\";d,e\n", {{"a", "b;c", "d,e"}}},
        {"more semicolons", detect, "a;b;c,d\n1,2;3\n", {{"a", "b", "c,d"}, {"1,2", "3"}}},
        {"as many of each", detect, "a;b,c\n", {{"a;b", "c"}}},
        {"quoted ones count too", detect, "\"1;2;3\",x\n", {{"1;2;3,x"}}},
        {"only the first line counts", detect, "a,b\n1;2;3\n", {{"a", "b"}, {"1;2;3"}}},
        {"a single line without its end", detect, "a;b", {{"a", "b"}}},
        {"after a byte-order mark", detect, "\xEF\xBB\xBF" "a;b\r\n", {{"a", "b"}}},
        {"nothing to count", detect, "", {}},
        // A spreadsheet's text export: tabs, whatever else the cells hold.
        {"a tab", detect, "2024\t1,2,3,8*\t6;7\n", {{"2024", "1,2,3,8*", "6;7"}}},
        {"a tab in quotes does not count", detect, "\"a\tb\",c\n", {{"a\tb", "c"}}},
        {"a tab after a quoted field", detect, "\"a,b\"\tc\n", {{"a,b", "c"}}},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text, {.separator = c.separator}).records, c.records);
    }
}

// The separator found is told, so that a table can be written back in its reader's form.
TEST(CsvReader, TellsTheSeparatorItFound) {
    const struct {
        std::string text;
        char separator;
    } cases[] = {{"a;b\n", ';'}, {"a,b\n", ','}, {"a\tb,c,d\n", '\t'}, {"", ','}};
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        CsvReader reader(in, {.separator = CsvDialect::kDetectSeparator});
        CsvRecord record;
        reader.Next(record);
        EXPECT_EQ(reader.Separator(), c.separator) << c.text;
    }
}

// A first line longer than the reader's buffer is counted whole: its semicolons come late.
TEST(CsvReader, DetectsTheSeparatorOfAFirstLineLongerThanItsBuffer) {
    const std::string commas(200'000, ',');
    const std::string semicolons(200'001, ';');
    const Read read = ReadAll("x" + commas + semicolons + "\nlast;row\n",
                              {.separator = CsvDialect::kDetectSeparator});
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].size(), semicolons.size() + 1);
    EXPECT_EQ(read.records[0][0], "x" + commas);
    EXPECT_EQ(read.records[1], (std::vector<std::string>{"last", "row"}));
}

// Where each record starts, and where a quote the input ends inside opened: line ends
// inside quotes count, CR LF is one, a lone CR one only where it ends lines.
struct LineCase {
    const char* name;
    CsvDialect dialect;
    std::string text;
    Records records;
    std::vector<long> lines;
    std::vector<long> unclosedQuoteLines;
};

TEST(CsvReader, TellsTheLinesOfRecordsAndOfAnUnclosedQuote) {
    const CsvDialect lfOnly{.loneCrEndsLine = false};
    const std::vector<LineCase> cases = {
        {"line ends in quotes", {}, "a,\"b\r\nc\nd\"\r\n\ne\n",
         {{"a", "b\r\nc\nd"}, {""}, {"e"}}, {1, 4, 5}, {0, 0, 0}},
        {"lone CR in quotes", {}, "\"a\rb\"\rc\n", {{"a\rb"}, {"c"}}, {1, 3}, {0, 0}},
        {"lone CR as text", lfOnly, "a\rb,\"c\rd\"\r\ne\r", {{"a\rb", "c\rd"}, {"e"}}, {1, 2},
         {0, 0}},
        {"unclosed where the record starts", {}, "a\n\"b\nc\n", {{"a"}, {"b\nc\n"}}, {1, 2},
         {0, 2}},
        {"unclosed on a later line", {}, "a,\"x\ny\",\"z\nw", {{"a", "x\ny", "z\nw"}}, {1}, {2}},
        {"text after the quote is no unclosed one", {}, "\"a\"b\n", {{"ab"}}, {1}, {0}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.text, c.dialect);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.unclosedQuoteLines, c.unclosedQuoteLines);
    }
}

// Quotes anywhere: as people type tables, a quote opens a quoted stretch inside a field
// too, and text after a closing quote breaks nothing.
TEST(CsvReader, TakesQuotesAnywhereWhereTheDialectSays) {
    const CsvDialect anywhere{.quotesAnywhere = true};
    const std::vector<ReadCase> cases = {
        {"space before a quoted field", "1, \"2,3\"\n", {{"1", " 2,3"}}, {}},
        {"quoted stretches inside a field", "a\"b,c\"d,\"e\"\"f\"\n", {{"ab,cd", "e\"f"}}, {}},
        {"text after a closing quote", "\"ab\"c,d\n", {{"abc", "d"}}, {}},
        {"still broken when never closed", "a,b\"c\n", {{"a", "bc\n"}}, {true}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.text, anywhere);
        EXPECT_EQ(read.records, c.records);
        EXPECT_EQ(read.broken,
                  c.broken.empty() ? std::vector<bool>(c.records.size(), false) : c.broken);
    }
}

// An overlong record is not taken into memory: here its quote is never closed, so the rest
// of the input is read past as part of it.
TEST(CsvReader, StopsAtAnOverlongRecord) {
    const std::string longest(CsvReader::kMaxRecordBytes, 'x');
    std::istringstream in(longest + "\n\"" + longest + "\nnever read\n");
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_FALSE(record.TooLong());
    EXPECT_EQ(record.Fields()[0].size(), CsvReader::kMaxRecordBytes);
    ASSERT_TRUE(reader.Next(record));
    EXPECT_TRUE(record.TooLong());
    EXPECT_EQ(reader.RecordNumber(), 2);
    EXPECT_FALSE(reader.Next(record));
}

// An overlong record is read past without being kept, and the records after it are read as
// ever: one huge field costs that record alone.
TEST(CsvReader, ReadsPastAnOverlongRecordToTheNextOne) {
    std::string huge;
    for (int line = 0; line < 40'000; ++line) huge += "forty bytes of text, line after line,\n";
    ASSERT_GT(huge.size(), CsvReader::kMaxRecordBytes);
    std::istringstream in("a,b\r\n1,\"" + huge + "\"\"\",x\r\nnext,row\r\n\r\nlast\n");
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_FALSE(record.TooLong());
    ASSERT_TRUE(reader.Next(record));
    EXPECT_TRUE(record.TooLong());
    EXPECT_FALSE(record.BrokenQuote());
    EXPECT_EQ(record.Line(), 2);
    EXPECT_EQ(record.LastLine(), 40'002);
    ASSERT_TRUE(reader.Next(record));
    EXPECT_FALSE(record.TooLong());
    EXPECT_EQ(std::vector<std::string>(record.Fields().begin(), record.Fields().end()),
              (std::vector<std::string>{"next", "row"}));
    EXPECT_EQ(record.Line(), 40'003);
    ASSERT_TRUE(reader.Next(record));
    EXPECT_TRUE(record.Blank());
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.Fields()[0], "last");
    EXPECT_EQ(reader.RecordNumber(), 5);
    EXPECT_FALSE(reader.Next(record));
}

// The line a record's last character other than a line end stands on: how far a quote
// left open carried the reading.
TEST(CsvReader, TellsTheLastLineOfARecord) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<long> lastLines;
    };
    const std::vector<Case> cases = {
        {"one line each", "a,b\r\nc\n", {1, 2}},
        {"a quoted line end", "\"a\nb\",c\nd\n", {2, 3}},
        {"a closing quote after a line end", "\"a\n\",c\n\"d\n\"\n", {2, 4}},
        {"blank lines", "\n\na\n", {1, 2, 3}},
        {"unclosed, to the end", "a\n\"b\nc\n\nd\n\n", {1, 5}},
        {"unclosed, line ends only after it", "a,\"b\n\n", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        CsvReader reader(in);
        CsvRecord record;
        std::vector<long> lastLines;
        while (reader.Next(record)) lastLines.push_back(record.LastLine());
        EXPECT_EQ(lastLines, c.lastLines);
    }
}

// The writer's separator is the only one it quotes for, and the reader detects it.
TEST(CsvStream, WritesWithTheSeparatorGiven) {
    std::ostringstream out;
    {
        CsvWriter writer(out, ';');
        for (const char* field : {"a;b", "c,d", "e\"f", "g"}) writer.Field(field);
        writer.EndRecord();
    }
    EXPECT_EQ(out.str(), "\"a;b\";c,d;\"e\"\"f\";g\r\n");
    std::istringstream in(out.str());
    CsvReader reader(in, {.separator = CsvDialect::kDetectSeparator});
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(reader.Separator(), ';');
    EXPECT_EQ(std::vector<std::string>(record.Fields().begin(), record.Fields().end()),
              (std::vector<std::string>{"a;b", "c,d", "e\"f", "g"}));
}

// Whatever the writer writes, the reader reads back: fields full of separators, quotes and
// line ends, in a table long enough to cross the reader's buffer many times.
TEST(CsvStream, WhatIsWrittenReadsBack) {
    std::mt19937 random(20240603);
    const std::string alphabet = "ab,\"\r\n ДЖ";
    Records written;
    for (int r = 0; r < 5000; ++r) {
        std::vector<std::string> fields(1 + random() % 6);
        for (std::string& field : fields) {
            const auto length = random() % 40;
            for (unsigned i = 0; i < length; ++i) field += alphabet[random() % alphabet.size()];
        }
        // A single empty field would be written as a blank line.
        if (fields.size() == 1 && fields[0].empty()) fields[0].push_back('x');
        written.push_back(fields);
    }

    std::ostringstream out;
    {
        CsvWriter writer(out);
        for (const auto& fields : written) {
            for (const std::string& field : fields) writer.Field(field);
            writer.EndRecord();
        }
    }
    ASSERT_GT(out.str().size(), 3u * (64u << 10));
    const Read read = ReadAll(out.str());
    EXPECT_EQ(read.records, written);
    EXPECT_EQ(read.broken, std::vector<bool>(written.size(), false));
}

}  // namespace
