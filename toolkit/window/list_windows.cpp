// toolkit/window/list_windows.cpp
//
// The window slots of the list types, the matrix, the selection and the text edit:
// their controls in the dialog window, the handlers bound to the controls' notices,
// and the slots that fill the boxes, show and read the values, and show, hide, enable
// or disable the controls. The rules of filling, of the matrix's rows and of the
// prompt list's moves are those of controls.hpp; the values are the item types' own
// (toolkit/items), so a value chosen here is the value line mode would have taken.
#include "toolkit/window/list_windows.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/definition/definition_scanner.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/window/control_windows.hpp"

namespace toolkit {

using window_layer::ControlKind;
using window_layer::ControlSpec;
using window_layer::Handle;
using window_layer::Point;
using window_layer::Size;
using namespace toolkit::items;

namespace {

// The vertical scroll bar of a list box, in pixels.
constexpr std::int32_t kScrollBarWidth = 16;
// Blanks between a matrix row's columns, and between a prompt and its value.
constexpr std::int32_t kColumnSeparator = 3;
constexpr std::size_t kPromptSeparator = 2;

// Where UxStrTrim answers nothing the result is an empty string, so callers can simply test it
// with empty().
std::string trim(std::string_view text) { return UxStrTrim(text).value_or(std::string()); }

// Makes the item's record on first use, unlike list_controls, which answers null for an item
// without one. The create functions start here; the slots and handlers use list_controls, so that
// they do nothing for an item whose controls were not begun.
ListControls& controls_of(const Item& item) {
    auto& slot = item_windows().list_controls[&item];
    if (!slot) slot = std::make_shared<ListControls>();
    return *slot;
}

std::array<float, 2> position_of(const Item& item) {
    const UnitPoint at = label_place(item);
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

WindowRect rect_at(double x, double y, std::int32_t width, std::int32_t height) {
    const Point at = unit_point(x, y);
    return {at.x, at.y, width, height};
}

// A control of the item's dialog; a refusal of the window system is reported, so that
// a dialog that lacks a control says so.
// List boxes and text edits show the fixed-pitch font, so that their columns line up.
std::int32_t make_list_control(Item& item, ControlKind kind, const WindowRect& rect, std::string_view text,
                               bool upper_case = false) {
    // The identifier is taken from the shared counter before the control is made. The caller must
    // test the answer for 0, since a refused control is reported here but not retried.
    ControlSpec spec{kind, item_windows().identifiers.next(), {rect.x, rect.y}, {rect.width, rect.height},
                     std::string(text)};
    spec.fixed_pitch = kind != ControlKind::PushButton;
    spec.upper_case = upper_case;
    const std::int32_t id = make_control(item, spec);
    if (id == 0)
        issue_message(kChannelError, format_text("The control \"%.*s\" could not be made in its dialog window.\n",
                                                 static_cast<int>(text.size()), text.data()));
    return id;
}

// A push button of the item labelled with the text, its width from the label.
std::int32_t make_button(Item& item, std::string_view text, double x, double y) {
    const auto& u = item_windows().units;
    return make_list_control(item, ControlKind::PushButton,
                             rect_at(x, y, label_width(text) + kExtraButtonWidth, u.row_height), text);
}

// Files the handler under the dialog kept in the item's record, so a create function has to set
// lc.dialog before it binds anything. The key tells apart bindings of the same list, such as those
// of the six matrix buttons.
void bind(Item& item, const void* key, std::int32_t control, ControlRole role, EventKind kind,
          Bindings::Handler handler) {
    item_windows().bindings.bind(controls_of(item).dialog, key, control, role, kind, std::move(handler));
}

// A field of the list (filter, column or value field), made as every input field is:
// focus gained clears and focus lost restores the dialog's default button (Return in
// it must not press the default), Return runs `on_return`.
std::int32_t make_list_field(Item& field, std::function<void()> on_return) {
    const std::int32_t id = create_field_control(field);
    if (id == 0) {
        issue_message(kChannelError, format_text("The field \"%s\" could not be made in its dialog window.\n",
                                                 first_or_empty(field.label).c_str()));
        return 0;
    }
    // The handlers keep this plain pointer, so the field item must live as long as its bindings
    // do.
    Item* at = &field;
    const Handle dialog = dialog_window_of(field);
    auto& b = item_windows().bindings;
    b.bind(dialog, at, id, ControlRole::Field, EventKind::FocusGained, [at](EventRecord&) {
        // Entering a field forgets an earlier rejection, which would otherwise go on refusing an
        // accept.
        item_windows().field_error = false;
        set_clipboard_target(*at);
        restore_or_clear_default(*at, false);
    });
    b.bind(dialog, at, id, ControlRole::Field, EventKind::FocusLost,
           [at](EventRecord&) { restore_or_clear_default(*at, true); });
    b.bind(dialog, at, id, ControlRole::Field, EventKind::ReturnKey,
           [on_return = std::move(on_return)](EventRecord&) { on_return(); });
    return id;
}

// ---- Showing, hiding and sensitivity -----------------------------------------------------------

std::vector<std::int32_t> all_controls(const Item& item, const ListControls& lc) {
    // A 0 stands for a part the item does not have or that could not be made, for example the
    // filter of an unfiltered list. The zeros are erased at the end, so callers can pass the
    // result on as real controls.
    std::vector<std::int32_t> ids{static_cast<std::int32_t>(item.control), lc.label, lc.filter, lc.filter_label};
    ids.insert(ids.end(), lc.buttons.begin(), lc.buttons.end());
    ids.insert(ids.end(), lc.fields.begin(), lc.fields.end());
    ids.insert(ids.end(), lc.field_labels.begin(), lc.field_labels.end());
    std::erase(ids, 0);
    return ids;
}

// Besides hiding the controls it clears lc->shown, which fill_box hands to place_control when it
// gives the box a new width. Without that a refill of a hidden list would place it as a shown one.
std::int32_t show_hide(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr) return 0;
    hide_controls(item, all_controls(item, *lc));
    lc->shown = false;
    return 0;
}

// The common rule over all of the item's controls: its buttons and fields take over
// its sensitivity.
std::int32_t update_sensitivity(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr) return 0;
    // Whether the controls ended up shown is remembered for the next fill_box, which may have to
    // place the box again.
    lc->shown = refresh_controls(item, all_controls(item, *lc));
    return 0;
}

// The dialog grows so that the control fits, with the margins of a dialog sized to
// its contents, its top-left corner kept.
void grow_dialog(Handle dialog, const WindowRect& control) {
    auto& w = item_windows();
    WindowRect rect;
    // The recorded rectangle is preferred, and the window system is asked only when there is none.
    // If it cannot answer, the dialog keeps its size.
    if (auto it = w.dialog_rects.find(dialog); it != w.dialog_rects.end()) {
        rect = it->second;
    } else {
        Point origin{};
        Size client{};
        if (!w.system->dialog_place(dialog, origin, client)) return;
        rect = {origin.x, origin.y, client.width, client.height};
    }
    // Taking the larger value means the dialog grows but does not shrink here. With a client width
    // of 300, a control at x 20 that is 320 wide needs 340 plus margin and padding, so the dialog
    // widens; a control ending at 200 leaves 300 as long as margin and padding fit in the
    // remaining 100.
    const std::int32_t width = std::max(rect.width, control.x + control.width + w.units.right_margin() + kControlPadding);
    const std::int32_t height =
        std::max(rect.height, control.y + control.height + w.units.bottom_margin() + kControlPadding);
    if (width == rect.width && height == rect.height) return;
    rect = pull_onto_screen({rect.x, rect.y, width, height}, w.system->screen());
    // The new rectangle is recorded as well as applied, because the next call starts from the
    // record and would otherwise work from the old size.
    w.dialog_rects[dialog] = rect;
    w.system->place_dialog(dialog, {rect.x, rect.y}, {rect.width, rect.height});
}

// ---- Filling -------------------------------------------------------------------------------------

ListContent* content_of(Item& item) {
    // Four list types carry a ListContent. Anything else, such as a selection or a text edit,
    // answers null, and the callers take that as having no list to fill.
    if (auto* b = dynamic_cast<ListBoxItem*>(&item)) return &b->content;
    if (auto* b = dynamic_cast<MListBoxItem*>(&item)) return &b->content;
    if (auto* b = dynamic_cast<MatrixItem*>(&item)) return &b->content;
    if (auto* b = dynamic_cast<PFListBoxItem*>(&item)) return &b->content;
    return nullptr;
}

// The rows the box holds before filtering, and the texts to be selected among them.
void rows_of(Item& item, ListControls& lc, std::vector<std::string>& rows, std::vector<std::string>& selected) {
    // Both output lists are expected to be empty on entry, as the prompt list appends its rows.
    // For a matrix and a prompt list nothing is put into `selected`, because their selection goes
    // by row number.
    if (auto* b = dynamic_cast<ListBoxItem*>(&item)) {
        rows = b->content.values;
        if (b->value && !UxStrBlank(*b->value)) selected = {*b->value};
    } else if (auto* b = dynamic_cast<MListBoxItem*>(&item)) {
        rows = b->content.values;
        selected = b->selection;
    } else if (item.type == kMatrix) {
        if (lc.matrix) rows = lc.matrix->rows();
    } else if (auto* p = dynamic_cast<PFListBoxItem*>(&item)) {
        // Both widths are measured afresh at each fill, as prompts or values may have changed.
        // Prompts of 4 and 7 characters with values that are all empty give a prompt width of 7
        // and the fallback value width of 6, so each row is 7 + 2 + 6 = 15 characters long.
        lc.prompt_width = 0;
        lc.value_width = 0;
        for (const auto& t : p->prompts) lc.prompt_width = std::max(lc.prompt_width, t.size());
        for (const auto& t : p->values) lc.value_width = std::max(lc.value_width, t.size());
        if (lc.prompt_width == 0) lc.prompt_width = 6;
        if (lc.value_width == 0) lc.value_width = 6;
        // There is one row per prompt, in prompt order, so a row number in the box is also the
        // index of its prompt. A prompt that has no value yet shows an empty one.
        for (std::size_t k = 0; k < p->prompts.size(); ++k)
            rows.push_back(prompt_list_row(p->prompts[k], k < p->values.size() ? p->values[k] : std::string(),
                                           lc.prompt_width, lc.value_width));
    }
}

// Empties the box and adds the rows that pass the filter; the box takes its width
// from the rows when the list has none of its own, and the dialog grows to fit.
void fill_box(Item& item, ListControls& lc) {
    auto& w = item_windows();
    ListContent* content = content_of(item);
    // Nothing is filled until the control exists, so create_list has to set item.control before it
    // calls this.
    if (content == nullptr || item.control == 0) return;
    // A list marked stale while the dialog was closed is filled before it is shown.
    refill_stale_content_lists(item, *content);
    std::vector<std::string> rows, selected;
    rows_of(item, lc, rows, selected);
    const bool filtered = item.type == kListBox || item.type == kMListBox;
    std::function<bool(std::string_view)> passes;
    // The filter is set up for the two plain list types. For a matrix or a prompt list `passes`
    // stays an empty function, and their rows keep the numbering of the data behind them.
    if (filtered) passes = [content](std::string_view v) { return passes_filter(*content, v); };
    // Rows of a matrix or a prompt list may repeat: their selection goes by row.
    const ListFill fill = fill_list(rows, passes, filtered ? selected : std::vector<std::string>{}, content->height,
                                    item.type == kMatrix, kScrollBarWidth, w.units);
    const auto box = static_cast<std::int32_t>(item.control);
    w.system->clear_items(lc.dialog, box);
    for (const std::string& row : fill.shown) w.system->add_item(lc.dialog, box, row);
    // This copy must match the box row for row: the read slots and handlers turn a selected row
    // number back into a text by indexing it.
    lc.shown_rows = fill.shown;
    std::vector<std::int32_t> rows_selected = fill.selected_rows;
    // The matrix keeps its own selected rows, which its buttons may have moved, so they replace
    // whatever the fill worked out.
    if (item.type == kMatrix && lc.matrix) rows_selected = lc.matrix->selected();
    w.system->set_selection(lc.dialog, box, rows_selected);
    // A list with a width of its own (1 or more) keeps it. Otherwise the box follows its rows, and
    // nothing is placed again when the width came out the same as before.
    if (content->width >= 1 || fill.width == lc.rect.width) return;
    lc.rect.width = fill.width;
    w.system->place_control(lc.dialog, box, {lc.rect.x, lc.rect.y}, {lc.rect.width, lc.rect.height}, lc.shown);
    // An item with `init` set leaves the size of its dialog alone even when its box has become
    // wider.
    if (!item.init) grow_dialog(lc.dialog, lc.rect);
}

// Scrolls so that the row is shown, one row above it when more than one is visible.
void scroll_to(const Item& item, const ListControls& lc, std::int32_t row) {
    auto& w = item_windows();
    const auto box = static_cast<std::int32_t>(item.control);
    // The row counts within the rows now shown, not within the unfiltered values, so lc.shown_rows
    // must be up to date before this is called.
    const std::int32_t top = scroll_top_row(row, static_cast<std::int32_t>(lc.shown_rows.size()),
                                            w.system->visible_items(lc.dialog, box));
    w.system->set_top_item(lc.dialog, box, top);
}

// The filter field: shows the mask; Return stores the trimmed text as the mask and refills.
void refresh_filter(Item& item, const ListControls& lc) {
    ListContent* content = content_of(item);
    // A list without a filter field has 0 here and is passed over. A list with a field but no mask
    // shows an empty field.
    if (lc.filter == 0 || content == nullptr) return;
    item_windows().system->set_text(lc.dialog, lc.filter, content->filter_text.value_or(std::string()));
}

// The mask goes into the content, which the fill reads, and into the filter item's own value, so
// that the two agree. It must be stored before the show slot runs, since that slot refills the box
// with it and writes the trimmed text back into the field.
void filter_return(Item& item) {
    ListControls* lc = list_controls(item);
    ListContent* content = content_of(item);
    if (lc == nullptr || content == nullptr) return;
    const std::string mask = trim(item_windows().system->text(lc->dialog, lc->filter));
    content->filter_text = mask;
    if (content->filter_field != nullptr) content->filter_field->value = mask;
    // Going through the slot picks the show function of the item's own type, so a multiple list
    // also gets its selection back.
    if (ItemSlot s = item.slots[kSlotShowValue]) (void)s(item);
}

// Runs a slot's work on an item of the type that has its controls (answers 0, the
// slots' status: nothing of theirs can fail).
template <class T, class Work>
std::int32_t with_list_controls(Item& item, Work work) {
    // The work runs when the item is of type T, has its record and has its control. Before the
    // control is made, reading changes no value and showing does nothing, so these slots may be
    // called at any time.
    auto* typed = dynamic_cast<T*>(&item);
    ListControls* lc = list_controls(item);
    if (typed != nullptr && lc != nullptr && item.control != 0) work(typed, lc);
    return 0;
}

// ---- ListBox ---------------------------------------------------------------------------------------

// The selected row's text, or none.
std::optional<std::string> selected_row(const Item& item, const ListControls& lc) {
    // An empty selection and a row number outside the shown rows both count as no selection, which
    // guards the index below.
    const auto sel = item_windows().system->selection(lc.dialog, static_cast<std::int32_t>(item.control));
    if (sel.empty() || sel.front() < 0 || static_cast<std::size_t>(sel.front()) >= lc.shown_rows.size()) return {};
    return lc.shown_rows[static_cast<std::size_t>(sel.front())];
}

std::int32_t list_box_read(Item& item) {
    return with_list_controls<ListBoxItem>(item, [&](auto* box, ListControls* lc) {
        // A value the mask hides is not shown and so not selected: it stays chosen.
        const auto& values = box->content.values;
        // A value is hidden when it is still in the list but not among the shown rows. Take values
        // steel, brass and wood, with a mask that shows steel alone and brass as the value: with
        // no row selected, brass stays. Selecting steel replaces it, and a value that is not in
        // the list at all is cleared when no row is selected.
        const bool hidden = box->value && std::find(lc->shown_rows.begin(), lc->shown_rows.end(), *box->value) ==
                                              lc->shown_rows.end() &&
                            std::find(values.begin(), values.end(), *box->value) != values.end();
        const std::optional<std::string> row = selected_row(item, *lc);
        if (row || !hidden) box->value = row;
    });
}

// Selects and scrolls to the row of the value (none for an empty or blank value).
void list_box_select_value(ListBoxItem& box, ListControls& lc) {
    auto& w = item_windows();
    const auto id = static_cast<std::int32_t>(box.control);
    std::vector<std::int32_t> rows;
    // The value itself is not touched here. If the mask hides it, no row matches and the box shows
    // no selection; if its text occurs twice, the first row is taken.
    if (box.value && !UxStrBlank(*box.value)) {
        auto it = std::find(lc.shown_rows.begin(), lc.shown_rows.end(), *box.value);
        if (it != lc.shown_rows.end()) rows.push_back(static_cast<std::int32_t>(it - lc.shown_rows.begin()));
    }
    w.system->set_selection(lc.dialog, id, rows);
    if (!rows.empty()) scroll_to(box, lc, rows.front());
}

std::int32_t list_box_show(Item& item) {
    return with_list_controls<ListBoxItem>(item, [&](auto* box, ListControls* lc) {
        // The box is filled first because the selection is looked up in the rows that the fill
        // leaves in lc->shown_rows.
        fill_box(item, *lc);
        list_box_select_value(*box, *lc);
        refresh_filter(item, *lc);
    });
}

std::int32_t list_box_changed(Item& item) {
    return with_list_controls<ListBoxItem>(item, [&](auto* box, ListControls* lc) {
        fill_box(item, *lc);
        const auto& values = box->content.values;
        // The test is against the whole list and not the shown rows, so a value that is merely
        // masked survives. One that has left the list is dropped: with a new list of a and b, the
        // value c becomes a if last_as_def is set and no value otherwise.
        if (box->value && std::find(values.begin(), values.end(), *box->value) == values.end()) {
            box->value.reset();
            if (!values.empty() && item.last_as_def) box->value = values.front();
        }
        list_box_select_value(*box, *lc);
    });
}

void list_box_selected(Item& item) {
    ListControls* lc = list_controls(item);
    // A notice that leaves no row selected is ignored, so it neither clears the value nor fires
    // the item.
    if (lc == nullptr || !selected_row(item, *lc)) return;
    item_windows().field_error = false;
    (void)list_box_read(item);
    // The value was read just before, so that the item's routine finds the new choice. An answer
    // of 1 ends the handling here, without moving the radio button above the item.
    if (UxItemActivate(0, &item) == 1) return;
    radio_follow(item);
}

// ---- MListBox -------------------------------------------------------------------------------------

std::vector<std::string> selected_rows(const Item& item, const ListControls& lc) {
    // Row numbers outside the shown rows are skipped, and the texts come in the order in which the
    // window system lists the selection.
    std::vector<std::string> texts;
    for (std::int32_t r : item_windows().system->selection(lc.dialog, static_cast<std::int32_t>(item.control)))
        if (r >= 0 && static_cast<std::size_t>(r) < lc.shown_rows.size())
            texts.push_back(lc.shown_rows[static_cast<std::size_t>(r)]);
    return texts;
}

// The box's selection from the value, scrolled to the first selected row.
void reselect(MListBoxItem& box, ListControls& lc) {
    // Rows are matched by text, so every shown row that repeats a chosen value is selected. The
    // value is read and not changed, which keeps choices that the mask hides.
    std::vector<std::int32_t> rows;
    for (std::size_t r = 0; r < lc.shown_rows.size(); ++r)
        if (std::find(box.selection.begin(), box.selection.end(), lc.shown_rows[r]) != box.selection.end())
            rows.push_back(static_cast<std::int32_t>(r));
    item_windows().system->set_selection(lc.dialog, static_cast<std::int32_t>(box.control), rows);
    if (!rows.empty()) scroll_to(box, lc, rows.front());
}

// The value after a change of the selection: the selected values shown, and those
// the mask hides kept.
TextList selection_with_hidden(const MListBoxItem& box, const ListControls& lc, const std::vector<std::string>& shown) {
    TextList value;
    // Walking the list's own values gives the result in list order and drops choices that have
    // left the list. With values A, B, C and D, a mask showing A and B, and an old selection of A
    // and D, picking B alone gives B and D: A is shown but no longer selected, while D is hidden
    // and so kept.
    for (const std::string& v : box.content.values) {
        const bool in_box = std::find(lc.shown_rows.begin(), lc.shown_rows.end(), v) != lc.shown_rows.end();
        const bool chosen = in_box ? std::find(shown.begin(), shown.end(), v) != shown.end()
                                   : std::find(box.selection.begin(), box.selection.end(), v) != box.selection.end();
        if (chosen) value.push_back(v);
    }
    return value;
}

std::int32_t mlist_read(Item& item) {
    return with_list_controls<MListBoxItem>(item, [&](auto* box, ListControls* lc) {
        // The old selection is read in full to find the hidden choices before the new one is
        // assigned over it.
        box->selection = selection_with_hidden(*box, *lc, selected_rows(item, *lc));
    });
}

std::int32_t mlist_show(Item& item) {
    return with_list_controls<MListBoxItem>(item, [&](auto* box, ListControls* lc) {
        fill_box(item, *lc);
        reselect(*box, *lc);
        // What the box now has selected becomes the comparison base of mlist_selected. A later
        // notice that brings the same rows is then not taken for a change by the user.
        lc->stored = selected_rows(item, *lc);
        refresh_filter(item, *lc);
    });
}

void mlist_selected(Item& item) {
    auto* box = dynamic_cast<MListBoxItem*>(&item);
    ListControls* lc = list_controls(item);
    if (box == nullptr || lc == nullptr) return;
    const std::vector<std::string> now = selected_rows(item, *lc);
    // Notices may come without a real change, and an unchanged selection must not fire the item
    // again.
    if (now == lc->stored) return;
    // The new rows are stored before the item is fired, so a repeated notice for the same rows
    // during the firing returns at the test above.
    lc->stored = now;
    box->selection = selection_with_hidden(*box, *lc, now);
    // Marks and selection are both brought up to date before the item fires, so its routine does
    // not meet the old ones.
    box->recompute_marks();
    if (UxItemActivate(0, &item) == 1) return;
    radio_follow(item);
}

// ---- PFListBox ------------------------------------------------------------------------------------

void prompt_list_return(Item& item) {
    auto* p = dynamic_cast<PFListBoxItem*>(&item);
    ListControls* lc = list_controls(item);
    // Without a prompt there would be no row to store into, since row 0 is the fallback below.
    if (p == nullptr || lc == nullptr || lc->fields.empty() || p->prompts.empty()) return;
    auto& w = item_windows();
    const auto box = static_cast<std::int32_t>(item.control);
    std::string text = trim(w.system->text(lc->dialog, lc->fields.front()));
    // An empty text skips validation and is stored as it is, which is how a value is blanked.
    if (p->edit_field != nullptr && !text.empty()) {
        const std::int32_t code = p->edit_field->validate(text);
        if (code != 1) {
            p->edit_field->report(text, code);
            (void)item_flush(kChannelError);
            // Code -3 is reported, yet the text is still stored. Other failing codes stop here,
            // with the row unchanged and the typed text left in the field.
            if (code != -3) return;
        }
    }
    const auto sel = w.system->selection(lc->dialog, box);
    const std::int32_t rows = static_cast<std::int32_t>(p->prompts.size());
    // With no usable selection the text goes to the first row.
    const std::int32_t row = sel.empty() || sel.front() < 0 || sel.front() >= rows ? 0 : sel.front();
    // There may be fewer values than prompts, so the list is lengthened before it is indexed by
    // row.
    if (p->values.size() < p->prompts.size()) p->values.resize(p->prompts.size());
    p->values[static_cast<std::size_t>(row)] = text;
    // A text wider than the value column forces a full refill, as every row must be padded to the
    // new width. With a value width of 6, "copper" (6) is exchanged in place while "aluminium" (9)
    // refills the box.
    if (text.size() > lc->value_width) {
        fill_box(item, *lc);
    } else {
        const std::string shown = prompt_list_row(p->prompts[static_cast<std::size_t>(row)], text, lc->prompt_width,
                                                  lc->value_width);
        // The remembered row is changed along with the one in the box, so that the two lists stay
        // in step.
        lc->shown_rows[static_cast<std::size_t>(row)] = shown;
        (void)w.system->remove_item(lc->dialog, box, row);
        w.system->insert_item(lc->dialog, box, row, shown);
    }
    // The step to the next row starts from the selection read before the box was changed; -1 says
    // that there was none. The selection then has to be set again, because the row it was on has
    // been replaced.
    const std::int32_t next = prompt_list_next_row(sel.empty() ? -1 : sel.front(), rows);
    w.system->set_selection(lc->dialog, box, {next});
    scroll_to(item, *lc, next);
    w.system->set_text(lc->dialog, lc->fields.front(), "");
}

void prompt_list_double_click(Item& item) {
    auto* p = dynamic_cast<PFListBoxItem*>(&item);
    ListControls* lc = list_controls(item);
    if (p == nullptr || lc == nullptr || lc->fields.empty()) return;
    const auto sel = item_windows().system->selection(lc->dialog, static_cast<std::int32_t>(item.control));
    // The bound is the number of values, not of prompts: double-clicking a prompt that has no
    // stored value leaves the field as it was.
    if (sel.empty() || sel.front() < 0 || static_cast<std::size_t>(sel.front()) >= p->values.size()) return;
    item_windows().system->set_text(lc->dialog, lc->fields.front(), p->values[static_cast<std::size_t>(sel.front())]);
}

std::int32_t prompt_list_show(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr || item.control == 0) return 0;
    const auto box = static_cast<std::int32_t>(item.control);
    // A fill gives a prompt list no selection, so the present one is saved first and put back
    // afterwards. Its row numbers still fit because prompts are not filtered.
    const auto before = item_windows().system->selection(lc->dialog, box);
    fill_box(item, *lc);
    if (!before.empty()) item_windows().system->set_selection(lc->dialog, box, before);
    return 0;
}

