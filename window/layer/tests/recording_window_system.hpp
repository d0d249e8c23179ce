// window/layer/tests/recording_window_system.hpp
//
// Test support: a window system that draws nothing and records every call, so that
// the logic written against the window layer (drivers, the window interface) is tested
// without a display. Surfaces keep their size and background; texts measure as fixed
// cells (half the cell height wide per character, ascent four fifths of the cell);
// notices queue until process_pending() delivers them.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "window/layer/window_system.hpp"

namespace window_layer {
// GoogleTest finds these printers by argument-dependent lookup, so they must live in the namespace
// of the types they print.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
// The casts print the channels as numbers; a byte-sized type would come out as characters.
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}
}  // namespace window_layer

namespace window_test {

using namespace window_layer;

// Surface and printer operations, plus the beep, have kinds. Dialog and control operations have
// none: their effects are kept in the maps of RecordingWindowSystem.
enum class CallKind {
    CreateSurface, DestroySurface, ShowSurface, RaiseSurface, MoveSurface, ResizeSurface, SetBackground,
    ClearSurface, Polyline, Polygon, Pixels, Text, InvertLine, InvertRectangle, Scroll, Cursor, Beep,
    OpenPrinter, BeginDocument, EndDocument, ClosePrinter,
};

// One flat record serves all kinds, and members a kind does not use keep their defaults. Kind and
// surface come first so that record({kind, handle}) can fill just those two.
struct Call {
    CallKind kind;
    Handle surface = 0;
    // For ResizeSurface this holds one point with the new width as x and the new height as y.
    std::vector<Point> points{};   // polyline, polygon, the two corners of a rubber band, a position
    Pen pen{};                     // polylines
    Rgb colour{};                  // polygon fill, text, clear, background
    Rgb edge{};                    // polygon edge
    std::vector<Rgb> pixels{};     // pixel rows
    Font font{};                   // texts
    // Also holds the name of a document begun, and "device,driver,port" for a printer opened.
    std::string text{};            // texts, titles
    SurfaceSpec spec{};            // surfaces made
    std::int32_t value = 0;      // cursor shape, scroll distance, show flag
    // For EndDocument this is the print argument instead.
    bool flag = false;           // minimise
};

// Tests set the public members to prepare answers and read them to check effects. Surfaces,
// dialogs and printers draw their handles from one counter, so a handle never names two things.
class RecordingWindowSystem : public WindowSystem {
public:
    // The state of a live surface; destroy_surface removes it, while the calls made on it stay
    // recorded.
    struct Surface {
        SurfaceSpec spec{};
        Size size;
        Rgb background;
        bool shown = false;
    };

    ScreenInfo screen_info{1024, 768, 320, 32};
    // One list for surfaces and printers alike, so the order between calls on different handles
    // can be checked.
    std::vector<Call> calls;
    std::map<Handle, Surface> surfaces;
    Modifiers held;
    std::string clipboard;
    std::int32_t quits = 0;
    // Printers: whether they open, the page they report, the default queue.
    bool printers_open = true;
    PageInfo page_info{2400, 3300, 203, 279, 24};
    std::string queue = "office";
    std::map<Handle, PrinterSpec> printers;
    // With 2, two calls of begin_document get through and the third returns false; a negative
    // number is never counted down.
    std::int32_t documents_left = -1;  // documents that can still be started; -1 any number
    // Dialogs and their controls.
    struct Control {
        // Keeps what the control was made with; the text below starts as a copy of spec.text and
        // then changes on its own.
        ControlSpec spec;
        bool checked = false;
        std::string text;
        std::vector<std::string> items;
        // Row numbers into items. insert_item and remove_item shift them so that they stay with
        // the same items.
        std::vector<std::int32_t> selection;
    };
    std::map<Handle, std::map<std::int32_t, Control>> dialogs;
    std::map<Handle, std::int32_t> default_buttons;
    bool busy = false;
    // Set by a test to play the pressed stop button. begin_busy clears it, so it must be set after
    // the busy phase has begun.
    bool stop = false;

    ScreenInfo screen() override { return screen_info; }

