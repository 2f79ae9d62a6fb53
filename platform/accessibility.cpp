#include "platform/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QList>
#include <QWidget>
#include <utility>

namespace platform {
namespace {

// The first of the toolkit's own classes the object's class derives from.
const char* ToolkitClassOf(const QObject* object) {
    const QMetaObject* type = object->metaObject();
    while (type && type->className()[0] != 'Q') type = type->superClass();
    return type ? type->className() : "";
}

// A combo box is called by its label, as every other control is, and not by the item it
// shows, which is its value; the toolkit names it by its value on this system. Without a
// label it keeps that name.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                const QString label = QAccessibleWidget::text(t);
                return label.isEmpty() ? Value() : label;
            }
            case QAccessible::Value: return Value();
            default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->isVisible() && Box()->view()->isVisible();
        s.editable = Box()->isEditable();
        return s;
    }

    // The list that drops down and, where the box takes typing, its editor.
    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Box()->view()) return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (Box()->isEditable() && Box()->lineEdit()->rect().contains(Box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Box()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) Box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
    QString Value() const {
        return Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
    }
};

QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    // Only the object's own class is answered: a class of the toolkit along the way has
    // the toolkit's answer.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // A window of the program's own making: the toolkit would call it a filler.
    if (widget->windowType() == Qt::Window && qstrcmp(ToolkitClassOf(object), "QWidget") == 0) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (auto* box = qobject_cast<QComboBox*>(object)) return new ComboBoxAccessible(box);
    return nullptr;
}

// Whether a focus event comes from the control with the keyboard focus, or from an open
// pop-up (a menu, a drop-down), which has the keyboard while it is open.
bool FromFocus(const QAccessibleEvent& event) {
    auto* widget = qobject_cast<QWidget*>(event.object());
    if (!widget) return true;  // an item that answers for itself
    if (const QWidget* popup = QApplication::activePopupWidget()) return widget->window() == popup;
    return widget->hasFocus();
}

QAccessible::UpdateHandler& PassedOnTo() {
    static QAccessible::UpdateHandler next = nullptr;
    return next;
}

void PassFocusOfTheFocusedOnly(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && !FromFocus(*event)) return;
    // Passed on as if no handler were installed.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(PassedOnTo());
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

QList<QAccessible::InterfaceFactory>& Installed() {
    static QList<QAccessible::InterfaceFactory> installed;
    return installed;
}

// The toolkit's factory answers for its own combo boxes before any installed later, and
// the toolkit's dialogs make their combo boxes themselves: each combo box is given its
// accessible object here, before it is first shown. The toolkit's file dialog leaves two
// of its labels without the box each names; they are given it.
class ComboBoxNamer : public QObject {
public:
    ComboBoxNamer() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            for (const auto& [label, box] : {std::pair{"lookInLabel", "lookInCombo"},
                                             std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
                auto* text = dialog->findChild<QLabel*>(QLatin1String(label));
                auto* named = dialog->findChild<QWidget*>(QLatin1String(box));
                if (text && named && !text->buddy()) text->setBuddy(named);
            }
        } else if (auto* box = qobject_cast<QComboBox*>(watched)) {
            QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
            if (!dynamic_cast<ComboBoxAccessible*>(made)) {
                if (made) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
                QAccessible::registerAccessibleInterface(new ComboBoxAccessible(box));
            }
        }
        return false;
    }
};

}  // namespace

void InstallAccessibleFactory(QAccessible::InterfaceFactory factory) {
    InstallAccessibleInterfaces();
    if (Installed().contains(factory)) return;
    Installed().append(factory);
    QAccessible::installFactory(factory);
}

void RenewAccessibleInterface(QObject* object) {
    if (!object) return;
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void InstallAccessibleInterfaces() {
    static QPointer<ComboBoxNamer> namer;
    if (!namer && QCoreApplication::instance()) namer = new ComboBoxNamer;
    static const bool filtering = [] {
        PassedOnTo() = QAccessible::installUpdateHandler(PassFocusOfTheFocusedOnly);
        return true;
    }();
    (void)filtering;
    if (Installed().contains(CreateAccessible)) return;
    Installed().append(CreateAccessible);
    QAccessible::installFactory(CreateAccessible);
}

}  // namespace platform