// ---- Matrix -----------------------------------------------------------------------------------------

std::vector<std::string> column_texts(const ListControls& lc) {
    // The texts come in column order and untrimmed, one for each entry of lc.fields.
    std::vector<std::string> texts;
    for (std::int32_t id : lc.fields) texts.push_back(item_windows().system->text(lc.dialog, id));
    return texts;
}

// The rows back into the matrix's column values.
std::int32_t matrix_read(Item& item) {
    auto* m = dynamic_cast<MatrixItem*>(&item);
    ListControls* lc = list_controls(item);
    if (m == nullptr || lc == nullptr || !lc->matrix) return 0;
    m->set_up();
    // The columns are emptied and then given one entry per row, so they all end up equally long.
    // Rows (1, 2) and (3, 4) become the columns 1, 3 and 2, 4, and a row with too few values adds
    // empty strings.
    for (auto& column : m->column_values) column.clear();
    for (const auto& row : lc->matrix->all_values())
        for (std::size_t c = 0; c < m->column_values.size(); ++c)
            m->column_values[c].push_back(c < row.size() ? row[c] : std::string());
    m->rows = lc->matrix->count();
    return 0;
}

std::int32_t matrix_show(Item& item) {
    auto* m = dynamic_cast<MatrixItem*>(&item);
    ListControls* lc = list_controls(item);
    if (m == nullptr || lc == nullptr || !lc->matrix) return 0;
    // The reverse of matrix_read: columns are turned into rows. A negative row count is taken as
    // 0, and a column shorter than the count supplies empty strings.
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(std::max(m->rows, 0)));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& column : m->column_values) rows[r].push_back(r < column.size() ? column[r] : std::string());
    lc->matrix->assign(rows);
    fill_box(item, *lc);
    return 0;
}