    Handle create_surface(const SurfaceSpec& spec) override {
        const Handle h = next_handle_++;
        // A surface counts as shown from the start unless its specification says hidden.
        surfaces[h] = Surface{spec, spec.size, spec.background, !spec.hidden};
        record({CallKind::CreateSurface, h}).spec = spec;
        return h;
    }
    void destroy_surface(Handle s) override {
        record({CallKind::DestroySurface, s});
        // The notice is posted only if the surface existed, so destroying it twice records two
        // calls but queues one notice. It is delivered later, by process_pending().
        if (surfaces.erase(s) > 0) post_notice({.kind = NoticeKind::Destroyed, .window = s});
    }
    bool surface_exists(Handle s) override { return surfaces.count(s) > 0; }
    Size client_size(Handle s) override {
        auto it = surfaces.find(s);
        // An unknown handle gives a default Size, so a caller may ask after the surface is gone.
        return it == surfaces.end() ? Size{} : it->second.size;
    }
    void show_surface(Handle s, bool shown, bool minimise) override {
        // Recorded before the lookup, so calls on unknown handles show up in the list too; only
        // the kept state needs an existing surface.
        Call& c = record({CallKind::ShowSurface, s});
        c.value = shown ? 1 : 0;
        c.flag = minimise;
        if (auto it = surfaces.find(s); it != surfaces.end()) it->second.shown = shown;
    }
    void raise_surface(Handle s) override { record({CallKind::RaiseSurface, s}); }
    void move_surface(Handle s, Point p) override { record({CallKind::MoveSurface, s}).points = {p}; }
    void resize_surface(Handle s, Size size) override {
        record({CallKind::ResizeSurface, s}).points = {Point{size.width, size.height}};
        if (auto it = surfaces.find(s); it != surfaces.end()) it->second.size = size;
    }
    void set_background(Handle s, Rgb colour) override {
        record({CallKind::SetBackground, s}).colour = colour;
        if (auto it = surfaces.find(s); it != surfaces.end()) it->second.background = colour;
    }
    void clear_surface(Handle s, Rgb colour) override { record({CallKind::ClearSurface, s}).colour = colour; }
    void draw_polyline(Handle s, std::span<const Point> points, const Pen& pen) override {
        Call& c = record({CallKind::Polyline, s});
        // The span is only a view of the caller's points, so they are copied to outlast the call.
        c.points.assign(points.begin(), points.end());
        c.pen = pen;
    }
    void fill_polygon(Handle s, std::span<const Point> points, Rgb fill, Rgb edge) override {
        Call& c = record({CallKind::Polygon, s});
        c.points.assign(points.begin(), points.end());
        c.colour = fill;
        c.edge = edge;
    }
    void draw_pixels(Handle s, Point start, std::span<const Rgb> pixels) override {
        Call& c = record({CallKind::Pixels, s});
        c.points = {start};
        c.pixels.assign(pixels.begin(), pixels.end());
    }
    TextMetrics measure_text(const Font& font, std::string_view text) override {
        // Multiplying before halving keeps odd heights exact for longer: 3 characters at height 15
        // give 45 / 2 = 22, not 21, and an ascent of 60 / 5 = 12. The length is counted in bytes.
        return {static_cast<std::int32_t>(text.size()) * font.cell_height / 2, font.cell_height * 4 / 5};
    }
    void draw_text(Handle s, const Font& font, Point top_left, Rgb colour, std::string_view text) override {
        Call& c = record({CallKind::Text, s});
        c.points = {top_left};
        c.font = font;
        c.colour = colour;
        c.text = std::string(text);
    }
    void invert_line(Handle s, Point a, Point b) override { record({CallKind::InvertLine, s}).points = {a, b}; }
    void invert_rectangle(Handle s, Point a, Point b) override {
        record({CallKind::InvertRectangle, s}).points = {a, b};
    }
    void scroll_surface(Handle s, std::int32_t dy) override { record({CallKind::Scroll, s}).value = dy; }
    void set_cursor(Handle s, std::int32_t shape) override { record({CallKind::Cursor, s}).value = shape; }
    Rgb pixel(Handle s, Point) override {
        auto it = surfaces.find(s);
        // The position is ignored and drawing leaves no trace here; the answer is the background
        // last set.
        return it == surfaces.end() ? Rgb{} : it->second.background;
    }
    // Main window: each control's place and visibility, each dialog's title.
    struct Placement {
        Point position;
        Size size;
        bool shown = false;
    };
    std::map<Handle, std::map<std::int32_t, Placement>> placements;
    std::map<Handle, std::string> dialog_titles;
    void place_control(Handle dialog, std::int32_t id, Point position, Size size, bool shown) override {
        // Stored without checking that the control exists. control_place prefers this placement to
        // the one the control was made with.
        placements[dialog][id] = Placement{position, size, shown};
    }
    void set_dialog_title(Handle dialog, std::string_view title) override { dialog_titles[dialog] = title; }
    Handle create_dialog(std::string_view, Size) override {
        const Handle h = next_handle_++;
        // The bare lookup creates an empty set of controls; without it create_control would find
        // no dialog and return false.
        dialogs[h];
        return h;
    }
    // The window that takes the keys: the one activated (or, in a test, clicked by the
    // person); a hidden one has them no more, and none takes them in its place.
    Handle active = 0;
    // Each dialog's owner, whether it is shown, and the windows activated, in order.
    std::map<Handle, Handle> owners;
    std::map<Handle, bool> dialog_shown;
    std::vector<Handle> activations;
    void set_dialog_owner(Handle dialog, Handle owner) override { owners[dialog] = owner; }
    void show_dialog(Handle dialog, bool shown) override {
        dialog_shown[dialog] = shown;
        // Hiding a dialog that does not have the keys leaves the active one alone.
        if (!shown && active == dialog) active = 0;
    }
    // Leaves active and activations untouched, which is how a test tells it from activate_dialog.
    void show_dialog_without_keys(Handle dialog) override { dialog_shown[dialog] = true; }
    Handle active_dialog() override { return active; }
    void activate_dialog(Handle dialog) override {
        active = dialog;
        activations.push_back(dialog);
    }
    // Drops the dialog with its controls. What other maps hold under the handle, such as its title
    // or owner, can still be read afterwards.
    void destroy_dialog(Handle dialog) override { dialogs.erase(dialog); }
    bool create_control(Handle dialog, const ControlSpec& spec) override {
        auto it = dialogs.find(dialog);
        if (it == dialogs.end()) return false;
        // Making a control with an identifier already in use replaces it, and its items, selection
        // and check start afresh.
        it->second[spec.id] = Control{spec, false, spec.text, {}, {}};
        return true;
    }
    void set_default_button(Handle dialog, std::int32_t id) override { default_buttons[dialog] = id; }
    void set_check(Handle dialog, std::int32_t id, bool on) override {
        // Setters that go through control() do nothing for an unknown dialog or identifier.
        if (Control* c = control(dialog, id)) c->checked = on;
    }
    bool checked(Handle dialog, std::int32_t id) override {
        const Control* c = control(dialog, id);
        return c != nullptr && c->checked;
    }
    // How often each control's whole text was set, and how often text was added to it.
    std::map<std::pair<Handle, std::int32_t>, std::int32_t> texts_set, texts_appended;
    void set_text(Handle dialog, std::int32_t id, std::string_view text) override {
        if (Control* c = control(dialog, id)) {
            c->text = std::string(text);
            // Counted only for an existing control, and also when the new text equals the old.
            ++texts_set[{dialog, id}];
        }
    }
    void append_text(Handle dialog, std::int32_t id, std::string_view added, std::size_t drop) override {
        if (Control* c = control(dialog, id)) {
            // Takes characters from the front, as for a log of limited length: "abcdef" with drop
            // 2 and "gh" added becomes "cdefgh". The minimum lets a drop beyond the length simply
            // empty the text.
            c->text.erase(0, std::min(drop, c->text.size()));
            c->text.append(added);
            ++texts_appended[{dialog, id}];
        }
    }
    std::string text(Handle dialog, std::int32_t id) override {
        const Control* c = control(dialog, id);
        return c == nullptr ? std::string() : c->text;
    }
    void add_item(Handle dialog, std::int32_t id, std::string_view item) override {
        if (Control* c = control(dialog, id)) c->items.emplace_back(item);
    }
    std::vector<std::int32_t> selection(Handle dialog, std::int32_t id) override {
        const Control* c = control(dialog, id);
        return c == nullptr ? std::vector<std::int32_t>() : c->selection;
    }
    void set_selection(Handle dialog, std::int32_t id, const std::vector<std::int32_t>& positions) override {
        // Positions are stored as given, without a check against the number of items.
        if (Control* c = control(dialog, id)) c->selection = positions;
    }
    void begin_busy(Handle, std::int32_t) override {
        busy = true;
        stop = false;
    }
    void end_busy() override { busy = false; }
    bool stop_pressed() override { return stop; }

