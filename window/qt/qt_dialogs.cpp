// window/qt/qt_dialogs.cpp
//
// Dialogs, controls and busy mode on Qt Widgets.
#include "window/qt/qt_dialogs.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QLineEdit>
#include <QListWidget>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>
#include <QTextCursor>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <optional>

namespace window_qt {
namespace {

using namespace window_layer;

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }
std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A control's rectangle in its dialog from the layer's place and size. An option
// menu's size is that of the box with its list open (so the layout keeps the list's
// room); Qt opens the list as a pop-up of its own, so the box itself is as high as
// its closed face asks, never higher than given.
QRect control_rect(const QWidget& w, Point position, Size size) {
    int height = std::max(size.height, 1);
    if (qobject_cast<const QComboBox*>(&w) != nullptr) height = std::min(height, w.sizeHint().height());
    return {position.x, position.y, std::max(size.width, 1), height};
}

// A dialog whose Escape and title-bar close are requests to the program.
class DialogWindow : public QDialog {
public:
    DialogWindow(Handle h, const QtDialogs::Notify& notify) : handle_(h), notify_(notify) {}

protected:
    // Escape closes a dialog. The window with a menu bar (the main window) is left only
    // through its exit or its close: there Escape clears the edit that has the focus.
    void reject() override {
        if (findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
            notify_({.kind = NoticeKind::CloseRequest, .window = handle_});
            return;
        }
        QWidget* focus = focusWidget();
        if (focus == nullptr || !isAncestorOf(focus)) return;
        if (auto* line = qobject_cast<QLineEdit*>(focus); line != nullptr && !line->isReadOnly()) line->clear();
        if (auto* lines = qobject_cast<QPlainTextEdit*>(focus); lines != nullptr && !lines->isReadOnly()) lines->clear();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        notify_({.kind = NoticeKind::CloseRequest, .window = handle_});
    }

private:
    Handle handle_;
    const QtDialogs::Notify& notify_;
};

// Radio buttons and check boxes that never check themselves: the whole rectangle is
// their hit area, and a click only notifies.
class LayerRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class LayerCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Forwards the key-ups of F1 and Return and the focus changes of one control.
class ControlFilter : public QObject {
public:
    ControlFilter(Handle h, std::int32_t id, std::int32_t set_focus, std::int32_t kill_focus,
                  const QtDialogs::Notify& notify, QObject* parent)
        : QObject(parent), handle_(h), id_(id), set_focus_(set_focus), kill_focus_(kill_focus), notify_(notify) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool wanted = key->key() == Qt::Key_F1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (wanted && !key->isAutoRepeat())
                notify_({.kind = NoticeKind::KeyUp, .window = handle_, .control = id_,
                         .key = key->key() == Qt::Key_F1 ? kKeyF1 : kKeyReturn});
        } else if (event->type() == QEvent::FocusIn && set_focus_ >= 0) {
            notify_({.kind = NoticeKind::Control, .window = handle_, .control = id_, .code = set_focus_});
        } else if (event->type() == QEvent::FocusOut && kill_focus_ >= 0) {
            notify_({.kind = NoticeKind::Control, .window = handle_, .control = id_, .code = kill_focus_});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Handle handle_;
    std::int32_t id_, set_focus_, kill_focus_;
    const QtDialogs::Notify& notify_;
};

// The client area of a dialog (the window, or the widget below its menu bar): its
// size changes are the dialog's.
class ClientSizeFilter : public QObject {
public:
    ClientSizeFilter(Handle h, const QtDialogs::Notify& notify, QObject* parent)
        : QObject(parent), handle_(h), notify_(notify) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            notify_({.kind = NoticeKind::Resized, .window = handle_, .size = {size.width(), size.height()}});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Handle handle_;
    const QtDialogs::Notify& notify_;
};

// Busy mode: user input is held back (cloned, delivered again afterwards) except a
// press on the stop button, which sets the stop flag at once.
class BusyFilter : public QObject {
public:
    bool stop = false;
    QPointer<QWidget> stop_button;
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> held;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
                break;
            default:
                return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (stop_button && (widget == stop_button || stop_button->isAncestorOf(widget))) {
            if (event->type() == QEvent::MouseButtonPress) stop = true;
            return true;
        }
        held.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
};

}  // namespace

