/*
 * Turns a leave history into line-based text and back. Reading goes from the size-limited file
 * through ParseLeaveBalance, which cleans each line and lets ReadLine add it to one shared
 * history; the first line that cannot be read ends the parse with its number and no history.
 * Writing emits the same keywords and ISO dates, so the two directions must change together.
 */
#include "formats/leave_balance_file.h"

#include <QFile>
#include <QList>
#include <array>
#include <string_view>

#include "formats/table_dates.h"
#include "platform/regular_file.h"

namespace {

struct KindWord {
    std::string_view word;
    UncountedKind kind;
};
// Both reading and writing look words up here, so a kind without a row could not be read and would
// be left out of the text without an error.
constexpr std::array<KindWord, 3> kKinds = {{{"unpaid", UncountedKind::unpaid},
                                             {"child_care", UncountedKind::childCare},
                                             {"absence", UncountedKind::absence}}};

std::optional<DateValue> DateOf(const QByteArray& text) {
    const auto date = ReadTableDate(std::string_view(text.constData(), text.size()));
    // ReadTableDate can report other date forms; they are refused, so a line is accepted only in
    // the form Iso writes.
    if (!date || date->form != TableDateForm::iso) return std::nullopt;
    return date->date;
}

std::optional<std::int32_t> DaysOf(const QByteArray& text) {
    bool ok = false;
    const int days = text.toInt(&ok);
    // Zero passes here, which a leave entry may have; the annual line adds its own minimum of 1.
    if (!ok || days < 0 || days > 100000) return std::nullopt;
    return days;
}

QByteArray Iso(const DateValue& date) {
    return QByteArray::fromStdString(TableDateText(date, TableDateForm::iso));
}

// One line into the history; false when it cannot be read.
bool ReadLine(const QList<QByteArray>& words, LeaveHistory& history, bool& hired) {
    const QByteArray& key = words.front();
    if (key == "hire" && words.size() == 2) {
        const auto date = DateOf(words[1]);
        if (!date) return false;
        // A repeated hire line replaces the earlier date, as a repeated annual line does its
        // number, while leave and uncounted lines add up.
        history.hireDate = *date;
        hired = true;
        return true;
    }
    if (key == "annual" && words.size() == 2) {
        const auto days = DaysOf(words[1]);
        if (!days || *days < 1) return false;
        history.annualDays = *days;
        return true;
    }
    if (key == "leave" && words.size() == 4) {
        const auto first = DateOf(words[1]), last = DateOf(words[2]);
        const auto days = DaysOf(words[3]);
        // Equal dates pass, so a period of one day is valid.
        if (!first || !last || !days || *last < *first) return false;
        history.leaves.push_back({*first, *last, *days});
        return true;
    }
    for (const KindWord& kind : kKinds) {
        // A known word with the wrong number of fields matches no row and ends at the final false.
        if (key != QByteArray(kind.word.data(), static_cast<qsizetype>(kind.word.size())) ||
            words.size() != 3) {
            continue;
        }
        const auto first = DateOf(words[1]), last = DateOf(words[2]);
        if (!first || !last || *last < *first) return false;
        history.uncounted.push_back({kind.kind, *first, *last});
        return true;
    }
    return false;
}

}  // namespace

LeaveBalanceFile ParseLeaveBalance(const QByteArray& text) {
    LeaveHistory history;
    bool hired = false;
    long number = 0;
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Collapsing runs of spaces and tabs first keeps empty words out of the split, so the
        // field counts in ReadLine hold for hand-aligned lines.
        if (!ReadLine(line.simplified().split(' '), history, hired)) return {std::nullopt, number};
    }
    // With no hire line the number is that of the last piece: "annual 28\n" splits into two, so 2
    // is reported.
    if (!hired) return {std::nullopt, number};
    return {std::move(history), 0};
}

LeaveBalanceFile ReadLeaveBalanceFile(const std::filesystem::path& file) {
    QFile in;
    const platform::OpenOutcome opened =
        platform::OpenRegularFileForReading(in, QString::fromStdU16String(file.u16string()));
    if (opened == platform::OpenOutcome::missing) return {};
    // Far more than a working life of entries: a larger file is no file of ours. A pipe or a
    // device under the name is never waited on; like a file that cannot be read, it is no
    // history, and closing the window puts a file in its place or says why it cannot.
    constexpr qint64 kLargest = 1 << 20;
    if (opened != platform::OpenOutcome::opened || in.size() > kLargest) return {std::nullopt, 1};
    return ParseLeaveBalance(in.readAll());
}

QByteArray LeaveBalanceText(const LeaveHistory& history) {
    QByteArray text = "# lomaris: leave balance\n";
    text += "hire " + Iso(history.hireDate) + "\n";
    text += "annual " + QByteArray::number(history.annualDays) + "\n";
    // Uncounted periods go before leaves whatever order they were read in; within each group the
    // order is kept.
    for (const UncountedPeriod& period : history.uncounted) {
        for (const KindWord& kind : kKinds) {
            if (kind.kind != period.kind) continue;
            text += QByteArray(kind.word.data(), static_cast<qsizetype>(kind.word.size())) + " " +
                    Iso(period.firstDay) + " " + Iso(period.lastDay) + "\n";
        }
    }
    for (const TakenLeave& leave : history.leaves) {
        text += "leave " + Iso(leave.firstDay) + " " + Iso(leave.lastDay) + " " +
                QByteArray::number(leave.days) + "\n";
    }
    return text;
}
