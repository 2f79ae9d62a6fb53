#include "platform/local_services.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <vector>

#include "leave/day_number.h"

namespace platform {
namespace {

std::optional<SYSTEMTIME>& PinnedClock() {
    static std::optional<SYSTEMTIME> pinned;
    return pinned;
}

// The short date form of the current locale, taken apart once: every recalculation writes
// two dates, and asking the locale for its form and formatting through it costs more than
// all the calendar work. Forms of day, month and year numbers with separators in plain
// digits are written here directly; any other form (names, other digits) goes to QLocale.
class ShortDateForm {
public:
    const ShortDateForm& ForCurrentLocale() {
        if (const QLocale current; !m_known || current != m_locale) Take(current);
        return *this;
    }

    std::optional<std::u16string> Format(int year, int month, int day) const {
        if (!m_numeric) {
            const QString text = m_locale.toString(QDate(year, month, day), m_picture);
            if (text.isEmpty()) return std::nullopt;
            return text.toStdU16String();
        }
        char16_t text[64];
        std::size_t length = 0;
        for (const Piece& piece : m_pieces) {
            if (piece.field == 0) {
                if (length + piece.literal.size() > std::size(text) - 8) return std::nullopt;
                for (const char16_t c : piece.literal) text[length++] = c;
                continue;
            }
            int value = piece.field == 'd' ? day : piece.field == 'M' ? month : year;
            char16_t digits[8];
            int count = 0;
            for (; value > 0 || count < piece.width; value /= 10)
                digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            while (count > 0) text[length++] = digits[--count];
        }
        return std::u16string(text, length);
    }

private:
    struct Piece {
        char field = 0;  // 'd', 'M', 'y', or 0 for literal text
        int width = 0;   // the fewest digits
        std::u16string literal;
    };

    void Take(const QLocale& locale) {
        m_known = true;
        m_locale = locale;
        m_picture = ShortDatePicture();
        m_pieces.clear();
        m_numeric = locale.zeroDigit() == QLatin1String("0");
        for (qsizetype at = 0; at < m_picture.size() && m_numeric;) {
            const QChar c = m_picture.at(at);
            qsizetype run = 1;
            while (at + run < m_picture.size() && m_picture.at(at + run) == c) ++run;
            if (c == u'd' && run <= 2) {
                m_pieces.push_back({'d', static_cast<int>(run), {}});
            } else if (c == u'M' && run <= 2) {
                m_pieces.push_back({'M', static_cast<int>(run), {}});
            } else if (c == u'y' && run == 4) {
                m_pieces.push_back({'y', 4, {}});
            } else if (c.isLetter() || c == u'\'') {
                m_numeric = false;  // names, quoted text, anything else
            } else {
                m_pieces.push_back({0, 0, m_picture.mid(at, run).toStdU16String()});
            }
            at += run;
        }
    }

    bool m_known = false;
    QLocale m_locale;
    QString m_picture;
    bool m_numeric = false;
    std::vector<Piece> m_pieces;
};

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
    constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !QDate::isLeapYear(year)))
        return std::nullopt;
    // QLocale() is the system locale unless a caller (a test) set another default.
    static ShortDateForm form;
    return form.ForCurrentLocale().Format(year, month, day);
}

SYSTEMTIME ToSystemTime(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    SYSTEMTIME st;
    st.wYear = static_cast<std::uint16_t>(date.year());
    st.wMonth = static_cast<std::uint16_t>(date.month());
    // 0 = Sunday ... 6 = Saturday, as the record counts them.
    st.wDayOfWeek = static_cast<std::uint16_t>(
        day_number::WeekdayOf(date.toJulianDay() - day_number::kEpochJulianDay) - 1);
    st.wDay = static_cast<std::uint16_t>(date.day());
    st.wHour = static_cast<std::uint16_t>(time.hour());
    st.wMinute = static_cast<std::uint16_t>(time.minute());
    st.wSecond = static_cast<std::uint16_t>(time.second());
    st.wMilliseconds = static_cast<std::uint16_t>(time.msec());
    return st;
}

QString ShortDatePicture() {
    return ShortDatePicture(QLocale());
}

QString ShortDatePicture(const QLocale& locale) {
    QString picture = locale.dateFormat(QLocale::ShortFormat);
    if (!picture.contains(QLatin1String("yyyy"))) {
        picture.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    return picture;
}

namespace {
QString& InterfaceLanguage() {
    static QString language;
    return language;
}
}  // namespace

void SetInterfaceLanguage(const QString& language) {
    InterfaceLanguage() = language;
}

QLocale InterfaceLocale() {
    const QLocale user;
    // No language chosen is the program's own: Russian, the language its texts are written in.
    const QString& chosen = InterfaceLanguage();
    const QString language = chosen.isEmpty() ? QStringLiteral("ru") : chosen;
    const QLocale::Language wanted = QLocale(language).language();
    if (wanted == user.language() || wanted == QLocale::C) return user;
    return QLocale(wanted, user.territory());
}

void PinLocalClock(std::optional<SYSTEMTIME> now) {
    PinnedClock() = now;
}

namespace {

class QtLocalServices final : public LocalServices {
public:
    std::optional<LocalMoment> LocalNow() const override {
        SYSTEMTIME now;
        if (!platform::LocalNow(now)) return std::nullopt;
        return LocalMoment{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    }

    std::optional<std::u16string> ShortDateText(int year, int month, int day) const override {
        return platform::ShortDateText(year, month, day);
    }
};

}  // namespace

const LocalServices& SystemLocalServices() {
    static const QtLocalServices services;
    return services;
}

void UseSystemLocalServices() {
    UseLocalServices(&SystemLocalServices());
}

}  // namespace platform
