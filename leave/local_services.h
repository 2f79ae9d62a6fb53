// What dates need from the system the program runs on: the local clock and the user's short
// date form. The calculation is given them: a program hands over its implementation once, at
// start (platform/ has the one over Qt). Until then the C library's clock and the form
// "dd.MM.yyyy" stand in, so the calculation also answers where no toolkit is linked.
#pragma once

#include <optional>
#include <string>

// A local date and time of day to the second.
struct LocalMoment {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class LocalServices {
public:
    // The current local date and time; nothing when the clock cannot be read as local time.
    virtual std::optional<LocalMoment> LocalNow() const = 0;

    // A valid date of the years 100-9999 in the user's short date form with four-digit
    // years ("12.06.2024" in Russian); nothing when the form cannot express it.
    virtual std::optional<std::u16string> ShortDateText(int year, int month, int day) const = 0;

protected:
    ~LocalServices() = default;
};

// The services that dates use from now on; nullptr brings the stand-ins back. The object
// must outlive its use.
void UseLocalServices(const LocalServices* services);
const LocalServices& CurrentLocalServices();
