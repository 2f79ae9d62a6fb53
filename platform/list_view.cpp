/*
 * Keeps a one-column list of rows with check boxes and tells listeners, through ItemChanged, what
 * changed in which row. Signals of the model, the selection and the current row lead to Report,
 * which compares what Observe sees now with the record in m_reported and emits the differences.
 * SetItemState holds Report back with m_batch while it makes several changes. The record has to
 * match the rows one for one, so it follows insertions and removals. Screen readers meet the list
 * through ListAccessible and RowAccessible, which number rows from 0 as the list does.
 */
#include "platform/list_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "platform/accessibility.h"
#include "platform/view_item_accessible.h"

namespace platform {
namespace {

constexpr int kDataRole = Qt::UserRole;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A row, as a check item of the list: its text, whether it is ticked, selected and the
// one the list is on. Pressing it ticks or unticks it, as Space does. It is a check box to
// screen readers, so that a row not ticked is read as such: the state "checkable" does
// not reach them through this toolkit's bridge.
class RowAccessible : public ViewItemAccessible, public QAccessibleActionInterface {
public:
    RowAccessible(ListView* list, const QModelIndex& index)
        : ViewItemAccessible(list, QAccessible::CheckBox), m_list(list), m_index(index) {}

    QAccessible::State state() const override {
        QAccessible::State s = ViewItemAccessible::state();
        // A row that is gone keeps the bare invalid state; its number would no longer name a row
        // to ask about.
        if (!s.invalid) {
            s.checkable = true;
            s.checked = (m_list->GetItemState(Row()) & kItemChecked) != 0;
        }
        return s;
    }

    // The caller gets an untyped pointer, so it has to be cast to the action base first: with two
    // bases, that part of the object lies at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override {
        // A screen reader may still hold a row that has since been deleted, so validity is tested
        // before the number is used.
        if (action == toggleAction() && isValid()) m_list->SetCheck(Row(), !m_list->GetCheck(Row()));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Row() const { return m_index.row(); }

protected:
    bool IsThere() const override { return m_index.isValid(); }
    QString Name() const override { return QString::fromStdU16String(m_list->GetItemText(Row())); }
    QRect Place() const override { return m_list->visualRect(m_index); }
    bool IsSelected() const override { return (m_list->GetItemState(Row()) & kItemSelected) != 0; }
    bool HasFocus() const override { return (m_list->GetItemState(Row()) & kItemFocused) != 0; }

private:
    ListView* m_list;  // while the row is valid
    // Follows its row as others come and go: after an insertion at the top, row 3 answers as row
    // 4. It turns invalid when its row is deleted.
    QPersistentModelIndex m_index;
};

// Presents the rows as direct children, child number equal to row number. The row objects are made
// on request and kept by persistent index, so an entry stays with its row when the number changes.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListView* list) : QAccessibleWidget(list, QAccessible::List) {}

    int childCount() const override { return List()->GetItemCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        const QPersistentModelIndex row(List()->model()->index(index, 0));
        // A row met before gives the object it already has; the clearing out below runs only when
        // a new one has to be made.
        if (QAccessibleInterface* found = m_rows.Find(row)) return found;
        // Rows deleted since are let go of.
        m_rows.Forget([](const QPersistentModelIndex& gone) { return !gone.isValid(); });
        return m_rows.Get(row, [&] { return new RowAccessible(List(), row); });
    }

    // Gives -1 for objects that are not rows, for deleted rows and for rows of another list.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row && row->isValid() && row->parent() == this ? row->Row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, while indexAt expects those of the viewport.
        // Below the last row there is no index and so no child.
        const QModelIndex index = List()->indexAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (!List()->hasFocus()) return nullptr;
        const QModelIndex current = List()->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }

private:
    ListView* List() const { return static_cast<ListView*>(widget()); }

    mutable ViewItems<QPersistentModelIndex> m_rows;
};