struct QtDialogs::State {
    Notify notify;
    struct Dialog {
        DialogWindow* window = nullptr;
        std::map<std::int32_t, QWidget*> controls;
        std::int32_t default_button = 0;
        // With a menu bar the controls stand in a client widget below it.
        QMenuBar* menu_bar = nullptr;
        QWidget* client = nullptr;
        // Reports the client area's size changes: the window's own until it has a
        // menu bar, then the client widget's.
        QObject* size_filter = nullptr;
        // How much higher than its client area the window is: its menu bar.
        int bar_height() const { return menu_bar ? menu_bar->sizeHint().height() : 0; }
        // A dialog of an owner window: the owner's handle, and the scroll area in which
        // its controls (in `client`, as large as the dialog is placed) scroll when the
        // window is smaller.
        Handle owner = 0;
        QScrollArea* scroller = nullptr;
    };
    std::map<Handle, Dialog> dialogs;
    // The painters of owner-drawn buttons (gone with their buttons).
    std::map<std::pair<Handle, std::int32_t>, QPointer<QObject>> painters;
    BusyFilter busy;
    bool busy_on = false;
    // The fonts of the controls once the toolkit has named them.
    std::optional<QFont> dialog_font, fixed_font;

    QWidget* control(Handle h, std::int32_t id) {
        auto it = dialogs.find(h);
        if (it == dialogs.end()) return nullptr;
        auto c = it->second.controls.find(id);
        return c == it->second.controls.end() ? nullptr : c->second;
    }
    void control_notice(Handle h, std::int32_t id, std::int32_t code) {
        notify({.kind = NoticeKind::Control, .window = h, .control = id, .code = code});
    }
};

QtDialogs::QtDialogs(Notify notify) : state_(std::make_unique<State>()) { state_->notify = std::move(notify); }

QtDialogs::~QtDialogs() {
    end_busy();
    // The windows going away move the focus and hide themselves: nothing of that may
    // reach the window system, which is being taken down around them.
    state_->notify = [](const Notice&) {};
    for (auto& [h, d] : state_->dialogs) delete d.window;
}

bool QtDialogs::owns(Handle h) const { return state_->dialogs.count(h) > 0; }

void QtDialogs::create_dialog(Handle h, std::string_view title, Size client) {
    auto* w = new DialogWindow(h, state_->notify);
    w->setObjectName(QString::number(h));
    w->setWindowTitle(latin1(title));
    w->setModal(false);
    w->resize(std::max(client.width, 1), std::max(client.height, 1));
    // Control colours: the dialog and its controls on a light grey (192, 192, 192),
    // texts in the style's window-text colour.
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, QColor(192, 192, 192));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    State::Dialog& d = state_->dialogs[h];
    d.window = w;
    d.size_filter = new ClientSizeFilter(h, state_->notify, w);
    w->installEventFilter(d.size_filter);
}

namespace {
// Moves the direct children of the window that are not windows of their own (its
// controls and device surfaces) into the widget, keeping their places and visibility.
void move_children(QWidget& window, QWidget& into, std::initializer_list<const QWidget*> keep) {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || std::find(keep.begin(), keep.end(), child) != keep.end()) continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(&into);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
}
}  // namespace

void QtDialogs::set_owner(Handle h, Handle owner) {
    auto it = state_->dialogs.find(h);
    auto by = state_->dialogs.find(owner);
    if (it == state_->dialogs.end() || by == state_->dialogs.end() || h == owner) return;
    State::Dialog& d = it->second;
    d.owner = owner;
    // The owner's window is the dialog's transient parent, which the window manager
    // keeps below it; the widgets stay apart (a disabled or deleted owner leaves the
    // dialog as it is).
    (void)d.window->winId();
    (void)by->second.window->winId();
    d.window->windowHandle()->setTransientParent(by->second.window->windowHandle());
    if (d.scroller != nullptr || d.menu_bar != nullptr) return;
    // The controls stand in a client widget of the dialog's size inside a scroll area
    // that fills the window: where the window is smaller, they scroll.
    d.scroller = new QScrollArea(d.window);
    d.scroller->setObjectName("scroller");
    d.scroller->setFrameShape(QFrame::NoFrame);
    d.scroller->setWidgetResizable(false);
    d.client = new QWidget;
    d.client->setObjectName("client");
    d.client->resize(d.window->size());
    move_children(*d.window, *d.client, {d.scroller});
    d.scroller->setWidget(d.client);
    auto* layout = new QVBoxLayout(d.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d.scroller);
    if (d.size_filter != nullptr) {
        d.window->removeEventFilter(d.size_filter);
        delete d.size_filter;
    }
    d.size_filter = new ClientSizeFilter(h, state_->notify, d.client);
    d.client->installEventFilter(d.size_filter);
}

void QtDialogs::show_dialog(Handle h, bool shown) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return;
    if (shown) it->second.window->show();
    else it->second.window->hide();
}

void QtDialogs::show_without_keys(Handle h) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || it->second.window->isVisible()) return;
    // Shown without activation: the window manager leaves the keys where they are.
    QWidget* w = it->second.window;
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void QtDialogs::destroy_dialog(Handle h) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return;
    delete it->second.window;
    state_->dialogs.erase(it);
}

