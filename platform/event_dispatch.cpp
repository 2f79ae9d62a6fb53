/*
 * Runs event handlers and turns an escaping error into a message box when a registered reader
 * knows it.
 */
#include "platform/event_dispatch.h"

#include <vector>

#include "platform/message_box.h"

namespace platform {
namespace {

std::vector<ErrorTextReader>& Readers() {
    // Created on first use, so readers can register even during static initialisation.
    static std::vector<ErrorTextReader> readers;
    return readers;
}

std::optional<std::u16string> ShownText(const std::exception_ptr& error) {
    for (const auto& reader : Readers()) {
        if (auto text = reader(error)) return text;
    }
    return std::nullopt;
}

}  // namespace

void ShowErrorsOf(ErrorTextReader reader) {
    Readers().push_back(std::move(reader));
}

bool Dispatch(const std::function<void()>& handler) {
    std::optional<std::u16string> text;
    try {
        handler();
        return true;
    } catch (...) {
        text = ShownText(std::current_exception());
        // Still inside the catch block, so this passes on the handler's original error.
        if (!text) throw;
    }
    // Shown outside the catch block: the box runs its own event loop.
    MessageBox(*text, MessageIcon::stop);
    return false;
}

}  // namespace platform
