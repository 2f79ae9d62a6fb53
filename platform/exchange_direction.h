// Direction of a dialog's data exchange between its fields and its controls.
#pragma once

enum class ExchangeDirection {
    show,  // fields into controls
    read,  // controls into fields
};
