// Every face of a schedule shows the days the schedule says, for random tables: parts over
// the year's ends and near the calendar's, public holidays inside, parts that touch and
// overlap. The days are walked here from each part's first and last day, apart from the
// schedule's own spans; the window's rows, the picture as drawn and the workbook's day cells
// must all show exactly those, a counted day as counted and a holiday as not.
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <filesystem>

#include "formats/schedule_xlsx.h"
#include "leave/date_value.h"
#include "schedule/schedule_picture.h"
#include "schedule_test_support.h"

namespace {

// 0 not away, 1 away on a day that does not count (a public holiday), 2 away and counted.
using DayMarks = std::vector<std::uint8_t>;

std::int64_t DayNumber(const DateValue& date) {
    std::int64_t day = 0;
    return date.DayNumber(day) ? day : -1;
}

// The person's days in the year by a walk over every day of every part.
DayMarks WalkedDays(const Schedule& schedule, std::size_t person) {
    DayMarks marks(static_cast<std::size_t>(schedule.dayCount), 0);
    const std::int64_t yearFirst = DayNumber(schedule.firstDay);
    for (const std::size_t index : schedule.people[person].parts) {
        const SchedulePart& part = schedule.parts[index];
        for (std::int64_t day = DayNumber(part.firstDay); day <= DayNumber(part.lastDay); ++day) {
            const std::int64_t at = day - yearFirst;
            if (at < 0 || at >= schedule.dayCount) continue;
            const bool holiday = schedule.days[static_cast<std::size_t>(at)].holiday;
            auto& mark = marks[static_cast<std::size_t>(at)];
            mark = std::max<std::uint8_t>(mark, holiday ? 1 : 2);
        }
    }
    return marks;
}

struct Table {
    std::vector<PartRow> rows;
    int year;
};

// Thirty people in three departments, each with up to four parts from two months before the
// year to a month after it; a part now and then starts the day after the one before.
Table RandomTable(quint32 seed, int year) {
    QRandomGenerator random(seed);
    Table table{{}, year};
    const DateValue start = DateValue::FromParts(year - 1, 11, 1, 0, 0, 0);
    const int span = year >= 9998 ? 390 : 460;
    for (int person = 0; person < 30; ++person) {
        const std::string department = "Отдел " + std::to_string(person % 3 + 1);
        const std::string name = "Сотрудник " + std::to_string(person + 1);
        int offset = random.bounded(span);
        for (int part = random.bounded(1, 5); part > 0; --part) {
            const auto day = DateValue::FromStoredCount(start.StoredCount() + offset).Calendar();
            const int days = random.bounded(1, 40);
            table.rows.push_back({department, name, std::to_string(person + 1), day->year,
                                  day->month, day->day, days});
            offset += random.bounded(3) == 0 ? days : random.bounded(span);
            if (offset >= span + 60) break;
        }
    }
    return table;
}

QJsonObject ReadWorkbook(const QString& file) {
    QProcess python;
    python.start(QStringLiteral(LOMARIS_DEBIAN_PYTHON), {QStringLiteral(LOMARIS_READ_XLSX), file});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject Sheet(const QJsonObject& book, const QString& name) {
    for (const QJsonValue sheet : book[QStringLiteral("sheets")].toArray()) {
        if (sheet[QStringLiteral("name")].toString() == name) return sheet.toObject();
    }
    return {};
}

}  // namespace

class ScheduleFacesTest : public QObject {
    Q_OBJECT

private slots:
    void facesShowTheDaysOfTheSchedule_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("year");
        for (quint32 seed = 1; seed <= 4; ++seed) QTest::addRow("2026 #%u", seed) << seed << 2026;
        // The calendar ends on 31 December 9999: parts run up to it and past it.
        QTest::addRow("9998") << quint32{5} << 9998;
        QTest::addRow("9999") << quint32{6} << 9999;
    }