// After a button: the box refilled, the selected row scrolled to, the fields blanked.
void matrix_after(Item& item, ListControls& lc, const std::string& warning) {
    auto& w = item_windows();
    // After a warning the box is not refilled and the typed texts stay in the fields, so the user
    // can correct them and try again.
    if (!warning.empty()) {
        issue_message(kChannelWarning, warning);
        return;
    }
    fill_box(item, lc);
    if (!lc.matrix->selected().empty()) scroll_to(item, lc, lc.matrix->selected().front());
    if (lc.matrix->fields_cleared())
        for (std::int32_t id : lc.fields) w.system->set_text(lc.dialog, id, " ");
}

// The box's selection into the rows (the user may have changed it).
void matrix_take_selection(Item& item, ListControls& lc) {
    // The matrix acts on its own record of the selected rows, so this must run before an operation
    // that depends on them.
    lc.matrix->select(item_windows().system->selection(lc.dialog, static_cast<std::int32_t>(item.control)));
}

void matrix_button(Item& item, MatrixButton button) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr || !lc->matrix) return;
    // The selection is taken over first, because the operations below work on the rows the matrix
    // believes are selected.
    matrix_take_selection(item, *lc);
    std::string warning;
    switch (button) {
    case kMatrixInclude: lc->matrix->include(column_texts(*lc)); break;
    case kMatrixInsertBefore: lc->matrix->insert_before(column_texts(*lc)); break;
    // Overwriting is the one case here that can answer a warning; for the other changes the string
    // stays empty and matrix_after refills the box.
    case kMatrixOverwrite: warning = lc->matrix->overwrite(column_texts(*lc)); break;
    case kMatrixExclude: lc->matrix->exclude(); break;
    case kMatrixClear: lc->matrix->clear(); break;
    // Help changes no rows, so it returns without the refill that would follow.
    case kMatrixHelp: help_for_item(item); return;
    }
    matrix_after(item, *lc, warning);
}