    // Looks up a control, giving nullptr when the dialog or the identifier is unknown. The pointer
    // stays good while other controls are added, because map elements do not move, but not after
    // the dialog is destroyed.
    Control* control(Handle dialog, std::int32_t id) {
        auto it = dialogs.find(dialog);
        if (it == dialogs.end()) return nullptr;
        auto c = it->second.find(id);
        return c == it->second.end() ? nullptr : &c->second;
    }

    bool printer_available(const PrinterSpec&) override { return printers_open; }
    Handle open_printer(const PrinterSpec& spec, PageInfo& page) override {
        // A refused printer leaves page untouched and records nothing; 0 is never given out as a
        // handle.
        if (!printers_open) return 0;
        const Handle h = next_handle_++;
        printers[h] = spec;
        page = page_info;
        record({CallKind::OpenPrinter, h}).text = spec.device + "," + spec.driver + "," + spec.port;
        return h;
    }
    bool begin_document(Handle printer, std::string_view name) override {
        // Recorded first, so a refused attempt is visible as well.
        record({CallKind::BeginDocument, printer}).text = std::string(name);
        // Zero is tested before counting down, so the number stops at 0 and cannot reach -1, which
        // would allow any number again.
        if (documents_left == 0) return false;
        if (documents_left > 0) --documents_left;
        // Only a printer that is still open can start a document.
        return printers.count(printer) > 0;
    }
    void end_document(Handle printer, bool print) override { record({CallKind::EndDocument, printer}).flag = print; }
    void close_printer(Handle printer) override {
        record({CallKind::ClosePrinter, printer});
        // From here on begin_document returns false for this handle.
        printers.erase(printer);
    }
    std::string default_print_queue() override { return queue; }

