/*
 * Gives the event dispatch a function that turns a SettingsFileError into text.
 */
#include "app/shown_errors.h"

#include "platform/event_dispatch.h"
#include "formats/settings_file.h"

void RegisterShownErrors() {
    // A static initializer runs once, so later calls register nothing.
    static const bool registered = [] {
        platform::ShowErrorsOfType<SettingsFileError>(
            [](const SettingsFileError& error) { return error.Text(); });
        return true;
    }();
    (void)registered;
}