// Return in a column field: the field's text validated; in the last column the last
// used insertion is applied and the first column takes the focus, else the next one.
void matrix_field_return(Item& item, std::size_t column) {
    auto* m = dynamic_cast<MatrixItem*>(&item);
    ListControls* lc = list_controls(item);
    if (m == nullptr || lc == nullptr || !lc->matrix || column >= lc->fields.size()) return;
    auto& w = item_windows();
    std::string text = trim(w.system->text(lc->dialog, lc->fields[column]));
    // An empty column text is not validated and passes as it is.
    if (column < m->column_fields.size() && !text.empty()) {
        InputFieldItem* field = m->column_fields[column];
        const std::int32_t code = field->validate(text);
        // Any code but 1 stops here, including the -3 that a prompt list lets through. The focus
        // is not moved on and no row is added.
        if (code != 1) {
            field->report(text, code);
            (void)item_flush(kChannelError);
            return;
        }
    }
    // With three column fields, Return in column 0 moves to 1 and in 1 to 2; in column 2 it
    // applies the insertion and goes back to 0.
    if (column + 1 < lc->fields.size()) {
        w.system->focus_control(lc->dialog, lc->fields[column + 1]);
        return;
    }
    matrix_take_selection(item, *lc);
    matrix_after(item, *lc, lc->matrix->apply_last(column_texts(*lc)));
    // The focus goes back to the first column even when the insertion answered a warning.
    w.system->focus_control(lc->dialog, lc->fields.front());
}

