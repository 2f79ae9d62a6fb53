// The errors whose text the event dispatch shows to the user instead of failing: those of
// the settings file.
#pragma once

// Idempotent; every window that may meet such an error calls it before its first event.
void RegisterShownErrors();
