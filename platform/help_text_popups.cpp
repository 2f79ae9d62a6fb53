/*
 * Finds one numbered topic in a single pass over the lines: TopicNumber tells header lines from
 * text, and FindTextPopup gathers what follows the first match up to the next header.
 */
#include "platform/help_text_popups.h"

#include <QStringList>

namespace platform {
namespace {

// Reads ".topic 0x1F" as 31. A line such as ".topics 5", or one whose number does not parse or
// exceeds 32 bits, is no header and counts as text.
std::optional<std::uint32_t> TopicNumber(QStringView line) {
    static constexpr QLatin1StringView kTopic(".topic");
    if (!line.startsWith(kTopic, Qt::CaseInsensitive)) return std::nullopt;
    const QStringView rest = line.mid(kTopic.size());
    if (!rest.isEmpty() && !rest.front().isSpace()) return std::nullopt;
    const QStringView number = rest.trimmed();
    bool ok = false;
    const qulonglong value = number.startsWith(u"0x", Qt::CaseInsensitive)
                                 ? number.mid(2).toULongLong(&ok, 16)
                                 : number.toULongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<QString> FindTextPopup(QStringView file, std::uint32_t topic) {
    bool inTopic = false;
    QStringList text;
    // The file's lines end with CR LF; a lone LF is taken as well.
    for (QStringView line : file.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        const std::optional<std::uint32_t> number = TopicNumber(line);
        if (inTopic && number) break;
        if (inTopic) text << line.toString();
        // Tested after the text is gathered, so the header stays out of it. A matching topic
        // without text gives an empty string, not nothing.
        if (!inTopic && number == topic) inTopic = true;
    }
    if (!inTopic) return std::nullopt;
    while (!text.isEmpty() && text.front().trimmed().isEmpty()) text.removeFirst();
    while (!text.isEmpty() && text.back().trimmed().isEmpty()) text.removeLast();
    return text.join(u'\n');
}

}  // namespace platform