void matrix_double_click(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr || !lc->matrix) return;
    matrix_take_selection(item, *lc);
    if (lc->matrix->selected().empty()) return;
    // With several rows selected, the first one fills the fields. The loop stops at the shorter of
    // the fields and the row's values.
    const auto& values = lc->matrix->values(lc->matrix->selected().front());
    for (std::size_t c = 0; c < lc->fields.size() && c < values.size(); ++c)
        item_windows().system->set_text(lc->dialog, lc->fields[c], values[c]);
}

// One entry of the button table below. The kind decides what a click does and is also the button's
// index in lc.buttons.
struct ButtonPlace {
    const char* label;
    const char* tip;
    MatrixButton kind;
};

void create_matrix_parts(MatrixItem& m, ListControls& lc, const std::array<float, 2>& at, bool labelled) {
    m.set_up();
    // The row store is made with at least one column, and it has to exist before create_list fills
    // the box, since rows_of takes a matrix's rows from it.
    lc.matrix.emplace(std::max(m.columns, 1), kColumnSeparator);
    const double line_factor = item_windows().units.line_factor;
    m.place_column_fields(static_cast<float>(line_factor));
    // The first button row goes below the label, the box and one line per column field. With a
    // line factor of 1, a label at y 2, height 5 and 2 columns it lies at 2 + 5 + 2 + 0.5 + 1 =
    // 10.5.
    const double first_y = at[1] + m.content.height * line_factor + m.columns + 0.5 + (labelled ? line_factor : 0);
    const std::int32_t hpb_index = definition::variable_find("hpb");
    // The distance to the second row is the variable hpb if it is defined, and 1.1 otherwise; 10.5
    // is then followed by 11.6.
    const double second_y = first_y + (hpb_index >= 0 ? definition::variable_get(hpb_index) : 1.1);
    static constexpr ButtonPlace kRows[2][3] = {
        {{"Include", "Include new data", kMatrixInclude},
         {"Exclude", "Remove selected data", kMatrixExclude},
         {"Overwrite", "Overwrite selected data with new input", kMatrixOverwrite}},
        {{"Insert before", "Insert new input before selected data", kMatrixInsertBefore},
         {"Clear", "Remove all data", kMatrixClear},
         {"Help", "Provide a help message", kMatrixHelp}},
    };
    // All six places are made at once, because the addresses of the elements serve as binding keys
    // below. Growing the vector later could move them.
    lc.buttons.assign(6, 0);
    for (std::size_t r = 0; r < 2; ++r) {
        double x = at[0];
        for (const ButtonPlace& b : kRows[r]) {
            const std::int32_t id = make_button(m, b.label, x, r == 0 ? first_y : second_y);
            lc.buttons[static_cast<std::size_t>(b.kind)] = id;
            // The next button follows by label length: after "Include" (7 characters) at x 1 comes
            // "Exclude" at 1 + 7 + 2.5 = 10.5. The step is taken before the test for failure, so a
            // button that was not made leaves a gap and the others keep their places.
            x += std::string_view(b.label).size() + 2.5;
            if (id == 0) continue;
            item_windows().system->set_tooltip(lc.dialog, id, b.tip);
            const MatrixButton kind = b.kind;
            Item* item = &m;
            bind(m, &lc.buttons[static_cast<std::size_t>(b.kind)], id, ControlRole::PushButton, EventKind::Click,
                 [item, kind](EventRecord&) { matrix_button(*item, kind); });
        }
    }
    for (std::size_t c = 0; c < m.column_fields.size(); ++c) {
        InputFieldItem* f = m.column_fields[c];
        Item* item = &m;
        // The handler captures the column number by value and uses it to find both the field item
        // and its control.
        const std::int32_t id = make_list_field(*f, [item, c]() { matrix_field_return(*item, c); });
        // The identifier is stored even when it is 0, so that index c in lc.fields remains column
        // c, as matrix_field_return expects.
        lc.fields.push_back(id);
        lc.field_labels.push_back(control_window(*f).label);
    }
    // Labels are not looked up by column, so their missing entries can be dropped.
    std::erase(lc.field_labels, 0);
    // Values that the matrix already has are loaded now, and the fill_box at the end of
    // create_list shows them.
    if (m.rows > 0) {
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(m.rows));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const auto& column : m.column_values) rows[r].push_back(r < column.size() ? column[r] : std::string());
        lc.matrix->assign(rows);
    }
}

