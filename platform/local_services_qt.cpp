#include "platform/local_services.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace platform {
namespace {

std::optional<SYSTEMTIME>& PinnedClock() {
    static std::optional<SYSTEMTIME> pinned;
    return pinned;
}

}  // namespace

bool LocalNow(SYSTEMTIME& now) {
    if (PinnedClock()) {
        now = *PinnedClock();
        return true;
    }
    const QDateTime local = QDateTime::currentDateTime();
    if (!local.isValid()) return false;
    now = ToSystemTime(local);
    now.wMilliseconds = 0;  // the program's clock has whole seconds
    return true;
}

std::optional<std::u16string> ShortDateText(int year, int month, int day) {
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    // QLocale() is the system locale unless a caller (a test) set another default.
    const QString text = QLocale().toString(date, ShortDatePicture());
    if (text.isEmpty()) return std::nullopt;
    return text.toStdU16String();
}

SYSTEMTIME ToSystemTime(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    SYSTEMTIME st;
    st.wYear = static_cast<std::uint16_t>(date.year());
    st.wMonth = static_cast<std::uint16_t>(date.month());
    st.wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);  // Qt: 7 = Sunday
    st.wDay = static_cast<std::uint16_t>(date.day());
    st.wHour = static_cast<std::uint16_t>(time.hour());
    st.wMinute = static_cast<std::uint16_t>(time.minute());
    st.wSecond = static_cast<std::uint16_t>(time.second());
    st.wMilliseconds = static_cast<std::uint16_t>(time.msec());
    return st;
}

QString ShortDatePicture() {
    QString picture = QLocale().dateFormat(QLocale::ShortFormat);
    if (!picture.contains(QLatin1String("yyyy"))) {
        picture.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    return picture;
}

void PinLocalClock(std::optional<SYSTEMTIME> now) {
    PinnedClock() = now;
}

}  // namespace platform