    // Text windows and common dialogs: places of dialogs, edit selections, and the
    // answers the choosers give (the last choice asked is kept).
    std::map<Handle, std::pair<Point, Size>> dialog_places;
    std::map<std::pair<Handle, std::int32_t>, std::string> selections_text;
    std::string file_answer, folder_answer;
    std::optional<PrinterSpec> printer_answer;
    FileChoice last_file_choice;
    std::string last_folder_initial;
    void place_dialog(Handle dialog, Point top_left, Size client) override {
        dialog_places[dialog] = {top_left, client};
    }
    bool dialog_place(Handle dialog, Point& top_left, Size& client) override {
        auto it = dialog_places.find(dialog);
        // Nothing is written to the outputs when the dialog was never placed.
        if (it == dialog_places.end()) return false;
        top_left = it->second.first;
        client = it->second.second;
        return true;
    }
    std::string selected_text(Handle dialog, std::int32_t id) override {
        // The text comes from what a test put into selections_text; the control's own text is not
        // consulted.
        auto it = selections_text.find({dialog, id});
        return it == selections_text.end() ? std::string() : it->second;
    }
    std::string choose_file(const FileChoice& choice) override {
        // Keeps the request so that a test can check what the chooser was asked; an empty
        // file_answer is returned as it is.
        last_file_choice = choice;
        return file_answer;
    }
    std::string choose_folder(Handle, std::string_view, std::string_view initial) override {
        last_folder_initial = std::string(initial);
        return folder_answer;
    }
    bool choose_printer(Handle, PrinterSpec& chosen) override {
        // With no answer prepared, chosen keeps the caller's value and the result is false, as for
        // a cancelled dialog.
        if (!printer_answer) return false;
        chosen = *printer_answer;
        return true;
    }

