// A list of rows in one column, each with a check box; no header, at most one row selected.
#pragma once

#include <QListWidget>

namespace platform {

class ListView : public QListWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);
};

}  // namespace platform