bool QtDialogs::create_control(Handle h, const ControlSpec& spec) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || it->second.controls.count(spec.id) > 0) return false;
    QWidget* parent = it->second.client ? it->second.client : it->second.window;
    State& s = *state_;
    const std::int32_t id = spec.id;
    QWidget* w = nullptr;
    std::int32_t set_focus = -1, kill_focus = -1;
    switch (spec.kind) {
        case ControlKind::Label: w = new QLabel(latin1(spec.text), parent); break;
        case ControlKind::PushButton: {
            auto* b = new QPushButton(latin1(spec.text), parent);
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, b, [&s, h, id] { s.control_notice(h, id, kButtonClicked); });
            w = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new LayerRadioButton(latin1(spec.text), parent);
            b->setAutoExclusive(false);
            QObject::connect(b, &QAbstractButton::clicked, b, [&s, h, id] { s.control_notice(h, id, kButtonClicked); });
            w = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new LayerCheckBox(latin1(spec.text), parent);
            QObject::connect(b, &QAbstractButton::clicked, b, [&s, h, id] { s.control_notice(h, id, kButtonClicked); });
            w = b;
            break;
        }
        case ControlKind::Edit: {
            auto* e = new QLineEdit(latin1(spec.text), parent);
            // Styles of edit controls: capitals as typed, a limit for a text that does not scroll.
            if (spec.upper_case)
                QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
                    const QString upper = text.toUpper();
                    if (upper == text) return;
                    const int at = e->cursorPosition();
                    e->setText(upper);
                    e->setCursorPosition(at);
                });
            if (spec.limit > 0) e->setMaxLength(spec.limit);
            QObject::connect(e, &QLineEdit::textEdited, e, [&s, h, id] { s.control_notice(h, id, kEditChange); });
            set_focus = kEditSetFocus;
            kill_focus = kEditKillFocus;
            w = e;
            break;
        }
        case ControlKind::MultiLineEdit: {
            auto* e = new QPlainTextEdit(latin1(spec.text), parent);
            QObject::connect(e, &QPlainTextEdit::textChanged, e, [&s, h, id] { s.control_notice(h, id, kEditChange); });
            set_focus = kEditSetFocus;
            kill_focus = kEditKillFocus;
            w = e;
            break;
        }
        case ControlKind::List:
        case ControlKind::ExtendedList: {
            auto* l = new QListWidget(parent);
            l->setSelectionMode(spec.kind == ControlKind::List ? QAbstractItemView::SingleSelection
                                                               : QAbstractItemView::ExtendedSelection);
            QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                             [&s, h, id] { s.control_notice(h, id, kListSelectionChange); });
            QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                             [&s, h, id] { s.control_notice(h, id, kListDoubleClick); });
            set_focus = kListSetFocus;
            kill_focus = kListKillFocus;
            w = l;
            break;
        }
        case ControlKind::ComboBox: {
            auto* c = new QComboBox(parent);
            QObject::connect(c, &QComboBox::currentIndexChanged, c,
                             [&s, h, id] { s.control_notice(h, id, kComboSelectionChange); });
            QObject::connect(c, &QComboBox::activated, c, [&s, h, id] { s.control_notice(h, id, kComboSelectionEnd); });
            set_focus = kComboSetFocus;
            kill_focus = kComboKillFocus;
            w = c;
            break;
        }
    }
    if (spec.fixed_pitch)
        w->setFont(state_->fixed_font ? *state_->fixed_font
                                      : QFont(QStringLiteral("Liberation Mono"), w->font().pointSize()));
    else if (state_->dialog_font)
        w->setFont(*state_->dialog_font);
    // A radio button or check box is never narrower than its indicator and text: the
    // style's indicator is wider than the three characters the layout gives it.
    if (spec.kind == ControlKind::RadioButton || spec.kind == ControlKind::CheckBox)
        w->setMinimumWidth(w->sizeHint().width());
    w->setObjectName(QString::number(id));
    w->setGeometry(control_rect(*w, spec.position, spec.size));
    w->installEventFilter(new ControlFilter(h, id, set_focus, kill_focus, state_->notify, w));
    it->second.controls[id] = w;
    return true;
}

void QtDialogs::set_default_button(Handle h, std::int32_t id) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return;
    if (auto* old = qobject_cast<QPushButton*>(state_->control(h, it->second.default_button))) old->setDefault(false);
    it->second.default_button = id;
    if (auto* b = qobject_cast<QPushButton*>(state_->control(h, id))) b->setDefault(true);
}