    // Rows of lists: every list shows `visible_rows` rows; the top rows set are kept.
    std::int32_t visible_rows = 5;
    std::map<std::pair<Handle, std::int32_t>, std::int32_t> top_items;
    std::int32_t item_count(Handle dialog, std::int32_t id) override {
        const Control* c = control(dialog, id);
        return c == nullptr ? 0 : static_cast<std::int32_t>(c->items.size());
    }
    std::string item_text(Handle dialog, std::int32_t id, std::int32_t row) override {
        const Control* c = control(dialog, id);
        // The row is checked on both sides, so a caller may pass -1 or the item count and get an
        // empty text.
        if (c == nullptr || row < 0 || row >= static_cast<std::int32_t>(c->items.size())) return {};
        return c->items[row];
    }
    void insert_item(Handle dialog, std::int32_t id, std::int32_t row, std::string_view item) override {
        Control* c = control(dialog, id);
        if (c == nullptr) return;
        // A negative row, or one at or past the end, means append; this also keeps the iterator
        // below within the list.
        if (row < 0 || row >= static_cast<std::int32_t>(c->items.size())) row = static_cast<std::int32_t>(c->items.size());
        c->items.insert(c->items.begin() + row, std::string(item));
        // Selected rows at or below the new one move down: with row 1 selected, inserting at 1
        // makes the selection 2, still the same item.
        for (std::int32_t& s : c->selection)
            if (s >= row) ++s;
    }
    bool remove_item(Handle dialog, std::int32_t id, std::int32_t row) override {
        Control* c = control(dialog, id);
        if (c == nullptr || row < 0 || row >= static_cast<std::int32_t>(c->items.size())) return false;
        c->items.erase(c->items.begin() + row);
        std::vector<std::int32_t> kept;
        // The removed row leaves the selection and later ones move up: with 0, 1 and 2 selected,
        // removing row 1 leaves 0 and 1.
        for (std::int32_t s : c->selection)
            if (s != row) kept.push_back(s > row ? s - 1 : s);
        c->selection = kept;
        return true;
    }
    void clear_items(Handle dialog, std::int32_t id) override {
        if (Control* c = control(dialog, id)) {
            c->items.clear();
            // The selection has to go with the items, or it would name rows that no longer exist.
            c->selection.clear();
        }
    }
    std::int32_t visible_items(Handle dialog, std::int32_t id) override {
        // The same number for each existing control, however few items it holds.
        return control(dialog, id) == nullptr ? 0 : visible_rows;
    }
    void set_top_item(Handle dialog, std::int32_t id, std::int32_t row) override { top_items[{dialog, id}] = row; }

    // Text areas made read-only, and how often each was scrolled to its last line.
    std::map<std::pair<Handle, std::int32_t>, bool> read_only;
    // A count, so a test can tell a second scroll from none at all.
    std::map<std::pair<Handle, std::int32_t>, std::int32_t> last_line_shown;
    // Control state: what was last set for each control (absent: never set).
    std::map<std::pair<Handle, std::int32_t>, bool> control_shown, control_enabled;
    std::map<std::pair<Handle, std::int32_t>, std::string> tooltips;
    std::map<Handle, std::int32_t> focused;
    std::map<Handle, bool> dialog_enabled;
    void show_control(Handle dialog, std::int32_t id, bool shown) override { control_shown[{dialog, id}] = shown; }
    void enable_control(Handle dialog, std::int32_t id, bool enabled) override {
        control_enabled[{dialog, id}] = enabled;
    }
    bool control_place(Handle dialog, std::int32_t id, Point& position, Size& size) override {
        auto d = placements.find(dialog);
        // A placement made later by place_control comes first; otherwise the position and size the
        // control was made with are used. The outputs stay unchanged when neither is found.
        if (d != placements.end()) {
            auto p = d->second.find(id);
            if (p != d->second.end()) {
                position = p->second.position;
                size = p->second.size;
                return true;
            }
        }
        const Control* c = control(dialog, id);
        if (c == nullptr) return false;
        position = c->spec.position;
        size = c->spec.size;
        return true;
    }
    void set_tooltip(Handle dialog, std::int32_t id, std::string_view tip) override {
        tooltips[{dialog, id}] = std::string(tip);
    }
    void focus_control(Handle dialog, std::int32_t id) override { focused[dialog] = id; }
    std::int32_t focused_control(Handle dialog) override {
        auto it = focused.find(dialog);
        // 0 means that focus was never set in this dialog.
        return it == focused.end() ? 0 : it->second;
    }
    void enable_dialog(Handle dialog, bool enabled) override { dialog_enabled[dialog] = enabled; }
    void set_read_only(Handle dialog, std::int32_t id) override { read_only[{dialog, id}] = true; }

