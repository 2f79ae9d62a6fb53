#include "leave/local_services.h"

#include <ctime>

namespace {

// The stand-ins: the C library's local time and the Russian short form, which the program's
// users read and which names every day of the years 100-9999 unambiguously.
class StandInServices final : public LocalServices {
public:
    std::optional<LocalMoment> LocalNow() const override {
        const std::time_t now = std::time(nullptr);
        const std::tm* local = now == static_cast<std::time_t>(-1) ? nullptr : std::localtime(&now);
        if (local == nullptr) return std::nullopt;
        return LocalMoment{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                           local->tm_hour,        local->tm_min,     local->tm_sec};
    }

    std::optional<std::u16string> ShortDateText(int year, int month, int day) const override {
        std::u16string text = u"00.00.0000";
        const auto put = [&text](std::size_t end, int value, int digits) {
            for (int i = 0; i < digits; ++i, value /= 10) {
                text[end - 1 - static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
            }
        };
        put(2, day, 2);
        put(5, month, 2);
        put(10, year, 4);
        return text;
    }
};

const StandInServices kStandIns;
const LocalServices* g_services = &kStandIns;

}  // namespace

void UseLocalServices(const LocalServices* services) {
    g_services = services != nullptr ? services : &kStandIns;
}

const LocalServices& CurrentLocalServices() {
    return *g_services;
}