// Qt asks the factories by class name, going up through the base classes, so this one answers to
// its own name only; null leaves the object to the others.
QAccessibleInterface* CreateListAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("platform::ListView") || !object) return nullptr;
    auto* list = qobject_cast<ListView*>(object);
    return list ? new ListAccessible(list) : nullptr;
}

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    InstallAccessibleFactory(CreateListAccessible);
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
                // Entries after the insertion point move along with their rows, so that Report
                // does not compare a row with its neighbour's old state.
                m_reported.insert(m_reported.begin() + first,
                                  static_cast<std::size_t>(last - first + 1), Row{});
                for (int row = first; row <= last; ++row) m_reported[row] = Observe(row);
            });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid()) return;
                // The end of an erased range is exclusive, hence the + 1: removing rows 2 to 4
                // erases three entries.
                m_reported.erase(m_reported.begin() + first, m_reported.begin() + last + 1);
            });
    // One action may raise several of these signals. The first Report records what it finds, so
    // the next one emits only what is still new.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { Report(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Report(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Report(); });
    RenewAccessibleInterface(this);
}

// A row below 0 goes to the top and one past the end is appended. The item is filled before it
// joins the list, so the record takes it over complete and no ItemChanged follows.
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

// Changes only the states named in the mask: state 0 with the mask kItemSelected | kItemFocused
// clears both and leaves the tick alone. The signals raised meanwhile find m_batch above zero, so
// selecting and focusing a row comes out as one ItemChanged for it, from the Report at the end.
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
            // NoUpdate keeps the selection as it is, since focus and selection are separate states
            // here.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        } else if (currentIndex().row() == row) {
            // Reached only when this row has the focus; clearing the state on another row must not
            // take the focus from the one that has it.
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
    // The model's dataChanged signal leads to Report, which emits ItemChanged if the value differs
    // from the recorded one.
    item->setData(0, kDataRole, data);
    return true;
}

// Searches from the row after start, wraps round and tries start itself last: with 3 rows and
// start 0 the order is 1, 2, 0. A start of -1 begins at the top. The whole text has to match,
// letter case aside. An empty list skips the loop, and with it the division by a count of zero.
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

// Reads the live state of a row, not the record. The row must exist, as the item is dereferenced;
// callers check the range first.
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

// Emits one ItemChanged for each row that differs from the record. The changes are gathered first
// and emitted after the loop, so listeners are not called while the rows are being compared.
void ListView::Report() {
    if (m_batch > 0) return;
    struct Change {
        int row;
        std::uint32_t state;
        std::uint32_t changed;
        bool gains;
        bool ticked;  // the check box changed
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
        // True for a row that newly became selected or focused; a tick alone does not count.
        const bool gains = (now.state & ~before.state & (kItemSelected | kItemFocused)) != 0;
        const bool ticked = ((now.state ^ before.state) & kItemChecked) != 0;
        changes.push_back({row, now.state, changed, gains, ticked});
        // Recorded before anything is emitted: a listener that changes the list again starts a
        // nested Report, which must not find this change a second time.
        before = now;
    }
    // Rows that lose the selection or focus are reported before the row that gains it. When the
    // selection moves from row 2 to row 0, row 2 comes first, although row 0 was found first.
    std::stable_partition(changes.begin(), changes.end(), [](const Change& c) { return !c.gains; });
    for (const Change& change : changes) {
        // Announced before the first ItemChanged, while the row numbers still fit; a listener may
        // insert or delete rows.
        if (change.ticked) AnnounceCheck(change.row);
    }
    for (const Change& change : changes) emit ItemChanged(change.row, change.state, change.changed);
}

// The toolkit's tree numbers its rows for screen readers under a header row this list
// does not have; the list announces its rows itself, in its own numbering.
void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Calls past QTreeView to its base, which leaves out the tree's own announcement. The tree's
    // repainting of the focused row is left out with it, so the viewport is updated here.
    QAbstractItemView::currentChanged(current, previous);
    viewport()->update();
    AnnounceCurrentRow();
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // Passes over QTreeView's version as well, since that one announces selected rows in the
    // tree's numbering.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ListView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // After the list itself, which the toolkit announces once the focus has moved.
    QMetaObject::invokeMethod(this, &ListView::AnnounceCurrentRow, Qt::QueuedConnection);
}

// The number sent is the one ListAccessible::child takes. After focusInEvent the call is queued,
// and the focus may have moved on by the time it runs, so it is tested here.
void ListView::AnnounceCurrentRow() {
    const QModelIndex current = currentIndex();
    if (!QAccessible::isActive() || !hasFocus() || !current.isValid()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

void ListView::AnnounceCheck(int row) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* item = list ? list->child(row) : nullptr;
    if (!item) return;
    // The event names the states that changed, not their new values, so the flag is set for
    // unticking too; the new value comes from RowAccessible::state.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent change(item, checked);
    QAccessible::updateAccessibility(&change);
}

}  // namespace platform