    // The main window's needs: preferred sizes (set by tests; a control made without
    // one asks for 1 x 22), the wait cursor's state and how often it was set, the edit
    // requests in order, and the menu bars.
    std::map<std::pair<Handle, std::int32_t>, Size> preferred;
    bool wait_cursor = false;
    std::int32_t wait_cursor_sets = 0;
    std::vector<std::pair<std::int32_t, EditRequest>> edit_requests;
    struct Menu {
        std::string label;
        bool enabled = true;
        std::vector<MenuEntrySpec> entries;
    };
    std::map<Handle, std::vector<Menu>> menus;
    // The control fonts named, in order.
    std::vector<std::pair<Font, Font>> control_fonts;
    void set_control_fonts(const Font& dialog, const Font& fixed_pitch) override {
        control_fonts.emplace_back(dialog, fixed_pitch);
    }
    Size preferred_size(Handle dialog, std::int32_t id) override {
        auto it = preferred.find({dialog, id});
        // A size set by a test is returned even if the control was never made; the fallback below
        // needs an existing control.
        if (it != preferred.end()) return it->second;
        return control(dialog, id) ? Size{1, 22} : Size{};
    }
    void set_wait_cursor(bool on) override {
        wait_cursor = on;
        // Counts each request, even one that leaves the state as it was, so needless switching can
        // be noticed.
        ++wait_cursor_sets;
    }
    bool edit_request(Handle dialog, std::int32_t id, EditRequest request) override {
        // Requests to missing controls are refused and not recorded. The record holds identifier
        // and request, not the dialog.
        if (!control(dialog, id)) return false;
        edit_requests.emplace_back(id, request);
        return true;
    }
    bool control_usable(Handle dialog, std::int32_t id) override {
        if (!control(dialog, id)) return false;
        auto shown = control_shown.find({dialog, id});
        auto enabled = control_enabled.find({dialog, id});
        // A control never shown or enabled explicitly counts as both. Visibility given through
        // place_control is not considered here.
        return (shown == control_shown.end() || shown->second) && (enabled == control_enabled.end() || enabled->second);
    }
    void set_menu(Handle dialog, std::int32_t position, std::string_view label, bool enabled,
                  const std::vector<MenuEntrySpec>& entries) override {
        auto& bar = menus[dialog];
        // Menus are added without gaps: in a bar of two, position 1 replaces the second menu, 2
        // appends a third and 3 is ignored.
        if (position < 0) return;
        const auto at = static_cast<std::size_t>(position);
        if (at > bar.size()) return;
        if (at == bar.size()) bar.emplace_back();
        bar[at] = Menu{std::string(label), enabled, entries};
    }
    // The entry with the identifier in the menus of the dialog (nullptr when none).
    MenuEntrySpec* menu_entry(Handle dialog, std::int32_t id) {
        // A std::function is used because the search calls itself for submenus. It goes depth
        // first and returns the first match; the pointer lasts only until the entries around it
        // are replaced.
        std::function<MenuEntrySpec*(std::vector<MenuEntrySpec>&)> in = [&](std::vector<MenuEntrySpec>& list) {
            for (MenuEntrySpec& e : list) {
                if (e.id == id) return &e;
                if (MenuEntrySpec* below = in(e.entries)) return below;
            }
            // The cast is needed because all returns of the lambda must deduce the same type, and
            // a plain nullptr has its own.
            return static_cast<MenuEntrySpec*>(nullptr);
        };
        for (Menu& m : menus[dialog])
            if (MenuEntrySpec* e = in(m.entries)) return e;
        return nullptr;
    }
    void set_submenu(Handle dialog, std::int32_t cascade, const std::vector<MenuEntrySpec>& entries) override {
        MenuEntrySpec* e = menu_entry(dialog, cascade);
        // Only an entry marked as a cascade takes a submenu; other identifiers are ignored. The
        // former submenu is replaced whole.
        if (e != nullptr && e->cascade) e->entries = entries;
    }
    // The pictures given: the size read from a PNG header, per button and window.
    std::map<std::pair<Handle, std::int32_t>, Size> button_pictures;
    std::map<Handle, Size> icons;
    // Reads width and height without decoding the picture. Size is written only on success.
    static bool png_size(std::span<const std::uint8_t> png, Size& size) {
        static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes
        // each. Width therefore starts at 16 and height at 20, and 24 bytes are the least needed.
        if (png.size() < 24 || !std::equal(kSignature, kSignature + 8, png.begin())) return false;
        auto word = [&](std::size_t at) {
            // PNG numbers have their highest byte first: 0, 0, 1, 44 gives 256 + 44 = 300.
            return static_cast<std::int32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
        };
        size = {word(16), word(20)};
        return true;
    }
    bool set_button_pictures(Handle dialog, std::int32_t id, std::span<const std::uint8_t> normal,
                             std::span<const std::uint8_t> pressed, Size& size) override {
        if (!control(dialog, id)) return false;
        Size read;
        // The pressed picture is looked at only if the normal one cannot be read, so with two
        // readable pictures the normal one sets the size.
        if (!png_size(normal, read) && !png_size(pressed, read)) return false;
        size = read;
        button_pictures[{dialog, id}] = read;
        return true;
    }
    bool set_window_icon(Handle dialog, std::span<const std::uint8_t> picture) override {
        Size read;
        if (!png_size(picture, read)) return false;
        icons[dialog] = read;
        return true;
    }
    void truncate_menus(Handle dialog, std::int32_t count) override {
        auto& bar = menus[dialog];
        // Only shortens: a bar of four with count 2 keeps its first two menus, while a negative or
        // larger count changes nothing.
        if (count >= 0 && static_cast<std::size_t>(count) < bar.size()) bar.resize(static_cast<std::size_t>(count));
    }
    void show_last_line(Handle dialog, std::int32_t id) override { ++last_line_shown[{dialog, id}]; }