// ---- The list box, its label and filter field ---------------------------------------------------

std::int32_t create_list(Item& item) {
    auto& w = item_windows();
    ListContent* content = content_of(item);
    // A control that already exists makes this a no-op with answer 0, so a repeated call does not
    // create a second set. Answer 1 further down means that the dialog or the box is missing.
    if (w.system == nullptr || content == nullptr || item.control != 0) return 0;
    ListControls& lc = controls_of(item);
    lc.dialog = dialog_window_of(item);
    if (lc.dialog == 0) return 1;
    const auto at = position_of(item);
    const bool labelled = !content->no_label && !item.label.empty() && !UxStrBlank(item.label.front());
    if (labelled) lc.label = create_label_control(item, {at[0], at[1]});
    // The box goes to its own place if it has one, else to the label's place, 0.85 lower when
    // there is a label.
    std::array<float, 2> list_at = content->pos_inp.value_or(std::array<float, 2>{at[0], at[1] + (labelled ? 0.85f : 0.0f)});
    if (InputFieldItem* filter = content->filter_field) {
        // A filter without an identifier takes one from the list, for example "PartsFilter" for
        // "Parts".
        if (filter->ident.empty() && !item.ident.empty()) filter->ident = {item.ident.front() + "Filter"};
        filter->app_def = item.app_def;
        filter->pos_lab = std::array<float, 2>{at[0], at[1] + 0.92f};
        filter->pos_inp = std::array<float, 2>{at[0] + 6.5f, at[1] + 0.92f};
        Item* at_item = &item;
        lc.filter = make_list_field(*filter, [at_item]() { filter_return(*at_item); });
        lc.filter_label = control_window(*filter).label;
        // The box moves down by 1 to make room for the filter field, also when it has a place of
        // its own. A labelled list at y 1 without such a place has its filter at 1.92 and its box
        // at 1 + 0.85 + 1 = 2.85.
        list_at[1] += 1.0f;
    }
    const bool extended = item.type == kMListBox || item.type == kMatrix;
    // A list width of 20 with characters 8 pixels wide gives 16 + 160 + 2 = 178 pixels plus the
    // padding on both sides. Without a width the box starts at 0 and gets its width from its rows
    // in fill_box.
    const std::int32_t width =
        content->width >= 1 ? kScrollBarWidth + content->width * w.units.char_width + 2 * kControlPadding + 2 : 0;
    lc.rect = rect_at(list_at[0], list_at[1], width, list_height(content->height, w.units));
    const std::int32_t box = make_list_control(item, extended ? ControlKind::ExtendedList : ControlKind::List, lc.rect,
                                               labelled ? item.label.front() : std::string());
    if (box == 0) return 1;
    // Set before the bindings and the filling, because from here on the slots and fill_box treat
    // the item as having its control.
    item.control = box;
    Item* at_item = &item;
    switch (item.type) {
    case kListBox:
        bind(item, &item, box, ControlRole::List, EventKind::Selection, [at_item](EventRecord&) { list_box_selected(*at_item); });
        bind(item, &item, box, ControlRole::List, EventKind::DoubleClick, [at_item](EventRecord&) {
            auto* b = dynamic_cast<ListBoxItem*>(at_item);
            const ListControls* l = list_controls(*at_item);
            // An empty list ignores the double click. With `init` set, the default button is
            // pressed only if `ret` is set too; a multiple list with `init` does not press it at
            // all.
            if (b != nullptr && l != nullptr && !l->shown_rows.empty() && (!at_item->init || b->ret))
                press_default_button(*at_item);
        });
        break;
    case kMListBox:
        bind(item, &item, box, ControlRole::List, EventKind::Selection, [at_item](EventRecord&) { mlist_selected(*at_item); });
        bind(item, &item, box, ControlRole::List, EventKind::DoubleClick, [at_item](EventRecord&) {
            const ListControls* l = list_controls(*at_item);
            if (l != nullptr && !l->shown_rows.empty() && !at_item->init) press_default_button(*at_item);
        });
        // The default values become the selection unless app_def is set, and this comes before the
        // later show that selects their rows.
        if (!item.default_values.empty() && !item.app_def)
            if (auto* b = dynamic_cast<MListBoxItem*>(&item)) b->selection = item.default_values;
        break;
    case kMatrix:
        bind(item, &item, box, ControlRole::List, EventKind::Selection, [at_item](EventRecord&) { radio_follow(*at_item); });
        bind(item, &item, box, ControlRole::List, EventKind::DoubleClick,
             [at_item](EventRecord&) { matrix_double_click(*at_item); });
        create_matrix_parts(*dynamic_cast<MatrixItem*>(&item), lc, at, labelled);
        break;
    case kPFListBox: {
        auto* p = dynamic_cast<PFListBoxItem*>(&item);
        bind(item, &item, box, ControlRole::List, EventKind::Selection, [at_item](EventRecord&) { radio_follow(*at_item); });
        bind(item, &item, box, ControlRole::List, EventKind::DoubleClick,
             [at_item](EventRecord&) { prompt_list_double_click(*at_item); });
        // Must come first, as the line below uses edit_field without a test.
        p->make_edit_field();
        const std::int32_t id = make_list_field(*p->edit_field, [at_item]() { prompt_list_return(*at_item); });
        if (id != 0) lc.fields.push_back(id);
        if (const std::int32_t label = control_window(*p->edit_field).label; label != 0) lc.field_labels.push_back(label);
        break;
    }
    default:
        break;
    }
    bind_item_event(item, box, ControlRole::List, EventKind::FocusGained, [](Item& i, EventRecord&) { radio_follow(i); });
    bind_help_key(item, box, ControlRole::List);
    // Filling comes last: the matrix has its row store by now, and fill_box can show the values
    // that this call loads.
    fill_content_lists(item, *content);
    fill_box(item, lc);
    return 0;
}