void QtDialogs::set_check(Handle h, std::int32_t id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(state_->control(h, id))) {
        b->setCheckable(true);
        b->setChecked(on);
    }
}

bool QtDialogs::checked(Handle h, std::int32_t id) {
    auto* b = qobject_cast<QAbstractButton*>(state_->control(h, id));
    return b != nullptr && b->isChecked();
}

void QtDialogs::place_control(Handle h, std::int32_t id, Point position, Size size, bool shown) {
    QWidget* w = state_->control(h, id);
    if (w == nullptr) return;
    w->setGeometry(control_rect(*w, position, size));
    w->setVisible(shown);
}

void QtDialogs::set_title(Handle h, std::string_view title) {
    auto it = state_->dialogs.find(h);
    if (it != state_->dialogs.end()) it->second.window->setWindowTitle(latin1(title));
}

namespace {
// Text added to a text area waits as one piece until the next processing of events (or
// until the area is next read or changed): many lines added at once are laid out once,
// and only those that come into view are laid out at all.
class PendingText : public QObject {
public:
    explicit PendingText(QPlainTextEdit& edit) : QObject(&edit) {}
    QString text;
};
PendingText* pending_text(QPlainTextEdit& edit) {
    // Without a meta-object of its own (no moc step) it is told by its C++ type.
    for (QObject* child : edit.children())
        if (auto* pending = dynamic_cast<PendingText*>(child)) return pending;
    return nullptr;
}
// The text area with the text added that waits for it.
void add_pending_text(QPlainTextEdit& edit) {
    PendingText* pending = pending_text(edit);
    if (pending == nullptr || pending->text.isEmpty()) return;
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pending->text);
    pending->text.clear();
}
// Add the waiting text before the area is read or changed otherwise.
void add_pending_text(QWidget* w) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) add_pending_text(*m);
}
}  // namespace