    void beep() override { record({CallKind::Beep}); }
    std::string clipboard_text() override { return clipboard; }
    Modifiers modifiers() override { return held; }

    void process_pending() override {
        // Notices posted during a delivery join the queue and are handled in the same run. When
        // stop_pending() turns true, the rest stay queued.
        while (!queue_.empty() && !stop_pending()) {
            // Copied and removed before delivery, so a handler that posts notices or calls
            // process_pending() again does not meet this one twice.
            Notice n = queue_.front();
            queue_.pop_front();
            deliver(n);
        }
    }
    // With nothing queued there is nothing to wait for: the test has given every input.
    bool wait_for_notice() override {
        if (queue_.empty()) return false;
        process_pending();
        return true;
    }
    // Never delivers directly, so the poster finishes its own work before the notice is handled.
    void post_notice(const Notice& notice) override { queue_.push_back(notice); }
    void quit() override { ++quits; }

    // The calls of one kind, in order.
    std::vector<Call> of(CallKind kind) const {
        // The result holds copies, so it stays valid while further calls are recorded.
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    std::size_t pending() const { return queue_.size(); }

protected:
    // Returns once the queue has been worked through instead of waiting for more input, so a test
    // cannot hang here.
    void exec() override { process_pending(); }
    bool is_surface(Handle window) override {
        // Surfaces are told apart by exclusion: a handle that was given out and belongs to no open
        // printer or dialog. The surfaces map is not asked, so a destroyed surface still counts,
        // as its Destroyed notice may yet be waiting.
        return window != 0 && window < next_handle_ && window >= kFirst && printers.count(window) == 0 &&
               dialogs.count(window) == 0;
    }

private:
    // Starting well above 0 keeps 0 free for "none" and lets small numbers fail the test in
    // is_surface.
    static constexpr Handle kFirst = 101;
    // The returned reference lets the caller fill in the details of the call. It must be used at
    // once, since the next record() may move the vector's elements.
    Call& record(Call c) {
        calls.push_back(std::move(c));
        return calls.back();
    }
    Handle next_handle_ = kFirst;
    std::deque<Notice> queue_;
};

}  // namespace window_test
