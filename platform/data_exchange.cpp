/*
 * Copies values between variables and a dialog's controls, one call per control, in the direction
 * fixed when the exchange is constructed. Controls are found by id through the dialog, whose depth
 * counter stays raised as long as the exchange lives. Text goes through a pair of free functions
 * that choose the property by the kind of control; both must cover the same kinds, because showing
 * compares with the one before writing with the other.
 */
#include "platform/data_exchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/message_box.h"
#include "platform/multi_line_edit.h"

namespace platform {
namespace {

// Counted in UTF-16 units, and the limit itself is still compared: an equal text of 256 is left
// alone, one of 257 is written again.
constexpr std::size_t kAlwaysWrittenLength = 256;

}  // namespace

DataExchange::DataExchange(Dialog& dialog, ExchangeDirection direction)
    : m_dialog(dialog), m_direction(direction) {
    // A count and not a flag, so that an exchange made inside another does not end the outer one's
    // hold when it is destroyed.
    ++m_dialog.m_exchangeDepth;
}

DataExchange::~DataExchange() {
    --m_dialog.m_exchangeDepth;
}

void DataExchange::Text(int id, std::u16string& value) {
    QWidget* control = m_dialog.Control(id);
    if (!control) return;
    if (!IsShow()) {
        value = ControlText(control);
    } else if (value.size() > kAlwaysWrittenLength || ControlText(control) != value) {
        SetControlText(control, value);
    }
}

void DataExchange::Check(int id, std::int32_t& value) {
    auto* button = m_dialog.ControlAs<QAbstractButton>(id);
    if (!button) return;
    auto* box = qobject_cast<QCheckBox*>(button);
    if (!IsShow()) {
        // Asked before isChecked, which is true for an undecided box as well and would turn 2 into
        // 1.
        if (box && box->checkState() == Qt::PartiallyChecked) {
            value = 2;
        } else {
            value = button->isChecked() ? 1 : 0;
        }
        return;
    }
    const std::int32_t state = value >= 0 && value <= 2 ? value : 0;
    if (box && state == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        // A toggle button has no undecided state: 2 shows as pressed, and a later read gives 1.
        button->setChecked(state != 0);
    }
}

void DataExchange::Check(int id, std::uint32_t& value) {
    // Works on a copy: when showing 7 the box is cleared, but the caller's variable keeps its 7.
    auto state = value <= 2 ? static_cast<std::int32_t>(value) : 0;
    Check(id, state);
    if (!IsShow()) value = static_cast<std::uint32_t>(state);
}

bool DataExchange::Fail(int id, std::u16string_view message) {
    MessageBox(message, MessageIcon::warning);
    // Without such a control the message stands alone; the result is false all the same.
    if (QWidget* control = m_dialog.Control(id)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            line->selectAll();
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
            lines->selectAll();
        }
    }
    return false;
}

std::u16string ControlText(const QWidget* control) {
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text().toStdU16String();
    if (const auto* lines = qobject_cast<const MultiLineEdit*>(control)) return lines->Text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdU16String();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text().toStdU16String();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title().toStdU16String();
    // Reached for null too, since each cast of a null pointer gives null.
    return {};
}

void SetControlText(QWidget* control, std::u16string_view text) {
    // The length is passed along because a string view need not end in a zero.
    const QString value = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // A box whose whole text is selected, as a rejected entry leaves it, keeps the new
        // text selected, so that what the user types next replaces it.
        const bool wholeSelected = line->hasSelectedText() && line->selectedText() == line->text();
        line->setText(value);
        if (wholeSelected) line->selectAll();
    } else if (auto* lines = qobject_cast<MultiLineEdit*>(control)) {
        lines->SetText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(value);
    }
}

}  // namespace platform
