// The items of the program's own views (a leave's days, a schedule's cells, a list's rows, a
// month's days) as screen readers meet them: children of the view's accessible object with
// no children of their own, each standing for a key of the view's (a date, a row and a
// day), not for a place, so that an item a screen reader holds on to stays right while the
// view scrolls and its content changes.
#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

namespace platform {

class ViewItemAccessible : public QAccessibleInterface {
public:
    // An item of `view`, whose accessible object is the item's parent.
    ViewItemAccessible(QWidget* view, QAccessible::Role role) : m_view(view), m_role(role) {}

    // The view is going: the item answers nothing from now on.
    void Detach() { m_view = nullptr; }

    bool isValid() const override { return m_view && IsThere(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_role; }
    // An item there is focusable and selectable; it is offscreen where the view does not
    // show it, selected where `IsSelected`, focused where also `HasFocus` while the view
    // has the keyboard.
    QAccessible::State state() const override;

protected:
    QWidget* View() const { return m_view; }

    // Whether the item is still in the view (the view is).
    virtual bool IsThere() const = 0;
    virtual QString Name() const = 0;
    // Where the item is, in the view's viewport (a scroll area's) or in the view.
    virtual QRect Place() const = 0;
    virtual bool IsSelected() const = 0;
    virtual bool HasFocus() const { return IsSelected(); }

private:
    QWidget* Surface() const;

    QPointer<QWidget> m_view;
    QAccessible::Role m_role;
};

// The accessible objects of a view's items by their keys, made as they are first asked for
// and kept while the view's own object lives; let go of (and detached from the view, which
// may be half gone) with it.
template <typename Key>
class ViewItems {
public:
    ViewItems() = default;
    ViewItems(const ViewItems&) = delete;
    ViewItems& operator=(const ViewItems&) = delete;
    ~ViewItems() { Clear(); }

    // The item of `key` if it was made.
    QAccessibleInterface* Find(const Key& key) const {
        const auto found = m_ids.constFind(key);
        return found != m_ids.cend() ? QAccessible::accessibleInterface(*found) : nullptr;
    }

    // The item of `key`, made by `make()` the first time.
    template <typename Make>
    QAccessibleInterface* Get(const Key& key, Make make) {
        if (QAccessibleInterface* found = Find(key)) return found;
        ViewItemAccessible* item = make();
        m_ids.insert(key, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    std::optional<Key> KeyOf(const QAccessibleInterface* item) const {
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            if (QAccessible::accessibleInterface(*it) == item) return it.key();
        return std::nullopt;
    }

    // Lets go of the items whose keys `gone` says are gone.
    template <typename Gone>
    void Forget(Gone gone) {
        for (auto it = m_ids.begin(); it != m_ids.end();) {
            if (gone(it.key())) {
                Let(*it);
                it = m_ids.erase(it);
            } else {
                ++it;
            }
        }
    }

    qsizetype Size() const { return m_ids.size(); }

    void Clear() {
        for (const QAccessible::Id id : std::as_const(m_ids)) Let(id);
        m_ids.clear();
    }

private:
    static void Let(QAccessible::Id id) {
        if (auto* item = dynamic_cast<ViewItemAccessible*>(QAccessible::accessibleInterface(id)))
            item->Detach();
        QAccessible::deleteAccessibleInterface(id);
    }

    QHash<Key, QAccessible::Id> m_ids;
};

}  // namespace platform