void QtDialogs::set_text(Handle h, std::int32_t id, std::string_view text) {
    QWidget* w = state_->control(h, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(latin1(text));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (PendingText* pending = pending_text(*m)) pending->text.clear();
        m->setPlainText(latin1(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(latin1(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(latin1(text));
    }
}

bool QtDialogs::append_text(Handle h, std::int32_t id, std::string_view added, std::size_t drop) {
    auto* m = qobject_cast<QPlainTextEdit*>(state_->control(h, id));
    if (m == nullptr) return false;
    if (drop > 0) {
        // The document's positions count each character and each line end once, as
        // the program's text does.
        add_pending_text(*m);
        QTextDocument& document = *m->document();
        QTextCursor cursor(&document);
        const int last = std::max(document.characterCount() - 1, 0);
        cursor.setPosition(static_cast<int>(std::min<std::size_t>(drop, static_cast<std::size_t>(last))),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    PendingText* pending = pending_text(*m);
    if (pending == nullptr) pending = new PendingText(*m);
    if (pending->text.isEmpty())
        QMetaObject::invokeMethod(
            m,
            [edit = QPointer<QPlainTextEdit>(m)] {
                if (edit) add_pending_text(*edit);
            },
            Qt::QueuedConnection);
    pending->text += latin1(added);
    return true;
}

std::string QtDialogs::text(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    add_pending_text(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return latin1(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return latin1(m->toPlainText());
    if (auto* l = qobject_cast<QLabel*>(w)) return latin1(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return latin1(b->text());
    if (auto* c = qobject_cast<QComboBox*>(w)) return latin1(c->currentText());
    return {};
}

void QtDialogs::add_item(Handle h, std::int32_t id, std::string_view item) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) l->addItem(latin1(item));
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->addItem(latin1(item));
}

std::vector<std::int32_t> QtDialogs::selection(Handle h, std::int32_t id) {
    std::vector<std::int32_t> out;
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) out.push_back(i);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentIndex() >= 0) out.push_back(c->currentIndex());
    }
    return out;
}

void QtDialogs::set_selection(Handle h, std::int32_t id, const std::vector<std::int32_t>& positions) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(l);
        l->clearSelection();
        for (std::int32_t p : positions)
            if (p >= 0 && p < l->count()) l->item(p)->setSelected(true);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(positions.empty() ? -1 : positions.front());
    }
}

void QtDialogs::begin_busy(Handle h, std::int32_t stop_id) {
    BusyFilter& b = state_->busy;
    b.stop = false;
    b.stop_button = state_->control(h, stop_id);
    b.held.clear();
    if (!state_->busy_on) QApplication::instance()->installEventFilter(&b);
    state_->busy_on = true;
}

void QtDialogs::end_busy() {
    if (!state_->busy_on) return;
    BusyFilter& b = state_->busy;
    QApplication::instance()->removeEventFilter(&b);
    state_->busy_on = false;
    for (BusyFilter::Held& held : b.held)
        if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
    b.held.clear();
}

bool QtDialogs::stop_pressed() const { return state_->busy.stop; }

}  // namespace window_qt

namespace window_qt {

namespace {
// How much larger than the client area the window manager's frame makes the window
// (nothing before it has framed the window, after its first showing).
QSize frame_extent(const QWidget& w) { return w.frameGeometry().size() - w.geometry().size(); }
}  // namespace

void QtDialogs::place_dialog(Handle h, window_layer::Point top_left, Size client) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return;
    State::Dialog& d = it->second;
    // The size is the client area's: a window with a menu bar is higher by the bar.
    const int bar = d.bar_height();
    // The point is where the window's frame goes, as a desktop places windows: a window
    // manager's title bar stays on the screen. (Without decorations frame and client
    // area begin at the same point.)
    QWidget* w = d.window;
    const QSize wanted(std::max(client.width, 1), std::max(client.height, 1) + bar);
    QSize size = wanted;
    QPoint at(top_left.x, top_left.y);
    // A dialog's controls keep the area it is placed with.
    if (d.scroller != nullptr) d.client->resize(wanted);
    // The whole frame stays on the screen: a window that would pass an edge of the
    // screen with its frame moves in, and one larger than the screen is made as large
    // as the screen holds (a dialog's controls then scroll in it). The frame's parts
    // are known once the window manager has framed the window; a dialog not yet shown
    // counts those of its owner, which the same manager frames alike.
    if (const QScreen* screen = w->screen()) {
        const QRect r = screen->geometry();
        QSize frame = frame_extent(*w);
        if (frame.isNull() && d.owner != 0)
            if (QWidget* owner = window_of(d.owner)) frame = frame_extent(*owner);
        const QSize room = (r.size() - frame).expandedTo(QSize(1, 1));
        if (d.scroller != nullptr) {
            // A direction cut by the screen gets its scroll bar, which takes its room
            // from the other direction of the window; the other has none.
            const int bar = d.scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, d.scroller);
            const bool high = size.height() > room.height();
            const bool wide = size.width() + (high ? bar : 0) > room.width();
            if (high) size.rwidth() += bar;
            if (wide) size.rheight() += bar;
            d.scroller->setVerticalScrollBarPolicy(high ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            d.scroller->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        }
        size = size.boundedTo(room);
        at.setX(std::clamp(at.x(), r.left(), std::max(r.left(), r.left() + r.width() - size.width() - frame.width())));
        at.setY(std::clamp(at.y(), r.top(), std::max(r.top(), r.top() + r.height() - size.height() - frame.height())));
    }
    w->resize(size);
    w->move(at);
}

bool QtDialogs::dialog_place(Handle h, window_layer::Point& top_left, Size& client) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return false;
    const State::Dialog& d = it->second;
    const QRect r = d.window->geometry();
    const QPoint frame = d.window->frameGeometry().topLeft();
    const int bar = d.bar_height();
    top_left = {frame.x(), frame.y()};
    // A dialog's client area is that of its controls, however much of it the window shows.
    client = d.scroller != nullptr ? Size{d.client->width(), d.client->height()}
                                   : Size{r.width(), std::max(r.height() - bar, 0)};
    return true;
}

std::string QtDialogs::selected_text(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    add_pending_text(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return latin1(e->selectedText());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        // The text cursor separates paragraphs by U+2029.
        QString t = m->textCursor().selectedText();
        t.replace(QChar(0x2029), QChar('\n'));
        return latin1(t);
    }
    return {};
}

QWidget* QtDialogs::window_of(Handle h) {
    auto it = state_->dialogs.find(h);
    return it == state_->dialogs.end() ? nullptr : it->second.window;
}

void QtDialogs::set_control_fonts(const QFont& dialog, const QFont& fixed_pitch) {
    state_->dialog_font = dialog;
    state_->fixed_font = fixed_pitch;
}

QWidget* QtDialogs::client_of(Handle h) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return nullptr;
    return it->second.client ? it->second.client : it->second.window;
}

}  // namespace window_qt

namespace window_qt {

std::int32_t QtDialogs::item_count(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
    return 0;
}

std::string QtDialogs::item_text(Handle h, std::int32_t id, std::int32_t row) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) return row >= 0 && row < l->count() ? latin1(l->item(row)->text()) : "";
    if (auto* c = qobject_cast<QComboBox*>(w)) return row >= 0 && row < c->count() ? latin1(c->itemText(row)) : "";
    return {};
}

