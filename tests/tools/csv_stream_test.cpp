// Reading and writing comma-separated tables record by record.
#include "tools/csv_stream.h"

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
    bool byteOrderMark = false;
};

// Reads the text to its end and keeps what each record said of itself. The fields are copied into
// strings because one CsvRecord serves for every call of Next.
Read ReadAll(const std::string& text) {
    std::istringstream in(text);
    CsvReader reader(in);
    CsvRecord record;
    Read read;
    while (reader.Next(record)) {
        read.records.emplace_back(record.Fields().begin(), record.Fields().end());
        read.broken.push_back(record.BrokenQuote());
        read.blank.push_back(record.Blank());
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
    // A record with a broken quote is still delivered. Text after a closing quote joins the field,
    // "ab"c giving abc, and the next line is read as usual; a quote left open takes the rest of
    // the input, line ends included, into its field.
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
        // An empty `broken` in a case stands for one false per expected record.
        EXPECT_EQ(read.broken,
                  c.broken.empty() ? std::vector<bool>(c.records.size(), false) : c.broken);
        EXPECT_FALSE(read.byteOrderMark);
    }
}

TEST(CsvReader, BlankLinesAreRecordsOfTheirOwn) {
    // An empty line and a line holding only "" both give one empty field; Blank() is what tells
    // them apart, and it is true for the second and fourth records only.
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

// An overlong record stops the reading instead of taking the whole input into memory.
TEST(CsvReader, StopsAtAnOverlongRecord) {
    // Exactly at the limit, so the first record must still be accepted whole.
    const std::string longest(CsvReader::kMaxRecordBytes, 'x');
    // The second record opens a quote and does not close it, so its line end does not stop it and
    // it runs over the limit.
    std::istringstream in(longest + "\n\"" + longest + "\nnever read\n");
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_FALSE(record.TooLong());
    EXPECT_EQ(record.Fields()[0].size(), CsvReader::kMaxRecordBytes);
    ASSERT_TRUE(reader.Next(record));
    // The overlong record is handed out once, marked and counted as number 2; after it Next
    // returns false although input remains.
    EXPECT_TRUE(record.TooLong());
    EXPECT_EQ(reader.RecordNumber(), 2);
    EXPECT_FALSE(reader.Next(record));
}

// Whatever the writer writes, the reader reads back: fields full of separators, quotes and
// line ends, in a table long enough to cross the reader's buffer many times.
TEST(CsvStream, WhatIsWrittenReadsBack) {
    // The fixed seed gives the same table on each run, so a failure can be repeated.
    std::mt19937 random(20240603);
    const std::string alphabet = "ab,\"\r\n ДЖ";
    Records written;
    for (int r = 0; r < 5000; ++r) {
        std::vector<std::string> fields(1 + random() % 6);
        for (std::string& field : fields) {
            const auto length = random() % 40;
            // Picks single bytes, so the two-byte Cyrillic letters are often split; both sides
            // have to carry bytes through unchanged.
            for (unsigned i = 0; i < length; ++i) field += alphabet[random() % alphabet.size()];
        }
        // A single empty field would be written as a blank line.
        if (fields.size() == 1 && fields[0].empty()) fields[0].push_back('x');
        written.push_back(fields);
    }

    std::ostringstream out;
    {
        // The inner block destroys the writer before `out` is read, so nothing it might still hold
        // is missed.
        CsvWriter writer(out);
        for (const auto& fields : written) {
            for (const std::string& field : fields) writer.Field(field);
            writer.EndRecord();
        }
    }
    // Guards the test's own premise of more than 196608 bytes. About 3.5 fields of 19.5 bytes in
    // 5000 records make some 341000, before quotes and separators.
    ASSERT_GT(out.str().size(), 3u * (64u << 10));
    const Read read = ReadAll(out.str());
    EXPECT_EQ(read.records, written);
    EXPECT_EQ(read.broken, std::vector<bool>(written.size(), false));
}

}  // namespace
