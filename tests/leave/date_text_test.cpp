// The dates of the notes are written from the locale's short form taken apart once; they
// must read exactly as the locale itself writes them, in every locale, for every year.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include "platform/local_services.h"

namespace {

TEST(ShortDateText, ReadsAsTheLocaleWritesIt) {
    const QLocale before;
    const char* locales[] = {"ru_RU", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "zh_CN", "ko_KR",
                             "hu_HU", "fi_FI", "ar_EG", "fa_IR", "hi_IN", "th_TH", "nl_NL", "C"};
    const int dates[][3] = {{100, 1, 1}, {999, 12, 31}, {1899, 12, 30}, {2024, 6, 3},
                            {2024, 11, 12}, {9999, 12, 31}};
    for (const char* name : locales) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const auto& d : dates) {
            const QString expected = QLocale().toString(QDate(d[0], d[1], d[2]), platform::ShortDatePicture());
            const auto text = platform::ShortDateText(d[0], d[1], d[2]);
            ASSERT_TRUE(text.has_value()) << name;
            EXPECT_EQ(QString::fromStdU16String(*text).toStdString(), expected.toStdString())
                << name << " " << d[0] << "-" << d[1] << "-" << d[2];
        }
    }
    QLocale::setDefault(before);
    EXPECT_FALSE(platform::ShortDateText(2023, 2, 29).has_value());
}

// The platform's calendar record counts weekdays 0 = Sunday ... 6 = Saturday, at either end
// of the calendar and on both sides of the epoch.
TEST(ToSystemTime, CountsWeekdaysFromSunday) {
    struct Row {
        int year, month, day;
        int weekday;
    } rows[] = {
        {100, 1, 1, 5},     // a Friday
        {1899, 12, 30, 6},  // the epoch, a Saturday
        {1899, 12, 31, 0},  // a Sunday
        {2024, 6, 3, 1},    // a Monday
        {9999, 12, 31, 5},  // a Friday
    };
    for (const Row& row : rows) {
        const SYSTEMTIME st =
            platform::ToSystemTime(QDateTime(QDate(row.year, row.month, row.day), QTime(10, 0)));
        EXPECT_EQ(st.wDayOfWeek, row.weekday) << row.year << "-" << row.month << "-" << row.day;
    }
}

}  // namespace