void QtDialogs::insert_item(Handle h, std::int32_t id, std::int32_t row, std::string_view item) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(l);
        l->insertItem(row < 0 || row >= l->count() ? l->count() : row, latin1(item));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(c);
        c->insertItem(row < 0 || row >= c->count() ? c->count() : row, latin1(item));
    }
}

bool QtDialogs::remove_item(Handle h, std::int32_t id, std::int32_t row) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (row < 0 || row >= l->count()) return false;
        const QSignalBlocker quiet(l);
        delete l->takeItem(row);
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (row < 0 || row >= c->count()) return false;
        const QSignalBlocker quiet(c);
        c->removeItem(row);
        return true;
    }
    return false;
}

void QtDialogs::clear_items(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(l);
        l->clear();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(c);
        c->clear();
    }
}

std::int32_t QtDialogs::visible_items(Handle h, std::int32_t id) {
    auto* l = qobject_cast<QListWidget*>(state_->control(h, id));
    if (l == nullptr) return 0;
    const int row = l->count() > 0 ? l->sizeHintForRow(0) : l->fontMetrics().height();
    return row > 0 ? l->viewport()->height() / row : 0;
}

void QtDialogs::set_top_item(Handle h, std::int32_t id, std::int32_t row) {
    auto* l = qobject_cast<QListWidget*>(state_->control(h, id));
    if (l != nullptr && row >= 0 && row < l->count()) l->scrollToItem(l->item(row), QAbstractItemView::PositionAtTop);
}

}  // namespace window_qt

namespace window_qt {

void QtDialogs::set_read_only(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setReadOnly(true);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setReadOnly(true);
        // Nothing typed is to be undone: the text that the program adds keeps no history.
        m->setUndoRedoEnabled(false);
    }
}

namespace {
// Shows the edit's last line at the next processing of events, and once more after
// that: the scroll range follows a new text or a new size only once the edit has laid
// its lines out again. However many lines are added meanwhile, it scrolls once (each
// line scrolled on its own would cost a long print more than its text).
constexpr char kLastLineDue[] = "lastLineDue";
void show_end_later(QPlainTextEdit* edit, int passes) {
    QMetaObject::invokeMethod(
        edit,
        [edit = QPointer<QPlainTextEdit>(edit), passes] {
            if (!edit) return;
            add_pending_text(*edit);
            edit->moveCursor(QTextCursor::End);
            edit->ensureCursorVisible();
            if (passes > 1) show_end_later(edit, passes - 1);
            else edit->setProperty(kLastLineDue, false);
        },
        Qt::QueuedConnection);
}
}  // namespace

void QtDialogs::show_last_line(Handle h, std::int32_t id) {
    auto* m = qobject_cast<QPlainTextEdit*>(state_->control(h, id));
    if (m == nullptr || m->property(kLastLineDue).toBool()) return;
    m->setProperty(kLastLineDue, true);
    show_end_later(m, 2);
}

void QtDialogs::show_control(Handle h, std::int32_t id, bool shown) {
    if (QWidget* w = state_->control(h, id)) w->setVisible(shown);
}

void QtDialogs::enable_control(Handle h, std::int32_t id, bool enabled) {
    if (QWidget* w = state_->control(h, id)) w->setEnabled(enabled);
}

bool QtDialogs::control_place(Handle h, std::int32_t id, window_layer::Point& position, Size& size) {
    QWidget* w = state_->control(h, id);
    if (w == nullptr) return false;
    const QRect r = w->geometry();
    position = {r.x(), r.y()};
    size = {r.width(), r.height()};
    return true;
}

void QtDialogs::set_tooltip(Handle h, std::int32_t id, std::string_view tip) {
    if (QWidget* w = state_->control(h, id)) w->setToolTip(latin1(tip));
}

void QtDialogs::focus_control(Handle h, std::int32_t id) {
    if (QWidget* w = state_->control(h, id)) w->setFocus(Qt::OtherFocusReason);
}

std::int32_t QtDialogs::focused_control(Handle h) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end()) return 0;
    // The focus widget may be a part of a control (the edit of a combo box).
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        for (const auto& [id, control] : it->second.controls)
            if (control == w) return id;
    return 0;
}

Handle QtDialogs::active_dialog() {
    const QWidget* active = QApplication::activeWindow();
    for (const auto& [h, d] : state_->dialogs)
        if (active != nullptr && d.window == active) return h;
    return 0;
}

void QtDialogs::activate_dialog(Handle h) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || it->second.window == nullptr || !it->second.window->isVisible()) return;
    // Raised above the program's other windows (a dialog owned by one stays above it);
    // without a window manager the X server's focus is set on the window itself.
    it->second.window->raise();
    it->second.window->activateWindow();
}

