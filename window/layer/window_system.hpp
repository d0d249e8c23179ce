// window/layer/window_system.hpp
//
// The window layer: the small, toolkit-neutral interface through which the window
// interface and the screen and printer drivers reach the desktop: device surfaces,
// dialogs and their controls, printers and the message loop. It stands in for the
// platform's window manager and drawing services; it knows nothing of items, commands
// or graphics orders. One backend (window/qt) implements it on Qt 6 Widgets; a
// recording fake (window/layer/tests) implements it for the logic tests, which need no
// display.
//
// Windows are named by small integer handles (0: none). Device surfaces are windows
// that own a backing image: every drawing call goes into that image and the window is
// repainted from it at once, so a repaint never redraws; coordinates are pixels of the
// client area with the origin at the top-left corner and y growing downwards. Colours
// are plain RGB: colour indices and palettes belong to the callers.
//
// Input arrives as notices: the backend hands every notice to deliver(), which passes
// it to the handler bound for it. A program stop thrown by a handler never crosses the
// backend's event loop: deliver() keeps it, ends the loop, and run_loop() throws it
// again once the loop has returned.
#pragma once
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window_layer {

using Handle = std::int32_t;  // 0: no window

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class LineStyle : std::int32_t { None, Solid, Dotted, Dashed, DashDot };

struct Pen {
    Rgb colour;
    LineStyle style = LineStyle::Solid;
    std::int32_t width = 1;  // pixels, at least 1
};

// The three families of the drawing fonts; each is named by its face explicitly
// (Liberation Mono, Liberation Sans, Liberation Serif), never by a fallback.
enum class FontFamily : std::int32_t { Mono, Sans, Serif };

struct Font {
    FontFamily family = FontFamily::Mono;
    bool bold = false;
    bool italic = false;
    std::int32_t cell_height = 15;  // pixels
    std::int32_t escapement = 0;    // direction of the baseline, tenths of a degree anticlockwise
    friend bool operator==(const Font&, const Font&) = default;
};

struct TextMetrics {
    std::int32_t width = 0;   // advance of the text in pixels
    std::int32_t ascent = 0;  // font ascent in pixels
};

struct ScreenInfo {
    std::int32_t width = 0;           // pixels
    std::int32_t height = 0;          // pixels
    std::int32_t width_mm = 0;        // physical width in millimetres
    std::int32_t bits_per_pixel = 0;  // colour depth
};

// A device surface to be made: a top-level window (parent 0) or a child of another
// surface; position and size of the client area in the parent's (or the screen's)
// pixels.
struct SurfaceSpec {
    Handle parent = 0;
    Point position;
    Size size;
    bool hidden = false;
    bool border = false;
    Rgb background{255, 255, 255};
    std::string title;
    // The drawing follows the window's size: once something is drawn, a window that
    // changes size shows the whole drawing fitted into its client area (its shape
    // kept, standing at the lower-left corner) instead of keeping its old area, until
    // it is cleared, when the drawing takes the client area's size. While it is
    // fitted, client_size, pixel reads and the mouse positions of its notices are the
    // drawing's. A window resized before anything is drawn simply takes the new size.
    bool fit_drawing = false;
};

// A printer as the default-printer entry names it: "device,driver,port". The driver
// "PDF" prints into PDF files named after the port (one file a document:
// <port without ".pdf">-001.pdf, -002, ...); any other names a print queue (the device).
struct PrinterSpec {
    std::string device;
    std::string driver;
    std::string port;
};

// The printable page of an open printer.
struct PageInfo {
    std::int32_t width = 0;           // pixels
    std::int32_t height = 0;          // pixels
    std::int32_t width_mm = 0;
    std::int32_t height_mm = 0;
    std::int32_t bits_per_pixel = 24;
};

// Controls of dialog windows. Each control is named by its window and its identifier
// (the backend's object name of the control is the identifier, so tests find it).
enum class ControlKind : std::int32_t {
    Label,
    PushButton,
    RadioButton,   // checked only by set_check: a click notifies and changes nothing
    CheckBox,      // likewise checked only by set_check
    Edit,          // one line
    MultiLineEdit,
    List,          // single selection
    ExtendedList,  // Ctrl- and Shift-clicks extend the selection
    ComboBox,      // an option menu: its size is the box's with its list open below it
};

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    std::int32_t id = 0;
    Point position{};
    Size size{};
    std::string text;
    // ---- Styles of edit controls ----
    bool fixed_pitch = false;  // the fixed-pitch font (Liberation Mono) instead of the dialog font
    bool upper_case = false;   // typed letters become capitals
    std::int32_t limit = 0;    // the most characters it takes (0: any number, the text scrolls)
};