    void facesShowTheDaysOfTheSchedule() {
        QFETCH(quint32, seed);
        QFETCH(int, year);
        const Table table = RandomTable(seed, year);
        const auto planned = PlanRows(table.rows, std::nullopt, year);
        const Schedule& schedule = *planned;
        QCOMPARE(schedule.year, year);
        QVERIFY(!schedule.people.empty());

        std::vector<DayMarks> walked;
        for (std::size_t person = 0; person < schedule.people.size(); ++person) {
            walked.push_back(WalkedDays(schedule, person));
            // The value itself: the parts' spans and the person's calendar days in the year.
            DayMarks spans(walked.back().size(), 0);
            for (const std::size_t part : schedule.people[person].parts) {
                const DaySpan span = schedule.parts[part].inYear;
                for (std::size_t day = span.from; day < span.to; ++day)
                    spans[day] = schedule.IsCalendarDay(day) ? 2 : 1;
            }
            QCOMPARE(spans, walked.back());
            QCOMPARE(schedule.people[person].daysInYear,
                     static_cast<std::int32_t>(
                         std::count(walked.back().begin(), walked.back().end(), 2)));
        }

        CompareWindowRows(schedule, walked);
        ComparePicture(schedule, walked);
        CompareWorkbook(schedule, walked);
    }

private:
    // What the window says of each day of a person's row names a part exactly where the
    // walk finds one.
    static void CompareWindowRows(const Schedule& schedule, const std::vector<DayMarks>& walked) {
        const FindingMarks marks = FindingMarks::Of(schedule);
        for (std::size_t person = 0; person < schedule.people.size(); ++person) {
            for (std::size_t day = 0; day < walked[person].size(); ++day) {
                const bool away = PartOnDay(schedule, person, day) != kNoIndex;
                if (away != (walked[person][day] != 0)) {
                    QFAIL(qPrintable(QStringLiteral("row %1, day %2: %3")
                                         .arg(person)
                                         .arg(day)
                                         .arg(CellDescription(
                                             schedule, marks,
                                             {schedule.people[person].department, person}, day))));
                }
            }
        }
    }

    // The picture's person rows as drawn, four pixels a day: a day's middle is painted where
    // the person is away and left white where not, and a counted day differs from a
    // holiday.
    static void ComparePicture(const Schedule& schedule, const std::vector<DayMarks>& walked) {
        constexpr int kDay = 4, kRow = 12;
        for (std::size_t person = 0; person < schedule.people.size(); ++person) {
            QImage image(schedule.dayCount * kDay, kRow, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                // No finding marks: only the fills are compared.
                const FindingMarks none{std::vector<int>(schedule.parts.size(), 0),
                                        std::vector<int>(schedule.people.size(), 0)};
                schedule_paint::PaintPersonRow(painter, schedule, none, person, {0, kDay}, 0, kRow,
                                               0, schedule.dayCount - 1);
            }
            for (std::size_t day = 0; day < walked[person].size(); ++day) {
                const QRgb pixel = image.pixel(static_cast<int>(day) * kDay + kDay / 2, kRow / 2);
                const bool painted = pixel != QColor(Qt::white).rgb();
                if (painted != (walked[person][day] != 0))
                    QFAIL(
                        qPrintable(QStringLiteral("picture: row %1, day %2").arg(person).arg(day)));
            }
        }
    }

    // The workbook's "По дням": a person's row marks their days, counted days in one style
    // and holidays in another.
    static void CompareWorkbook(const Schedule& schedule, const std::vector<DayMarks>& walked) {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("faces.xlsx"));
        QVERIFY(!WriteScheduleWorkbook(schedule, std::filesystem::path(file.toStdU16String())));
        const QJsonObject days = Sheet(ReadWorkbook(file), QStringLiteral("По дням"));
        const QJsonArray rows = days[QStringLiteral("rows")].toArray();
        QVERIFY(!rows.isEmpty());
        // The day columns follow the five of who and how many.
        constexpr int kFirstDay = 5;
        for (std::size_t person = 0; person < schedule.people.size(); ++person) {
            const QString name = QString::fromStdString(schedule.people[person].name);
            const QString number = QString::fromStdString(schedule.people[person].personnelNumber);
            QJsonArray row;
            for (const QJsonValue candidate : rows) {
                const QJsonArray cells = candidate.toArray();
                if (cells.at(1).toString() == name && cells.at(2).toString() == number) row = cells;
            }
            QVERIFY2(!row.isEmpty(), qPrintable(name));
            for (std::size_t day = 0; day < walked[person].size(); ++day) {
                const QJsonValue cell = row.at(kFirstDay + static_cast<int>(day));
                const bool marked = cell.isString() && !cell.toString().isEmpty();
                if (marked != (walked[person][day] != 0))
                    QFAIL(qPrintable(QStringLiteral("workbook: %1, day %2").arg(name).arg(day)));
            }
        }
    }
};

QTEST_MAIN(ScheduleFacesTest)
#include "schedule_faces_test.moc"
