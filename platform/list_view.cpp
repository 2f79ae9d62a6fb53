#include "platform/list_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace platform {
namespace {

constexpr int kDataRole = Qt::UserRole;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    // The hidden header would still be read out, with the toolkit's "1" for a title.
    setHeaderLabels({QString()});
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);

    // Rows come and go without a report; the record of what was reported follows them.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid()) return;
                m_reported.insert(m_reported.begin() + first,
                                  static_cast<std::size_t>(last - first + 1), Row{});
                for (int row = first; row <= last; ++row) m_reported[row] = Observe(row);
            });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid()) return;
                m_reported.erase(m_reported.begin() + first, m_reported.begin() + last + 1);
            });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { Report(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Report(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Report(); });
}

int ListView::InsertItem(int row, std::u16string_view text) {
    const int at = std::clamp(row, 0, GetItemCount());
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                   Qt::ItemNeverHasChildren);
    item->setText(0, ToQString(text));
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kDataRole, 0u);
    insertTopLevelItem(at, item);
    return indexOfTopLevelItem(item);
}

bool ListView::DeleteItem(int row) {
    if (row < 0 || row >= GetItemCount()) return false;
    // The row gives up its selection and focus first, so listeners let go of it.
    SetItemState(row, 0, kItemSelected | kItemFocused);
    delete takeTopLevelItem(row);
    return true;
}

std::u16string ListView::GetItemText(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(0).toStdU16String() : std::u16string();
}

bool ListView::SetItemState(int row, std::uint32_t state, std::uint32_t mask) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    const QModelIndex index = indexFromItem(item);
    ++m_batch;
    if (mask & kItemSelected) {
        selectionModel()->select(
            index, (state & kItemSelected)
                       ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                       : QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    if (mask & kItemFocused) {
        if (state & kItemFocused) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        } else if (currentIndex().row() == row) {
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    if (mask & kItemChecked)
        item->setCheckState(0, (state & kItemChecked) ? Qt::Checked : Qt::Unchecked);
    --m_batch;
    Report();
    return true;
}

std::uint32_t ListView::GetItemState(int row) const {
    return row >= 0 && row < GetItemCount() ? Observe(row).state : 0;
}

std::uint32_t ListView::GetItemData(int row) const {
    return row >= 0 && row < GetItemCount() ? Observe(row).data : 0;
}

bool ListView::SetItemData(int row, std::uint32_t data) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    item->setData(0, kDataRole, data);
    return true;
}

int ListView::FindItem(std::u16string_view text, int start) const {
    const QString wanted = ToQString(text);
    const int count = GetItemCount();
    const int first = std::clamp(start + 1, 0, count);
    for (int i = 0; i < count; ++i) {
        const int row = (first + i) % count;
        if (topLevelItem(row)->text(0).compare(wanted, Qt::CaseInsensitive) == 0) return row;
    }
    return -1;
}

void ListView::EnsureVisible(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item, QAbstractItemView::EnsureVisible);
}

int ListView::ClientWidth() {
    // The view lays its rows out lazily, and only then shows or hides its scroll bars.
    executeDelayedItemsLayout();
    updateGeometries();
    return viewport()->width();
}

ListView::Row ListView::Observe(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    const QModelIndex index = indexFromItem(item);
    Row observed;
    if (selectionModel()->isSelected(index)) observed.state |= kItemSelected;
    if (currentIndex() == index) observed.state |= kItemFocused;
    if (item->checkState(0) != Qt::Unchecked) observed.state |= kItemChecked;
    observed.data = item->data(0, kDataRole).toUInt();
    observed.text = item->text(0);
    return observed;
}

void ListView::Report() {
    if (m_batch > 0) return;
    struct Change {
        int row;
        std::uint32_t state;
        std::uint32_t changed;
        bool gains;
    };
    std::vector<Change> changes;
    for (int row = 0; row < GetItemCount() && row < static_cast<int>(m_reported.size()); ++row) {
        const Row now = Observe(row);
        Row& before = m_reported[static_cast<std::size_t>(row)];
        std::uint32_t changed = 0;
        if (now.state != before.state) changed |= kItemChangedState;
        if (now.data != before.data) changed |= kItemChangedData;
        if (now.text != before.text) changed |= kItemChangedText;
        if (changed == 0) continue;
        const bool gains = (now.state & ~before.state & (kItemSelected | kItemFocused)) != 0;
        changes.push_back({row, now.state, changed, gains});
        before = now;
    }
    std::stable_partition(changes.begin(), changes.end(), [](const Change& c) { return !c.gains; });
    for (const Change& change : changes) emit ItemChanged(change.row, change.state, change.changed);
}

}  // namespace platform
