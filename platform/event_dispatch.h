// The one place where an error that escapes a window's event handler ends. Errors of the
// kinds registered here carry a text for the user: the handler's remaining steps are
// lost, the text is shown in a message box with the stop icon and the window carries on.
// Any other error is a fault of the program and is not caught.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Gives the text of an error of a shown kind, or nothing for any other error.
using ErrorTextReader = std::function<std::optional<std::u16string>(const std::exception_ptr&)>;

void ShowErrorsOf(ErrorTextReader reader);

// Registers an error type; `textOf` gives an error's text.
template <class Error, class TextOf>
void ShowErrorsOfType(TextOf textOf) {
    ShowErrorsOf([textOf](const std::exception_ptr& error) -> std::optional<std::u16string> {
        try {
            std::rethrow_exception(error);
        } catch (const Error& e) {
            return std::u16string(textOf(e));
        } catch (...) {
            return std::nullopt;
        }
    });
}

// Runs one event handler. Returns false when it ended with an error of a shown kind.
bool Dispatch(const std::function<void()>& handler);

}  // namespace platform