// ---- Selection ----------------------------------------------------------------------------------------

// An action button: its action recorded for the journal, its routine fired; the List
// action shows the values its routine asked to show.
void selection_action(Item& button) {
    selection_button_pressed(button);
    // A nonzero answer or a refused firing ends the action here. The values to show are looked at
    // only afterwards, because the routine that was just fired is what asks for them.
    if (UxItemActivate(0, &button) != 0 || firing_state().refused) return;
    if (selection_action_lists(button) && !firing_state().show_these.empty()) issue_available_values();
}

std::int32_t create_selection(Item& item) {
    auto& w = item_windows();
    auto* s = dynamic_cast<SelectionItem*>(&item);
    if (w.system == nullptr || s == nullptr || item.control != 0) return 0;
    ListControls& lc = controls_of(item);
    lc.dialog = dialog_window_of(item);
    if (lc.dialog == 0) return 1;
    const auto at = position_of(item);
    const std::int32_t id = create_label_control(item, {at[0], at[1]});
    if (id == 0) return 1;
    // The label stands in as the item's own control, so a second call sees that the selection has
    // been made.
    item.control = id;
    const auto row = s->pos_inp.value_or(std::array<float, 2>{at[0], at[1] + 1});
    double x = row[0];
    for (Item* c = item.first_child; c != nullptr; c = c->next) {
        if (c->type != kPushButton) continue;
        // A button without a place of its own goes after the one before it. With "Include" at x 1
        // the next starts at 1 + 7 + 3 = 11; a button that has its own place also shifts those
        // that follow it.
        if (!c->pos_lab) c->pos_lab = std::array<float, 2>{static_cast<float>(x), row[1]};
        // The button makes itself through its own slot, so the slots of the children have to be
        // filled before this runs. If no control results, the button is left out of both lists
        // below.
        if (ItemSlot create = c->slots[kSlotCreateControl]) (void)create(*c);
        x = (*c->pos_lab)[0] + first_or_empty(c->label).size() + 3;
        if (c->control == 0) continue;
        const auto button = static_cast<std::int32_t>(c->control);
        // The two lists grow together, which gives an action button the same index in both.
        lc.buttons.push_back(button);
        lc.button_items.push_back(c);
        bind(item, c, button, ControlRole::PushButton, EventKind::Click, [c](EventRecord&) { selection_action(*c); });
        if (equal_no_case(first_or_empty(c->label), "Include")) make_default_button(*c);
    }
    const std::int32_t help = make_button(item, "Help", x, row[1]);
    if (help != 0) {
        // Help goes in after the action buttons and gets no entry in button_items.
        // selection_sensitivity relies on this: a longer button list means that its last entry is
        // Help.
        lc.buttons.push_back(help);
        Item* at_item = &item;
        // The record's address is the key here, since the action buttons use their own items as
        // keys.
        bind(item, &lc, help, ControlRole::PushButton, EventKind::Click, [at_item](EventRecord&) { help_for_item(*at_item); });
    }
    return 0;
}

std::int32_t selection_hide(Item& item);

// The label and Help by the common rule; the action buttons by their own.
std::int32_t selection_sensitivity(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr) return 0;
    std::vector<std::int32_t> own{static_cast<std::int32_t>(item.control)};
    // With four action buttons there are five entries in `buttons` when Help was made, and the
    // last is taken as Help. With equal counts there is no Help to add.
    if (lc->buttons.size() > lc->button_items.size()) own.push_back(lc->buttons.back());
    // When the selection is not available, the action buttons are hidden along with it instead of
    // being refreshed one by one.
    if (!refresh_controls(item, own)) return selection_hide(item);
    for (Item* button : lc->button_items) refresh_item(*button);
    lc->shown = true;
    return 0;
}

std::int32_t selection_hide(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc == nullptr) return 0;
    hide_controls(item, lc->buttons);
    hide_controls(item, {static_cast<std::int32_t>(item.control)});
    for (Item* button : lc->button_items) hide_item(*button);
    lc->shown = false;
    return 0;
}