void QtDialogs::enable_dialog(Handle h, bool enabled) {
    auto it = state_->dialogs.find(h);
    if (it != state_->dialogs.end() && it->second.window != nullptr) it->second.window->setEnabled(enabled);
}

}  // namespace window_qt

namespace window_qt {

// ---- The main window's needs: preferred sizes, edit requests, usable controls, menus ----

Size QtDialogs::preferred_size(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    if (w == nullptr) return {};
    const QSize hint = w->sizeHint();
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A list asks for the width of its longest row, its frame and its scroll bar.
        const int rows = std::max(list->sizeHintForColumn(0), 0);
        return {rows + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width(), hint.height()};
    }
    return {hint.width(), hint.height()};
}

bool QtDialogs::edit_request(Handle h, std::int32_t id, WindowSystem::EditRequest request) {
    QWidget* w = state_->control(h, id);
    add_pending_text(w);
    auto act = [request](auto* edit) {
        switch (request) {
            case WindowSystem::EditRequest::Cut: edit->cut(); break;
            case WindowSystem::EditRequest::Copy: edit->copy(); break;
            case WindowSystem::EditRequest::Paste: edit->paste(); break;
        }
        return true;
    };
    if (auto* e = qobject_cast<QLineEdit*>(w)) return act(e);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return act(e);
    return false;
}

bool QtDialogs::control_usable(Handle h, std::int32_t id) {
    QWidget* w = state_->control(h, id);
    return w != nullptr && !w->isHidden() && w->isEnabled();
}

namespace {

// Empties a pop-up. Its actions and cascades go later, not at once: the action being
// triggered, or a cascade that is still closing, may be one of them.
void empty_menu(QMenu& menu) {
    for (QAction* a : menu.actions()) {
        menu.removeAction(a);
        if (QMenu* sub = a->menu(); sub != nullptr && sub->parent() == &menu) sub->deleteLater();
        else if (a->parent() == &menu) a->deleteLater();
    }
}

// Gives the pop-up its entries: chosen entries notify their identifiers, and a cascade
// notifies, before it opens, its identifier and the position of the menu-bar pop-up
// it stands in.
void fill_menu(const QtDialogs::Notify& notify, Handle h, QMenuBar* bar, QMenu& menu,
               const std::vector<WindowSystem::MenuEntrySpec>& entries) {
    empty_menu(menu);
    for (const WindowSystem::MenuEntrySpec& e : entries) {
        if (e.separator) {
            menu.addSeparator();
            continue;
        }
        const std::int32_t id = e.id;
        if (e.cascade) {
            auto* sub = new QMenu(latin1(e.label), &menu);
            sub->setObjectName(latin1(e.label));
            sub->menuAction()->setObjectName(QString::number(id));
            sub->menuAction()->setEnabled(e.enabled);
            menu.addMenu(sub);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [&notify, h, id, sub, bar] {
                QObject* top = sub;
                while (top->parent() != nullptr && top->parent() != bar) top = top->parent();
                const auto* pop = qobject_cast<QMenu*>(top);
                const auto at = pop == nullptr ? -1 : bar->actions().indexOf(pop->menuAction());
                notify({.kind = NoticeKind::MenuOpening, .window = h, .control = id,
                        .code = static_cast<std::int32_t>(at)});
            });
            fill_menu(notify, h, bar, *sub, e.entries);
            continue;
        }
        QAction* a = menu.addAction(latin1(e.label));
        a->setObjectName(QString::number(id));
        a->setEnabled(e.enabled);
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        QObject::connect(a, &QAction::triggered, a, [&notify, h, id] {
            notify({.kind = NoticeKind::MenuCommand, .window = h, .control = id});
        });
    }
}

// The cascade whose entry has the name among the entries and those of their pop-ups.
// Only the entries the menus hold now are searched: a pop-up made again leaves its old
// cascades, of the same names, waiting for their deletion.
QMenu* cascade_among(const QList<QAction*>& actions, const QString& name) {
    for (QAction* a : actions) {
        QMenu* sub = a->menu();
        if (sub == nullptr) continue;
        if (a->objectName() == name) return sub;
        if (QMenu* below = cascade_among(sub->actions(), name)) return below;
    }
    return nullptr;
}

}  // namespace