// Notification codes of control notices, by control class.
inline constexpr std::int32_t kButtonClicked = 0;
inline constexpr std::int32_t kListSelectionChange = 1;
inline constexpr std::int32_t kListDoubleClick = 2;
inline constexpr std::int32_t kListSetFocus = 4;
inline constexpr std::int32_t kListKillFocus = 5;
inline constexpr std::int32_t kComboSelectionChange = 1;
inline constexpr std::int32_t kComboSetFocus = 3;
inline constexpr std::int32_t kComboKillFocus = 4;
inline constexpr std::int32_t kComboEditChange = 5;
inline constexpr std::int32_t kComboSelectionEnd = 9;
inline constexpr std::int32_t kEditChange = 0x300;
inline constexpr std::int32_t kEditSetFocus = 0x100;
inline constexpr std::int32_t kEditKillFocus = 0x200;

// Modifier keys and lock states at the moment of asking.
struct Modifiers {
    bool shift = false;
    bool caps_lock = false;
    bool control = false;
    bool alt = false;
};

enum class NoticeKind : std::int32_t {
    Control,       // a control's notification: control identifier and notification code
    KeyUp,         // a key released in a control (F1 and Return): key in `key`
    CloseRequest,  // the user asked to close the window (system menu, title-bar button)
    Resized,       // the client area has a new size (`size`); `maximised` set for a maximise
    Destroyed,     // the window is gone (posted after it is)
    MousePress,    // `button` 1 left, 2 right, at `position`
    MouseRelease,
    MouseMove,     // `left_down`, `right_down` give the buttons
    KeyDown,       // virtual key in `key` (F1..F16: 112..127, page and arrow keys 33..47)
    Character,     // a typed character (Latin-1 code) in `key`
    User,          // posted by the program itself: `code` the message, `control` and `key` its two words
    // Menus of a window's menu bar.
    MenuCommand,   // a menu entry was chosen: its identifier in `control`
    MenuOpening,   // a pop-up menu is about to open: its position in the menu bar in `code`;
                   // for a cascading sub-menu also the identifier of its entry in `control`
};

struct Notice {
    NoticeKind kind = NoticeKind::User;
    Handle window = 0;
    std::int32_t control = 0;
    std::int32_t code = 0;
    Point position{};
    std::int32_t button = 0;
    std::int32_t key = 0;
    bool left_down = false;
    bool right_down = false;
    bool maximised = false;
    Size size{};
};

using NoticeHandler = std::function<void(const Notice&)>;

// Virtual keys named in notices.
inline constexpr std::int32_t kKeyReturn = 13;
inline constexpr std::int32_t kKeyF1 = 112;
inline constexpr std::int32_t kKeyF16 = 127;