// ---- TextEdit ---------------------------------------------------------------------------------------

void text_edit_focus(Item& item, EventRecord&) {
    radio_follow(item);
    set_clipboard_target(item);
}

std::int32_t create_text_edit(Item& item) {
    auto& w = item_windows();
    auto* t = dynamic_cast<TextEditItem*>(&item);
    if (w.system == nullptr || t == nullptr || item.control != 0) return 0;
    ListControls& lc = controls_of(item);
    lc.dialog = dialog_window_of(item);
    if (lc.dialog == 0) return 1;
    const auto at = position_of(item);
    if (!item.label.empty()) lc.label = create_label_control(item, {at[0], at[1]});
    const auto inp = t->pos_inp.value_or(std::array<float, 2>{at[0], at[1] + 0.85f});
    const std::int32_t width = kScrollBarWidth + t->width * w.units.char_width + 2 * kControlPadding;
    // The product is cut down to whole pixels before the padding is added: 5 lines of 20 pixels
    // with a line factor of 1.25 give 125.
    const std::int32_t height =
        static_cast<std::int32_t>(t->height * w.units.row_height * w.units.line_factor) + 2 * kControlPadding;
    lc.rect = rect_at(inp[0], inp[1], width, height);
    const std::int32_t id = make_list_control(item, ControlKind::MultiLineEdit, lc.rect, "", t->upper_case);
    if (id == 0) return 1;
    item.control = id;
    // The defaults apply only when the item has no lines yet. The control is made empty, and the
    // lines reach it through text_edit_show.
    if (t->lines.empty()) t->lines = item.default_values;
    bind_item_event(item, id, ControlRole::TextEdit, EventKind::FocusGained, text_edit_focus);
    bind_help_key(item, id, ControlRole::TextEdit);
    return 0;
}

std::int32_t text_edit_show(Item& item) {
    return with_list_controls<TextEditItem>(item, [&](auto* t, ListControls* lc) {
        std::string text;
        // The last line gets a line end as well, so a and b are written as "a\r\nb\r\n".
        // text_edit_read counts on this when it takes the text apart again.
        for (const std::string& line : t->lines) text += line + "\r\n";
        item_windows().system->set_text(lc->dialog, static_cast<std::int32_t>(item.control), text);
    });
}

std::int32_t text_edit_read(Item& item) {
    return with_list_controls<TextEditItem>(item, [&](auto* t, ListControls* lc) {
        const std::string text = item_windows().system->text(lc->dialog, static_cast<std::int32_t>(item.control));
        t->lines = text_edit_lines(text);
        // The line end after the last line starts no line of its own: each line shown ends
        // with one, and reading it back must not add an empty line at every show.
        if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) t->lines.pop_back();
        if (t->upper_case)
            for (std::string& line : t->lines) UxStrCase(line, 'U');
    });
}

// Fills the slots for which a type has no work. A prompt list needs no read, for instance, because
// prompt_list_return stores each value as it is entered.
std::int32_t no_slot(Item&) { return 0; }

// A list's sensitivity: a multiple list reselects first; the filter field shows the mask.
std::int32_t list_sensitivity(Item& item) {
    ListControls* lc = list_controls(item);
    if (lc != nullptr && item.control != 0 && UxItemAvailable(item) != 0) {
        // The rows are selected again from the stored value before the controls are shown, so the
        // box agrees with a value that was set in the meantime. An unavailable item skips this and
        // goes straight to the common rule, which hides it.
        if (auto* b = dynamic_cast<MListBoxItem*>(&item)) reselect(*b, *lc);
        refresh_filter(item, *lc);
    }
    return update_sensitivity(item);
}

}  // namespace

// Looks the record up without making one. Null therefore means that control creation has not begun
// for the item, and the callers test for it. The pointer is borrowed from the shared state and is
// no longer valid once that state is reset.
ListControls* list_controls(const Item& item) {
    auto& map = item_windows().list_controls;
    auto it = map.find(&item);
    return it == map.end() ? nullptr : it->second.get();
}

std::string prompt_list_row(std::string_view prompt, std::string_view value, std::size_t prompt_width,
                            std::size_t value_width) {
    std::string row(prompt);
    // Padding only lengthens, so a prompt or value wider than its column is kept whole and pushes
    // the rest to the right. "Name" and "x" with widths 7 and 6 give "Name", 3 blanks, the 2
    // separating blanks, "x" and 5 more blanks, 15 characters in all.
    row.resize(std::max(row.size(), prompt_width), ' ');
    row.append(kPromptSeparator, ' ');
    row += value;
    row.resize(std::max(row.size(), prompt_width + kPromptSeparator + value_width), ' ');
    return row;
}

bool install_list_window_slots(Item& item) {
    // Sets all six slots at once, with the common sensitivity and hiding. A type that needs its
    // own version of those must assign it after this call, or it would be overwritten.
    auto set = [&item](ItemSlot create, ItemSlot read, ItemSlot show, ItemSlot changed) {
        item.slots[kSlotCreateControl] = create;
        item.slots[kSlotReadControl] = read;
        item.slots[kSlotShowValue] = show;
        item.slots[kSlotListChanged] = changed;
        item.slots[kSlotSensitivity] = update_sensitivity;
        item.slots[kSlotShowHide] = show_hide;
    };
    const auto list = [&item, &set](ItemSlot read, ItemSlot show, ItemSlot changed) {
        set(create_list, read, show, changed);
        item.slots[kSlotSensitivity] = list_sensitivity;
    };
    switch (item.type) {
    // A single list has separate functions for showing and for a changed list, because a change
    // may drop or replace its value. The multiple list, the matrix and the prompt list use one
    // function for both.
    case kListBox: list(list_box_read, list_box_show, list_box_changed); return true;
    case kMListBox: list(mlist_read, mlist_show, mlist_show); return true;
    case kMatrix: set(create_list, matrix_read, matrix_show, matrix_show); return true;
    case kPFListBox: set(create_list, no_slot, prompt_list_show, prompt_list_show); return true;
    case kSelection:
        set(create_selection, no_slot, no_slot, no_slot);
        // A selection's buttons are items with slots of their own, so it replaces the common
        // sensitivity and hiding by versions that pass the call on to them.
        item.slots[kSlotSensitivity] = selection_sensitivity;
        item.slots[kSlotShowHide] = selection_hide;
        return true;
    case kTextEdit: set(create_text_edit, text_edit_read, text_edit_show, no_slot); return true;
    // Answering false leaves the item's slots untouched and lets install_window_slots go on to the
    // menu family.
    default: return false;
    }
}

}  // namespace toolkit
