// The modal dialog every window of the program derives from. It is built from a dialog
// template: its controls are made at construction, in the template's order (which is the
// Tab order), each carrying its number as its object name ("1000").
//
// A derived dialog overrides what it needs: ExchangeData (fields to and from controls),
// OnOpen (once, after the controls exist and before the dialog is first shown), OnOK and
// OnCancel; its event table connects handlers with OnClicked, OnDateTimeChanged and
// OnTextChanged. Every handler runs through platform::Dispatch. Change notifications that
// arrive while a data exchange runs are dropped.
//
// End codes: 1 OK (button 1), 2 Cancel (button 2, Esc and the close box), others the
// dialog's own.
//
// Help: F1 asks for help on the control with the focus; in what's-this mode (Shift+F1 in a
// dialog with the caption's question mark, or that button where the window manager shows
// it) a click asks for help on the control clicked. Both reach OnHelpInfo. A right click,
// the context-menu key or Shift+F10 reaches OnContextMenu unless the control has a menu of
// its own (edit boxes do).
//
// Enter presses the template's default push button. In a template without one, Enter
// presses the push button that has the focus and is the OK command anywhere else; no
// other button ever becomes the default.
//
// Assistive technology calls each control by the static text just before it in the
// template (its label), or by the title of a group box just before it, or by the name the
// template gives it.
//
// A dialog with a modal frame and no caption draws its frame itself, around the client
// area of the template's size: the window manager gives such a window no frame at all.
//
// On a screen too small for the dialog in its template's font (a small screen at a large
// scale), the dialog takes the largest smaller font in which it fits, so that every control
// stays within reach.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "platform/system_time.h"
#include "platform/dialog_template.h"
#include "platform/dialog_units.h"
#include "platform/exchange_direction.h"

class QMenu;

namespace platform {

inline constexpr int kIdOK = 1;
inline constexpr int kIdCancel = 2;

// What a help request is about.
enum class HelpContextType {
    window,    // a control, or the dialog itself
    menuItem,  // an item of an open menu
};

struct HelpInfo {
    HelpContextType contextType = HelpContextType::window;
    // The control's number; 0 for the dialog itself, kNoControlNumber for a control that
    // has none (static texts, group boxes).
    int controlId = 0;
    QWidget* item = nullptr;
    std::uint32_t contextId = 0;  // the help context number the template gave the item
    QPoint mousePos;              // where the mouse was, screen coordinates
};

class Dialog : public QDialog {
    Q_OBJECT

public:
    // Without an owner the dialog runs over the active modal window or the main window.
    explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* owner = nullptr);
    ~Dialog() override;

    // Opens the dialog, shows it centred over its owner (a dialog without one on the
    // screen) and runs it until it ends; returns the end code. A dialog that ends while it
    // opens is never shown. Centring goes by the frames the window manager draws: once it
    // has framed the dialog, the dialog is moved again if the frame came out other than
    // assumed (platform/window_placement.h).
    int DoModal();

    // The opening without the showing: OnOpen runs once, and when it asks for it the first
    // control with a tab stop gets the keyboard focus. DoModal does this itself; tests call
    // it and then show the dialog without a modal loop.
    void Create();

    // Ends the dialog with the code; DoModal returns it.
    void EndDialog(int code);
    // Whether the dialog ended during its opening (see Create); result() holds the code.
    bool EndedWhileOpening() const { return m_endedWhileOpening; }

    // The width of the frame the dialog draws itself; 0 when the window manager frames it.
    int OwnFrameWidth() const { return m_ownFrame; }
    // The client area of the template, in the dialog's coordinates.
    QRect ClientRect() const;

    // The control with the number, or null.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    int TemplateId() const { return m_template.id; }
    DialogBaseUnits BaseUnits() const { return m_units; }

    // Whether a data exchange is running; the control's change notifications are dropped.
    bool ExchangeRunning() const { return m_exchangeDepth > 0; }

    // The window's system menu where the platform offers one to programs. Qt leaves the
    // menu of a window's caption to the window manager, so there is none here.
    QMenu* SystemMenu() const { return nullptr; }

    // Show: fields into controls; read: controls into fields. False only when a read meets
    // a value it cannot convert. Derived dialogs exchange through a platform::DataExchange.
    virtual bool ExchangeData(ExchangeDirection direction);

protected:
    // The standard opening shows the fields in the controls. True: the platform gives the
    // keyboard focus to the first control with a tab stop.
    virtual bool OnOpen();
    // Reads the controls; ends with OK when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();

    // The event table. Handlers of change notifications do not run during an exchange.
    void OnClicked(int id, std::function<void()> handler);
    void OnDateTimeChanged(int id, std::function<void(const SYSTEMTIME&)> handler);
    void OnTextChanged(int id, std::function<void()> handler);

    // Esc and the close box.
    void reject() override;

    // A help request. True: handled. The standard handling opens the application's help
    // at the page the template gives the control (its help topic), and for the others at
    // this dialog's context, kDialogHelpBase + the template number.
    virtual bool OnHelpInfo(const HelpInfo& info);
    // A request for a context menu on `window` (a control, or the dialog itself) at the
    // point in screen coordinates; (-1, -1) when it came from the keyboard. The standard
    // handling shows none.
    virtual void OnContextMenu(QWidget* window, QPoint point);

    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class DataExchange;

    // The template's font, made smaller where the dialog would not fit on the screen.
    void ChooseFont();
    void BuildControls();
    QWidget* BuildControl(const ControlTemplate& control);
    // What assistive technology calls the control, from the template.
    void NameControl(const ControlTemplate& control, QWidget* widget,
                     const ControlTemplate* previous, QWidget* previousWidget);
    void SetUpHelpKeys();
    // The control at the point of the dialog, or the dialog itself.
    QWidget* ControlAt(QPoint point);
    // The control that holds the keyboard focus, or the dialog itself.
    QWidget* FocusedControl();
    void RequestHelp(QWidget* item, QPoint mousePos);
    // What the context-menu key does: a context menu request from the keyboard to the
    // control with the focus.
    void RequestKeyboardContextMenu();

    const DialogTemplate& m_template;
    DialogBaseUnits m_units;
    int m_exchangeDepth = 0;
    bool m_created = false;
    bool m_opening = false;
    bool m_endedWhileOpening = false;
    bool m_hasDefaultButton = false;
    int m_ownFrame = 0;
};

// The number a control carries, or kNoControlNumber.
int ControlNumber(const QObject* control);

// The help context number the template gave the control, or 0.
std::uint32_t HelpContextId(const QWidget* control);
// The help topic the template gave the control, or empty.
QString HelpTopic(const QWidget* control);

}  // namespace platform