void QtDialogs::set_menu(Handle h, std::int32_t position, std::string_view label, bool enabled,
                         const std::vector<WindowSystem::MenuEntrySpec>& entries) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || position < 0) return;
    State::Dialog& d = it->second;
    if (d.menu_bar == nullptr) {
        // The controls move into a client widget below the new menu bar, keeping
        // their places in it.
        d.menu_bar = new QMenuBar(d.window);
        d.menu_bar->setObjectName("menubar");
        d.client = new QWidget(d.window);
        if (d.size_filter != nullptr) {
            d.window->removeEventFilter(d.size_filter);
            delete d.size_filter;
        }
        d.size_filter = new ClientSizeFilter(h, state_->notify, d.client);
        d.client->installEventFilter(d.size_filter);
        auto* layout = new QVBoxLayout(d.window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(d.menu_bar);
        layout->addWidget(d.client);
        // Every child widget moves: the controls and any device surface made inside
        // the window (windows of their own, such as its dialogs, stay where they are).
        move_children(*d.window, *d.client, {d.menu_bar, d.client});
        // The window grows by the bar, so that the client area keeps its size.
        const QSize before = d.window->size();
        d.client->show();
        d.window->resize(before.width(), before.height() + d.bar_height());
        layout->activate();
    }
    const QList<QAction*> pops = d.menu_bar->actions();
    QMenu* menu = nullptr;
    if (position < pops.size()) {
        menu = pops[position]->menu();
    } else if (position == pops.size()) {
        menu = new QMenu(d.menu_bar);
        State& s = *state_;
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&s, h, menu, bar = d.menu_bar] {
            const auto at = bar->actions().indexOf(menu->menuAction());
            s.notify({.kind = NoticeKind::MenuOpening, .window = h, .code = static_cast<std::int32_t>(at)});
        });
        d.menu_bar->addMenu(menu);
    }
    if (menu == nullptr) return;
    menu->setTitle(latin1(label));
    menu->menuAction()->setEnabled(enabled);
    menu->setObjectName(latin1(label));
    fill_menu(state_->notify, h, d.menu_bar, *menu, entries);
}

void QtDialogs::set_submenu(Handle h, std::int32_t cascade, const std::vector<WindowSystem::MenuEntrySpec>& entries) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || it->second.menu_bar == nullptr) return;
    if (QMenu* sub = cascade_among(it->second.menu_bar->actions(), QString::number(cascade)))
        fill_menu(state_->notify, h, it->second.menu_bar, *sub, entries);
}

namespace {
// Paints an owner-drawn push button: its picture, the pressed one while it is down.
class PicturePainter : public QObject {
public:
    PicturePainter(QPixmap normal, QPixmap pressed, QObject* parent)
        : QObject(parent), normal_(std::move(normal)), pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
        auto* button = static_cast<QAbstractButton*>(watched);
        QPainter painter(button);
        const QPixmap& shown = button->isDown() && !pressed_.isNull() ? pressed_ : normal_;
        painter.drawPixmap(0, 0, shown.isNull() ? pressed_ : shown);
        if (!button->isEnabled()) painter.fillRect(button->rect(), QColor(192, 192, 192, 128));
        return true;
    }

private:
    QPixmap normal_, pressed_;
};

QPixmap pixmap_of(std::span<const std::uint8_t> png) {
    QPixmap p;
    if (!png.empty()) (void)p.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
    return p;
}
}  // namespace

bool QtDialogs::set_button_pictures(Handle h, std::int32_t id, std::span<const std::uint8_t> normal,
                                    std::span<const std::uint8_t> pressed, Size& size) {
    auto* button = qobject_cast<QAbstractButton*>(state_->control(h, id));
    if (button == nullptr) return false;
    QPixmap up = pixmap_of(normal), down = pixmap_of(pressed);
    if (up.isNull() && down.isNull()) return false;
    const QSize shown = (up.isNull() ? down : up).size();
    size = {shown.width(), shown.height()};
    // A button given pictures again drops its old painter.
    QPointer<QObject>& painter = state_->painters[{h, id}];
    if (painter) {
        button->removeEventFilter(painter);
        delete painter.data();
    }
    painter = new PicturePainter(std::move(up), std::move(down), button);
    button->installEventFilter(painter);
    button->resize(shown);
    button->update();
    return true;
}

bool QtDialogs::set_window_icon(Handle h, std::span<const std::uint8_t> picture) {
    auto it = state_->dialogs.find(h);
    const QPixmap p = pixmap_of(picture);
    if (it == state_->dialogs.end() || p.isNull()) return false;
    it->second.window->setWindowIcon(QIcon(p));
    return true;
}

void QtDialogs::truncate_menus(Handle h, std::int32_t count) {
    auto it = state_->dialogs.find(h);
    if (it == state_->dialogs.end() || it->second.menu_bar == nullptr || count < 0) return;
    QList<QAction*> pops = it->second.menu_bar->actions();
    for (qsizetype i = pops.size() - 1; i >= count; --i) {
        QMenu* menu = pops[i]->menu();
        it->second.menu_bar->removeAction(pops[i]);
        if (menu) menu->deleteLater();
    }
}

}  // namespace window_qt
