// A list of rows in one column, each with a check box; no header, at most one row selected.
// Every row has a text, a check box and a 32-bit data value.
//
// Each change of a row's state (selected, focused, checked) is reported through ItemChanged
// with the row's whole new state and what changed. A row that loses state is reported
// before the row that gains it, so a listener that follows the reports ends up with the
// row that holds the selection and the focus. Deleting a row first reports that it lost
// them. Reports about rows being inserted or deleted do not exist; a new row starts
// unchecked, neither selected nor focused, without a report.
//
// Screen readers meet it as a list of check items: every row says whether it is ticked,
// each tick or untick is announced as a change of that row's state, and only the list
// that has the keyboard focus announces the row it is on.
#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A row's state; ItemChanged carries all of it.
enum ItemState : std::uint32_t {
    kItemFocused = 0x0001,  // the current row, the one the keyboard acts on
    kItemSelected = 0x0002,
    kItemChecked = 0x2000,  // the check box is ticked
};

// What changed in a row.
enum ItemChange : std::uint32_t {
    kItemChangedText = 0x0001,
    kItemChangedData = 0x0004,
    kItemChangedState = 0x0008,
};

class ListView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    int GetItemCount() const { return topLevelItemCount(); }

    // Inserts an unchecked row with the text before `row` (at the end when `row` is past
    // it); its index, or -1 when the list refuses.
    int InsertItem(int row, std::u16string_view text);
    // False for a row that does not exist.
    bool DeleteItem(int row);

    std::u16string GetItemText(int row) const;

    // The state bits named in `mask` take their value from `state`. Selecting a row moves
    // the selection off any other; focusing one moves the focus. The whole change is
    // reported at once, the rows that lose state first.
    bool SetItemState(int row, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(int row) const;

    bool GetCheck(int row) const { return (GetItemState(row) & kItemChecked) != 0; }
    bool SetCheck(int row, bool checked) {
        return SetItemState(row, checked ? std::uint32_t{kItemChecked} : 0u, kItemChecked);
    }

    std::uint32_t GetItemData(int row) const;
    bool SetItemData(int row, std::uint32_t data);

    // The first row from `start` + 1 on, wrapping round to the top, whose whole text equals
    // `text` ignoring letter case; -1 when none does. A start of -1 searches every row.
    int FindItem(std::u16string_view text, int start = -1) const;

    // Scrolls until the whole row is in view.
    void EnsureVisible(int row);

    // The width inside the border, less a vertical scroll bar when the rows need one: what
    // a column can take without a horizontal scroll bar.
    int ClientWidth();
    void SetColumnWidth(int width) { setColumnWidth(0, width); }
    int GetColumnWidth() const { return columnWidth(0); }

signals:
    void ItemChanged(int row, std::uint32_t newState, std::uint32_t changed);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Row {
        std::uint32_t state = 0;
        std::uint32_t data = 0;
        QString text;
    };

    Row Observe(int row) const;
    // Compares every row with what was last reported and reports the differences.
    void Report();
    // Tells a screen reader about a row: the one the list is on, or one whose check box
    // changed.
    void AnnounceCurrentRow();
    void AnnounceCheck(int row);

    std::vector<Row> m_reported;
    int m_batch = 0;  // while above 0, changes are reported once the batch ends
};

}  // namespace platform