// The graphics hand-over: a device window made as a child of the main window posts
// the main window a User notice with this code and its own handle in `control`.
inline constexpr std::int32_t kHandOverMessage = 1024;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The screen the windows appear on.
    virtual ScreenInfo screen() = 0;

    // Device surfaces.
    virtual Handle create_surface(const SurfaceSpec& spec) = 0;
    // Destroys the window; its Destroyed notice is posted once it is gone.
    virtual void destroy_surface(Handle surface) = 0;
    virtual bool surface_exists(Handle surface) = 0;
    // The client area's size (of a fitted drawing, the drawing's: see SurfaceSpec).
    virtual Size client_size(Handle surface) = 0;
    // Shows (and repaints) or hides the window; a top-level window asked to hide with
    // `minimise` set is minimised instead.
    virtual void show_surface(Handle surface, bool shown, bool minimise) = 0;
    virtual void raise_surface(Handle surface) = 0;
    // Moves the window's top-left corner, in its parent's (or the screen's) pixels.
    virtual void move_surface(Handle surface, Point top_left) = 0;
    // Gives the client area this size; the drawing in the old area is kept and the new
    // area is filled with the background colour.
    virtual void resize_surface(Handle surface, Size client) = 0;
    virtual void set_background(Handle surface, Rgb colour) = 0;
    // Fills the whole client area (and backing image) with the colour.
    virtual void clear_surface(Handle surface, Rgb colour) = 0;
    virtual void draw_polyline(Handle surface, std::span<const Point> points, const Pen& pen) = 0;
    // A closed polygon filled with `fill` and edged (one pixel) in `edge`; any count.
    virtual void fill_polygon(Handle surface, std::span<const Point> points, Rgb fill, Rgb edge) = 0;
    // One row of pixels from `start` to the right.
    virtual void draw_pixels(Handle surface, Point start, std::span<const Rgb> pixels) = 0;
    virtual TextMetrics measure_text(const Font& font, std::string_view latin1) = 0;
    // Draws the text with the start of its top-left cell at `top_left` (rotated by the
    // font's escapement about that point); transparent background.
    virtual void draw_text(Handle surface, const Font& font, Point top_left, Rgb colour, std::string_view latin1) = 0;
    // Rubber bands: drawn with the XOR raster operation, so drawing twice restores.
    virtual void invert_line(Handle surface, Point from, Point to) = 0;
    virtual void invert_rectangle(Handle surface, Point corner, Point opposite) = 0;
    // Scrolls the contents vertically by dy pixels (positive: down).
    virtual void scroll_surface(Handle surface, std::int32_t dy) = 0;
    // Cursor shape 0-16 of the graphics package (0 arrow, 1 cross, 5 hourglass, ...).
    virtual void set_cursor(Handle surface, std::int32_t shape) = 0;
    // Colour of one pixel of the backing image (for checks).
    virtual Rgb pixel(Handle surface, Point at) = 0;

    // Dialog windows and their controls. Escape and the title bar's close deliver a
    // close request and leave the window as it is.
    virtual Handle create_dialog(std::string_view title, Size client) = 0;
    // Makes the dialog one of the owner window's dialogs, as a desktop owns a dialog by
    // its window: it stays above the owner (a click in the owner does not hide it), and
    // it keeps the size it is placed with (its controls have fixed places): one higher
    // or wider than the screen is made as large as the screen holds, and its controls
    // scroll in it. A window without an owner (the main window, a text window) is made
    // as large as the screen holds and lays itself out in what it got.
    virtual void set_dialog_owner(Handle dialog, Handle owner) { (void)dialog, (void)owner; }
    virtual void show_dialog(Handle dialog, bool shown) = 0;
    // Shows the window without giving it the keys: a window opened for output leaves
    // them where the person was typing.
    virtual void show_dialog_without_keys(Handle dialog) { show_dialog(dialog, true); }
    virtual void destroy_dialog(Handle dialog) = 0;
    virtual bool create_control(Handle dialog, const ControlSpec& spec) = 0;
    // The push button that Return presses (0: none).
    virtual void set_default_button(Handle dialog, std::int32_t id) = 0;
    virtual void set_check(Handle dialog, std::int32_t id, bool checked) = 0;
    virtual bool checked(Handle dialog, std::int32_t id) = 0;
    virtual void set_text(Handle dialog, std::int32_t id, std::string_view text) = 0;
    // Adds the text at the end of an edit's text, its first `drop` characters removed
    // before (a text area kept within its limit), without setting the rest again.
    virtual void append_text(Handle dialog, std::int32_t id, std::string_view added, std::size_t drop) {
        std::string all = text(dialog, id);
        all.erase(0, std::min(drop, all.size()));
        all.append(added);
        set_text(dialog, id, all);
    }
    virtual std::string text(Handle dialog, std::int32_t id) = 0;
    virtual void add_item(Handle dialog, std::int32_t id, std::string_view item) = 0;
    // Positions (0-based) of the selected items of a list or option menu.
    virtual std::vector<std::int32_t> selection(Handle dialog, std::int32_t id) = 0;
    virtual void set_selection(Handle dialog, std::int32_t id, const std::vector<std::int32_t>& positions) = 0;
    // Main window: moves and sizes a control and shows or hides it; sets a dialog
    // window's title (a list or option menu is emptied by clear_items below).
    virtual void place_control(Handle dialog, std::int32_t id, Point position, Size size, bool shown) = 0;
    virtual void set_dialog_title(Handle dialog, std::string_view title) = 0;
    // Busy mode while a callback runs: user input is held back and delivered when it
    // ends, except a press on the stop button, which sets the stop flag at once.
    virtual void begin_busy(Handle dialog, std::int32_t stop_id) = 0;
    virtual void end_busy() = 0;
    virtual bool stop_pressed() = 0;
    // While the program waits for input from its device surfaces (a pick, a rubber
    // band), the mouse reaches every surface, busy mode or not, and Escape pressed in
    // any of the program's windows goes to the given surface as its character; a
    // surface of 0 ends it. Other input is treated as before.
    virtual void set_input_surface(Handle surface) { (void)surface; }
    // Carries out the painting and the size changes that wait, holding user input
    // back: what a long command writes is seen, and its windows painted, while it runs.
    // Of the notices that come meanwhile only size changes are delivered at once; the
    // others (a close request, a control's focus change) wait for the next processing,
    // so that nothing enters the program in the middle of the work it paints for.
    virtual void paint_pending() {}

    // Printers. An open printer is a drawing target like a surface while a document
    // is open on it (the polyline, polygon, pixel and text calls; coordinates are page
    // pixels from the top-left corner).
    // Whether the printer can be opened.
    virtual bool printer_available(const PrinterSpec& spec) = 0;
    // Opens the printer; 0 when it cannot be opened.
    virtual Handle open_printer(const PrinterSpec& spec, PageInfo& page) = 0;
    // Starts a print document of one page; false when it cannot be started.
    virtual bool begin_document(Handle printer, std::string_view name) = 0;
    // Ends the document: with `print` its page is printed (or its file written),
    // otherwise the document is dropped.
    virtual void end_document(Handle printer, bool print) = 0;
    virtual void close_printer(Handle printer) = 0;
    // The system's default print queue ("" when there is none).
    virtual std::string default_print_queue() = 0;

    // Text windows and common dialogs: a dialog window's place on the screen, the
    // selected text of an edit, and the modal file, folder and printer choosers.
    virtual void place_dialog(Handle dialog, Point top_left, Size client) = 0;
    // The dialog's client area: top-left corner on the screen and size (zeros when unknown).
    virtual bool dialog_place(Handle dialog, Point& top_left, Size& client) = 0;
    // The selected text of an edit ("" when nothing is selected); line ends are "\n".
    virtual std::string selected_text(Handle dialog, std::int32_t id) = 0;
    struct FileChoice {
        Handle owner = 0;
        std::string title;
        std::vector<std::pair<std::string, std::string>> filter;  // description, pattern
        std::string folder;
        std::string name;
        std::string default_extension;
        bool must_exist = false;
        bool path_must_exist = false;
    };
    // The chosen file, "" when the dialog was cancelled.
    virtual std::string choose_file(const FileChoice& choice) = 0;
    // The chosen folder, "" when cancelled.
    virtual std::string choose_folder(Handle owner, std::string_view title, std::string_view initial) = 0;
    // Printer set-up; false when cancelled, else `chosen` names the printer.
    virtual bool choose_printer(Handle owner, PrinterSpec& chosen) = 0;

    // Rows of lists and option menus (0-based).
    virtual std::int32_t item_count(Handle dialog, std::int32_t id) = 0;
    virtual std::string item_text(Handle dialog, std::int32_t id, std::int32_t row) = 0;
    // Inserts before `row`; a row out of range appends.
    virtual void insert_item(Handle dialog, std::int32_t id, std::int32_t row, std::string_view item) = 0;
    virtual bool remove_item(Handle dialog, std::int32_t id, std::int32_t row) = 0;
    virtual void clear_items(Handle dialog, std::int32_t id) = 0;
    // Rows a list shows at once, and the row shown at its top.
    virtual std::int32_t visible_items(Handle dialog, std::int32_t id) = 0;
    virtual void set_top_item(Handle dialog, std::int32_t id, std::int32_t row) = 0;

    // Text areas of text windows: typing refused, and the last line scrolled into view.
    virtual void set_read_only(Handle dialog, std::int32_t id) = 0;
    virtual void show_last_line(Handle dialog, std::int32_t id) = 0;

    // Control state of dialog controls: shown or hidden, enabled or greyed, the place
    // (dialog client pixels), the tooltip and the keyboard focus; a whole dialog
    // enabled or disabled.
    virtual void show_control(Handle dialog, std::int32_t id, bool shown) = 0;
    virtual void enable_control(Handle dialog, std::int32_t id, bool enabled) = 0;
    // False when the dialog has no such control.
    virtual bool control_place(Handle dialog, std::int32_t id, Point& position, Size& size) = 0;
    virtual void set_tooltip(Handle dialog, std::int32_t id, std::string_view tip) = 0;
    virtual void focus_control(Handle dialog, std::int32_t id) = 0;
    // The control of the dialog that has the keyboard focus (0: none).
    virtual std::int32_t focused_control(Handle dialog) = 0;
    virtual void enable_dialog(Handle dialog, bool enabled) = 0;
    // The dialog (or main window) that takes the keys now, 0 when none of the program's
    // windows has them; and the one made to take them (and raised above the others), as
    // a desktop gives the keys back to the window that owns a dialog closed, or to a
    // dialog chosen again while it is open.
    virtual Handle active_dialog() { return 0; }
    virtual void activate_dialog(Handle dialog) { (void)dialog; }

    // The main window's own needs: the size a control asks for with its font (zeros
    // without such a control; for a list, the width that shows its longest row whole,
    // with its frame and vertical scroll bar), the wait cursor over the whole program,
    // and the edit requests of the clipboard buttons.
    virtual Size preferred_size(Handle dialog, std::int32_t id) = 0;
    // The fonts the controls show their texts in, the ones the toolkit measures its
    // layout units with: the dialog font for every control, the fixed-pitch font for
    // those made with `fixed_pitch`. Controls made before keep theirs.
    virtual void set_control_fonts(const Font& dialog, const Font& fixed_pitch) = 0;
    virtual void set_wait_cursor(bool on) = 0;
    enum class EditRequest : std::int32_t { Cut, Copy, Paste };
    // False when the dialog has no such edit.
    virtual bool edit_request(Handle dialog, std::int32_t id, EditRequest request) = 0;
    // Whether the control exists, is shown and is enabled.
    virtual bool control_usable(Handle dialog, std::int32_t id) = 0;

    // The menu bar of a dialog window: pop-up menus by position, each with its entries
    // (a chosen entry gives a MenuCommand notice, a pop-up about to open a MenuOpening
    // notice, delivered before it opens, so its entries can still be set). An entry
    // can be a cascading sub-menu with entries of its own: it opens beside its pop-up,
    // gives a MenuOpening notice with its identifier before it opens, and is never
    // chosen itself.
    struct MenuEntrySpec {
        std::int32_t id = 0;
        std::string label;
        bool separator = false;
        bool checkable = false;
        bool checked = false;
        bool enabled = true;
        bool cascade = false;
        std::vector<MenuEntrySpec> entries;  // of a cascade
    };
    // Makes or replaces the pop-up at the position (one past the last appends).
    virtual void set_menu(Handle dialog, std::int32_t position, std::string_view label, bool enabled,
                          const std::vector<MenuEntrySpec>& entries) = 0;
    // Replaces the entries of the cascade with that identifier, leaving its pop-up (which
    // may be open) as it is; nothing when there is no such cascade.
    virtual void set_submenu(Handle dialog, std::int32_t cascade, const std::vector<MenuEntrySpec>& entries) = 0;
    // Keeps the first `count` pop-ups and removes the others.
    virtual void truncate_menus(Handle dialog, std::int32_t count) = 0;

    // Owner-drawn push buttons and icons, from PNG bytes: the button shows the first
    // picture, and the second while it is pressed (the first when the second cannot
    // be read); `size` becomes the size of the picture shown. False when neither can
    // be read (the button keeps its look).
    virtual bool set_button_pictures(Handle dialog, std::int32_t id, std::span<const std::uint8_t> normal,
                                     std::span<const std::uint8_t> pressed, Size& size) = 0;
    // The window's icon; false when the picture cannot be read.
    virtual bool set_window_icon(Handle dialog, std::span<const std::uint8_t> picture) = 0;

    virtual void beep() = 0;
    virtual std::string clipboard_text() = 0;
    virtual Modifiers modifiers() = 0;

    // The message loop.
    // Delivers every pending notice, returning when none is left.
    virtual void process_pending() = 0;
    // Waits until a notice has been delivered; false when none can come (the loop is
    // ending, or a test has given every input).
    virtual bool wait_for_notice() = 0;
    // Queues a notice, delivered at the next processing.
    virtual void post_notice(const Notice& notice) = 0;

    // Handlers: notices of device surfaces go to the surface handler, all others to
    // the dispatch handler of the window interface.
    void set_surface_handler(NoticeHandler handler) { surface_handler_ = std::move(handler); }
    void set_dispatch_handler(NoticeHandler handler) { dispatch_handler_ = std::move(handler); }

    // Observers of single windows: after a notice of that window has gone to its
    // handler, the observer sees it too (the main window watches the embedded graphics
    // window so). An empty handler removes the observer; a window has one at most.
    void set_window_observer(Handle window, NoticeHandler observer);

    // Hands one notice to its handler. A program stop is kept and ends the loop.
    void deliver(const Notice& notice);
    // Runs the event loop until quit() and throws a program stop kept meanwhile.
    void run_loop();
    bool stop_pending() const { return static_cast<bool>(kept_stop_); }
    // Throws the kept program stop, if any (callers of process_pending outside the loop).
    void rethrow_stop();

    virtual void quit() = 0;

protected:
    virtual void exec() = 0;
    // Whether the handle names a device surface of this backend.
    virtual bool is_surface(Handle window) = 0;

private:
    NoticeHandler surface_handler_;
    NoticeHandler dispatch_handler_;
    std::exception_ptr kept_stop_;
    std::vector<std::pair<Handle, NoticeHandler>> observers_;
};

// The window system the program runs with; nullptr in line mode.
WindowSystem* active_window_system();
// Binds (or with nullptr unbinds) the running window system.
void bind_window_system(WindowSystem* system);

}  // namespace window_layer
