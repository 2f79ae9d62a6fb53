// One run of a dialog's data exchange, in one direction. A dialog's ExchangeData makes one
// and passes its controls through it in order; while it lives, the dialog's change
// notifications are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace platform {

// The text shown when a box that should hold a whole number holds something else.
inline constexpr std::u16string_view kEnterIntegerText = u"Please enter an integer.";

class DataExchange {
public:
    DataExchange(Dialog& dialog, ExchangeDirection direction);
    ~DataExchange();
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    bool IsShow() const { return m_direction == ExchangeDirection::show; }
    ExchangeDirection Direction() const { return m_direction; }
    Dialog& GetDialog() const { return m_dialog; }

    // Attaches a control binding the first time; later runs pass over it.
    template <class T>
    void Bind(int id, T*& binding) {
        if (!binding) binding = m_dialog.ControlAs<T>(id);
    }

    // The text of an edit box, static text or button. Show writes it only when it differs
    // from what the control shows (a text of more than 256 characters always), so that an
    // unchanged text raises no change notification.
    void Text(int id, std::u16string& value);

    // A check box or toggle button: 0 released, 1 pressed, 2 undecided (check boxes only).
    // Show treats any other number as 0.
    void Check(int id, std::int32_t& value);
    void Check(int id, std::uint32_t& value);

    // Ends a read that met a value it cannot convert: the message, then the keyboard focus
    // to the control with its whole text selected. Returns false, for the exchange to return.
    bool Fail(int id, std::u16string_view message);

private:
    Dialog& m_dialog;
    ExchangeDirection m_direction;
};

// The text a control shows, and the writing of it, for the kinds DataExchange::Text takes.
std::u16string ControlText(const QWidget* control);
void SetControlText(QWidget* control, std::u16string_view text);

}  // namespace platform
