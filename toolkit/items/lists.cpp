// toolkit/items/lists.cpp
//
// DefineList, ListBox and PFListBox: the named lists filled by the application, the
// list content that list boxes share, filling on demand, refilling after an accept,
// dependants, the flags that follow the lists, and the line-mode input of single
// choice and prompted lists.
#include "toolkit/items/lists.hpp"

#include <algorithm>
#include <cctype>
#include <list>
#include <optional>
#include <string>

#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"

using namespace toolkit::items;

namespace toolkit::items {
namespace {

DefineListItem* as_list(Item* item) { return dynamic_cast<DefineListItem*>(item); }
const DefineListItem* as_list(const Item* item) { return dynamic_cast<const DefineListItem*>(item); }

// The texts that a pattern selects: by wildcards when it holds "*" or "&", else by
// abbreviation; all of them without a pattern.
TextList matching(std::optional<std::string_view> pattern, const TextList& texts) {
    // An empty pattern counts as no pattern, so a caller need not tell the two apart. The copy
    // keeps the order of the entries.
    if (!pattern || pattern->empty()) return texts;
    TextList out;
    // The kind of match is settled once from the pattern, so one call never mixes wildcard and
    // abbreviation matching.
    const bool wild = UxStrHasWildcard(*pattern);
    for (const auto& t : texts)
        if (wild ? UxStrMatch(*pattern, t, 0) == 1 : UxAbbrevMatch(t, *pattern) != 0) out.push_back(t);
    return out;
}

// ListVecAiToItem records the Ident of each list it loads as empty or non-empty. The flags are
// changed here, after a whole batch of fills, and the two records are then emptied so that the
// next batch starts afresh.
void apply_flag_changes() {
    auto& s = state();
    if (!s.non_empty_lists.empty()) UxAppFlagSet(s.non_empty_lists, 1);
    if (!s.empty_lists.empty()) UxAppFlagClear(s.empty_lists, 1);
    s.non_empty_lists.clear();
    s.empty_lists.clear();
}

// The values and requests of a firing under way, put back after a fill that a
// reader asked for in its midst: a stale list is filled by its next reader, which
// may be a box storing its value before the routine (the values stored before it
// stay in the dialog buffer) or a box shown after the routine (the dialogs it asked
// to open or update stay asked for).
class FiringKept {
public:
    // The name of the current buffer has to be taken in the initialisers, before select_wenlox
    // changes which buffer current_buffer returns. The entries are a copy, so the fill may change
    // the buffer freely.
    FiringKept() : firing_(firing_state()), current_(toolkit::current_buffer().name) {
        toolkit::select_wenlox();
        entries_ = toolkit::current_buffer().entries;
    }
    // Each object puts the kept state back once, when it is destroyed. A copy would put it back a
    // second time, over whatever had happened in between.
    FiringKept(const FiringKept&) = delete;
    FiringKept& operator=(const FiringKept&) = delete;
    ~FiringKept() {
        toolkit::select_wenlox();
        DataBuffer& b = toolkit::current_buffer();
        // The kept entries replace those the fill left behind. This has to happen while the buffer
        // they came from is selected.
        b.entries = std::move(entries_);
        // The old cursor pointed into the list just replaced, so it is set to the end of the new
        // one.
        b.cursor = b.entries.end();
        // Returns to the buffer that was current when the object was made, which need not be the
        // one whose entries were put back.
        BfBufSelect(current_);
        firing_state() = std::move(firing_);
    }

private:
    FiringState firing_;
    std::string current_;
    std::list<DataEntry> entries_;
};

// Fires a list's fill routine (values and requests exchanged around the call). The
// list counts as filled from the call on, so that a box the fill refreshes, which
// asks for its lists to be current, does not fill it again. A stale list's fill
// keeps the firing it comes in.
void fire_fill(DefineListItem& list) {
    // The object lives until the function returns, so the old buffer and requests come back after
    // UxValuesTake has read what the routine stored for the list. It has to be made before stale
    // is reset below, as that flag decides whether it is needed.
    std::optional<FiringKept> kept;
    if (list.stale) kept.emplace();
    list.filled = true;
    list.stale = false;
    UxValuesPut(&list);
    (void)UxCbkFill(1, &list);
    UxValuesTake(&list);
}

// Whether a list that an accept changed may wait for its next reader: the application
// fills it when read, no flag follows it, and no box shows it in an open dialog (a
// box whose control exists counts as shown when the window layer cannot tell).
bool may_wait(const DefineListItem& list) {
    // The checks below go by name, so a list without an Ident cannot be shown to be one that may
    // wait and is filled at once.
    if (list.ident.empty()) return false;
    const auto& s = state();
    const std::string& ident = list.ident.front();
    // UxListFind gives a negative result for a name that is absent. A list with a flag cannot
    // wait, because the flag is set or cleared from the entries that a fill brings.
    if (UxListFind(s.filled_when_read, ident, 1) < 0 || UxListFind(s.flag_names, ident, 1) >= 0) return false;
    const auto& shown = toolkit::hooks().item_shown;
    for (const Item* d : list.dependants)
        if (d->control != 0 && (!shown || shown(*d))) return false;
    return true;
}

// Names without a defined list are passed over: the failed lookup gives a null pointer, which
// as_list hands on as null.
bool any_stale(const TextList& names) {
    for (const auto& name : names)
        if (const auto* list = as_list(UxDefListFind(name)); list && list->stale) return true;
    return false;
}

// Passes the notice on to the dependants that have a control and a slot for it; for the others
// there is no display to bring up to date. ListNew puts this function in the slot of each list it
// makes.
std::int32_t list_changed(Item& item) {
    auto* list = as_list(&item);
    if (!list) return 0;
    for (Item* d : list->dependants)
        if (d->control)
            if (ItemSlot s = d->slots[kSlotListChanged]) (void)s(*d);
    return 0;
}

}  // namespace

// Makes the file's own matching rule callable from elsewhere, so that patterns select the same
// entries there as in the help of the boxes here.
TextList matching_values(std::optional<std::string_view> pattern, const TextList& texts) {
    return matching(pattern, texts);
}

std::string entries_text(const TextList& values) {
    // A short list is shown whole; of a longer one (the directions of a 30-degree
    // grid) the first three and the last, with the count, so that it stays one line.
    constexpr std::size_t kWhole = 8, kHead = 3, kTail = 1;
    // The twelve directions "0", "30" up to "330" become "0, 30, 60, ..., 330 (12 entries)". Eight
    // entries are still written out in full; nine are shortened.
    std::string text;
    auto add = [&text](const std::string& v) { text += (text.empty() ? "" : ", ") + v; };
    if (values.size() <= kWhole) {
        for (const auto& v : values) add(v);
        return text;
    }
    for (std::size_t k = 0; k < kHead; ++k) add(values[k]);
    add("...");
    // The subtraction cannot wrap round below zero, since this point is reached with more than
    // eight values.
    for (std::size_t k = values.size() - kTail; k < values.size(); ++k) add(values[k]);
    return text + toolkit::format_text(" (%d entries)", static_cast<int>(values.size()));
}

// The result tells the caller whether a message was queued. On true there is nothing left to list;
// on false at least one entry matches the pattern.
bool queue_if_empty(const Item& box, const TextList& values, std::optional<std::string_view> pattern) {
    const std::string label = label_of(box);
    if (values.empty()) {
        toolkit::item_indented((label.empty() ? std::string("The list") : label + ": the list") +
                               " is empty, there is nothing to choose.");
        return true;
    }
    // Without a pattern, matching returns the whole list, which is not empty here. The message
    // below is therefore reached with a real pattern, and reading it through the pointer is valid.
    if (!matching(pattern, values).empty()) return false;
    toolkit::item_indented("There is no item matching or starting with: " + std::string(*pattern));
    return true;
}

std::string no_such_entry(const Item& box, const ListContent& content, std::string_view typed) {
    // The noun of the list is the label of the named list it shows, where that label is
    // a name for people (it differs from the list's Ident); else the box's label.
    std::string noun;
    // The first list with a usable label gives the noun, even when the box joins several lists.
    for (const auto& name : content.list_names) {
        const Item* list = UxDefListFind(name);
        if (!list || list->label.empty() || list->label.front().empty()) continue;
        // A label equal to the Ident is a name for the program, not a word for the message, so the
        // search goes on to the next list.
        if (!list->ident.empty() && list->ident.front() == list->label.front()) continue;
        noun = list->label.front();
        break;
    }
    const std::string entries = entries_text(content.values);
    if (noun.empty())
        return toolkit::format_text("%s is not one of the entries of %s: %s\n", std::string(typed).c_str(),
                                    label_of(box).c_str(), entries.c_str());
    // The noun stands in mid-sentence, so "Directions" gives "15 is not one of the directions:
    // ...". The cast to unsigned char is needed because tolower is undefined for negative values
    // other than EOF.
    for (char& c : noun) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return toolkit::format_text("%s is not one of the %s: %s\n", std::string(typed).c_str(), noun.c_str(),
                                entries.c_str());
}

// ---- List content -------------------------------------------------------------------------

std::int32_t set_content(Item& owner, ListContent& c, std::int32_t code, const UxAttrValue& v) {
    // The result is 1 when the attribute was taken and 0 when the value has the wrong kind or the
    // code does not belong to the list content.
    switch (code) {
        case kAttrFilter: {
            if (v.kind != UxAttrValue::kSwitch) return 0;
            // The field is made once; setting Filter again keeps the existing one together with
            // any text in it.
            if (!c.filter_field) {
                InputFieldItem* f = new_input_field(nullptr, kValueText);
                f->parent = &owner;  // a hidden field: not among the owner's children
                // The conditions are copied as they stand at this moment, so the owner's
                // conditions have to be set before Filter for the hidden field to share them.
                f->if_flag = owner.if_flag;
                f->if_state = owner.if_state;
                f->if_app_state = owner.if_app_state;
                f->label = {"Mask:"};
                f->width = 8;
                c.filter_field = f;
            }
            return 1;
        }
        case kAttrHeight:
            return take_integer(v, c.height);
        case kAttrWidth:
            return take_integer(v, c.width);
        case kAttrNoLabel:
            return take_switch(v, c.no_label);
        case kAttrPosInp:
            return take_position(v, c.pos_inp);
        case kAttrType:
            if (v.kind != UxAttrValue::kTypes) return 0;
            c.value_type = v.types[0];
            return 1;
        case kAttrList: {
            if (v.kind != UxAttrValue::kList) return 0;
            // Here -1 means that no list has been looked at yet. Two integer lists give the
            // integer type, while an integer and a real list give text, the type that can hold
            // both. No lists at all, or a first name that is unknown (type 0) with nothing after
            // it, also ends as text.
            std::int32_t common = -1;
            for (const auto& name : v.list) {
                const std::int32_t t = UxDefListValueType(UxDefListFind(name));
                if (common == -1) common = t;
                else if (common != t) common = kValueText;
            }
            c.value_type = common <= 0 ? kValueText : common;
            c.list_names = v.list;
            // Registration makes a fill of these lists refresh the owner. The lists have to be
            // defined before this point, since unknown names are skipped and not tried again here.
            UxListRegisterDependant(&owner, v.list);
            owner.list_reference = true;
            return 1;
        }
        default:
            return 0;
    }
}

// A false result means that the code is not one of the content's, and the caller then asks the
// common attributes. An attribute that is merely unset still gives true.
bool get_content(const ListContent& c, std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrFilter: r = UxAttrValue::Switch(c.filter_field != nullptr); return true;
        case kAttrHeight: r = UxAttrValue::Integer(c.height); return true;
        case kAttrWidth: r = UxAttrValue::Integer(c.width); return true;
        case kAttrNoLabel: r = UxAttrValue::Switch(c.no_label); return true;
        case kAttrPosInp:
            // A position that was never set is answered with an empty value, so the reader can
            // tell it from a real position.
            r = c.pos_inp ? UxAttrValue::Position((*c.pos_inp)[0], (*c.pos_inp)[1]) : UxAttrValue{};
            return true;
        case kAttrType: r = UxAttrValue::Types({c.value_type}); return true;
        case kAttrList: r = UxAttrValue::List(c.list_names); return true;
        default: return false;
    }
}

// These codes have to agree with the cases of set_content and get_content. ListBoxItem::set_own
// asks here first, so a code handled there but missing here would go to set_common instead.
bool is_content_code(std::int32_t code) {
    return code == kAttrFilter || code == kAttrHeight || code == kAttrWidth || code == kAttrNoLabel ||
           code == kAttrPosInp || code == kAttrType || code == kAttrList;
}

void fill_content_lists(Item& owner, ListContent& c) {
    // Once filled, the content needs work again only when one of its lists has gone stale.
    if (c.filled) {
        refill_stale_content_lists(owner, c);
        return;
    }
    // Set before the fill, so that a call coming back here from within a fill routine does not
    // start the first fill again.
    c.filled = true;
    // Without named lists the entries come from the box's own Ident, which refresh_content reads,
    // so there is no routine to run.
    if (c.list_names.empty()) return;
    UxListsFill(1, &owner, c.list_names);
    // UxListsFill passes over a list that is already filled, and then no dependant is refreshed.
    // The owner's slot is therefore run here to collect the entries in either case.
    if (ItemSlot s = owner.slots[kSlotVecAiToItem]) (void)s(owner);
}

// A box that has not been filled yet is left alone, as its first fill belongs to
// fill_content_lists. ListBoxItemToAi comes here directly before it stores a value.
void refill_stale_content_lists(Item& owner, ListContent& c) {
    // The fill refreshes the box, a dependant of each of its lists.
    if (c.filled && any_stale(c.list_names)) UxListsFill(1, &owner, c.list_names);
}

void fill_not_from_lists(InputFieldItem& field) {
    // The first call goes on to fill the lists; later calls do so only after a list has gone
    // stale. UxListsFill then fires just those of the names that are not filled.
    if (field.lists_filled && !any_stale(field.not_from_list)) return;
    field.lists_filled = true;
    if (!field.not_from_list.empty()) UxListsFill(1, &field, field.not_from_list);
}

// Named lists take precedence over the owner's Ident. With neither, the entries become empty, so
// that no earlier ones remain on offer.
std::int32_t refresh_content(Item& owner, ListContent& c) {
    if (!c.list_names.empty()) {
        c.values = UxListsJoined(c.list_names);
        return 0;
    }
    if (owner.ident.empty()) {
        c.values.clear();
        return 0;
    }
    std::int32_t count = 0, status = 0;
    auto values = UxAiGetVecAsText(owner.ident.front(), c.value_type, count, status);
    // Status 1 counts as having no entries and is reported as success. On any other failure the
    // old entries stay and the status goes back to the caller.
    if (status == 0 && values) c.values = *values;
    else if (status == 1) c.values.clear();
    return status == 1 ? 0 : status;
}

// Follows the same rule as matching: no text lets each value through, wildcards have to match the
// value, and other text is taken as its abbreviation.
bool passes_filter(const ListContent& c, std::string_view value) {
    if (!c.filter_text || c.filter_text->empty()) return true;
    if (UxStrHasWildcard(*c.filter_text)) return UxStrMatch(*c.filter_text, value, 0) == 1;
    return UxAbbrevMatch(value, *c.filter_text) != 0;
}

// ---- DefineList ------------------------------------------------------------------------------

bool DefineListItem::accepts(std::int32_t code) const {
    return (mask(kAttrActTxt, kAttrCbkFil, kAttrIdent, kAttrIfFlag, kAttrType) & bit(code)) != 0;
}

std::int32_t DefineListItem::set_own(std::int32_t code, const UxAttrValue& v) {
    // The type is the list's own attribute; it decides how ListVecAiToItem reads the entries and
    // whether it sorts them. The other codes go to set_common.
    if (code == kAttrType) {
        if (v.kind != UxAttrValue::kTypes) return 0;
        value_type = v.types[0];
        return 1;
    }
    return set_common(*this, code, v);
}

bool DefineListItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (code == kAttrType) {
        r = UxAttrValue::Types({value_type});
        return true;
    }
    return get_common(*this, code, r);
}

// A named list is shared and not copied. A copied box is registered with the same list instead, as
// ListBoxItem::clone does.
TypedItem* DefineListItem::clone(Item*) const { return nullptr; }

// ---- ListBox -----------------------------------------------------------------------------------

namespace {
constexpr Mask kListBoxMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkAcc, kAttrCbkEch, kAttrCbkFil, kAttrCbkHlp, kAttrCbkPck,
         kAttrCbkUpd, kAttrHelpKey, kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrInit,
         kAttrJnlNewline, kAttrLastAsDef, kAttrPosLab, kAttrPrompt, kAttrUpdateList, kAttrValidate,
         kAttrValidateState, kAttrDefault, kAttrFilter, kAttrHeight, kAttrList, kAttrNoLabel,
         kAttrPosInp, kAttrType, kAttrWidth, kAttrReturn, kAttrValueText);
}  // namespace

bool ListBoxItem::accepts(std::int32_t code) const { return (kListBoxMask & bit(code)) != 0; }

std::int32_t ListBoxItem::set_own(std::int32_t code, const UxAttrValue& v) {
    // The content codes go first; height, width and type of a list box therefore live in its
    // content and never reach the switch below.
    if (is_content_code(code)) return set_content(*this, content, code, v);
    switch (code) {
        case kAttrDefault:
            if (!set_common(*this, code, v)) return 0;
            // The Default also becomes the current value, once set_common has accepted it. Of
            // several defaults the first is taken, and an empty list leaves the value as it was.
            if (!v.list.empty()) value = v.list.front();
            return 1;
        case kAttrReturn:
            return take_switch(v, ret);
        case kAttrValueText:
            return take_text(v, value);
        default:
            return set_common(*this, code, v);
    }
}

bool ListBoxItem::get_own(std::int32_t code, UxAttrValue& r) {
    if (get_content(content, code, r)) return true;
    switch (code) {
        case kAttrReturn: r = UxAttrValue::Switch(ret); return true;
        case kAttrValueText: {
            r = UxAttrValue{};
            r.kind = UxAttrValue::kText;
            // The value is answered only while it picks out one current entry. If it matches none,
            // or several, the text stays unset, though the attribute still counts as answered.
            if (value && UxListAbbrevChoose(content.values, *value) >= 0) r.text = value;
            return true;
        }
        default: return get_common(*this, code, r);
    }
}

TypedItem* ListBoxItem::clone(Item* new_parent) const {
    ListBoxItem* c = clone_as(*this, new_parent);
    if (content.filter_field) {
        // The copy needs a hidden field of its own. With the pointer shared, text typed into the
        // mask of one box would appear in the other.
        c->content.filter_field = static_cast<InputFieldItem*>(UxMenuItemCopy(content.filter_field, nullptr));
        c->content.filter_field->parent = c;
    }
    // The lists know their dependants by pointer, so the original's registration does not cover
    // the copy.
    if (!content.list_names.empty()) UxListRegisterDependant(c, content.list_names);
    return c;
}

std::int32_t ListBoxItem::tty_input(UxTtyToken& token) {
    // The entries have to be current before the input is compared with them; they may never have
    // been filled, or have gone stale after an accept.
    fill_content_lists(*this, content);
    std::string choice;
    const bool is_default = UxTokenIsDefault(token);
    switch (token.kind) {
        case kTokInteger: case kTokReal: choice = token.typed; break;
        case kTokQuoted: case kTokName: case kTokWord: choice = token.value; break;
        case kTokDefaultOne: case kTokDefaults:
            // When the application sets the default, it is the box's value and nothing else is
            // tried. Otherwise the last value comes first if last_as_def is set, then the first of
            // the default values. With none of them the box goes on waiting.
            if (app_def) {
                if (!value) return kTtyWait;
                choice = *value;
            } else if (last_as_def && value) {
                choice = *value;
            } else if (!default_values.empty()) {
                choice = default_values.front();
            } else {
                return kTtyWait;
            }
            break;
        // An abort ends the input with the value and the journal text left as they were.
        case kTokAbort: case kTokAbortLoop: return kTtyComplete;
        default:
            toolkit::item_queue(toolkit::format_text("Input: %s does not match alternative list\n",
                                                     token.typed.c_str()));
            return kTtyRejected;
    }
    if (content.values.empty()) {
        toolkit::item_queue("There is nothing to select.\n");
        return kTtyRejected;
    }
    // From here on k is the index of the chosen entry, -1 for an ambiguous choice, or -2 for no
    // match.
    int k = -2;
    // In a list of numbers a word that reads as a number is matched by its value only,
    // whatever its text ("30" is "30.0" beside "300.0"): it is never the abbreviation
    // of another entry ("15" is not "150.0"). Other words abbreviate the entries.
    const bool numbers = content.value_type == kValueInteger || content.value_type == kValueReal ||
                         content.value_type == kValueDouble;
    double number = 0;
    if (numbers && UxReadDouble(choice, number)) {
        const std::vector<std::size_t> same = UxListNumberHits(content.values, choice);
        if (same.empty()) {
            toolkit::item_queue(no_such_entry(*this, content, token.typed));
            return kTtyRejected;
        }
        // With "30.0" and "300.0" in the list, "30" has one hit and gives index 0. If the list
        // held both "30" and "30.0", there would be two hits and the input would be ambiguous.
        k = same.size() == 1 ? static_cast<int>(same.front()) : -1;
    } else {
        k = UxListAbbrevChoose(content.values, choice);
    }
    if (k >= 0) {
        // The full entry is kept and not the input, so typing "30" stores and journals "30.0". A
        // replay then does not depend on an abbreviation staying unique.
        value = content.values[static_cast<std::size_t>(k)];
        token.journal = journal_quoted(*value);
        return kTtyComplete;
    }
    if (k == -1) {
        toolkit::item_queue("Ambiguous input: " + token.typed + "\n");
    } else if (is_default) {
        toolkit::item_queue("Default value does not match alternative list\n");
    } else {
        toolkit::item_queue(toolkit::format_text("Input: %s does not match alternative list\n",
                                                 token.typed.c_str()));
    }
    return kTtyRejected;
}

std::optional<TextList> ListBoxItem::alternatives() {
    // Filling first means that the caller gets the entries as they are now, even if the box has
    // never been shown.
    fill_content_lists(*this, content);
    return content.values;
}

bool ListBoxItem::help(std::optional<std::string_view> pattern) {
    fill_content_lists(*this, content);
    if (pattern && !pattern->empty()) {
        auto& s = toolkit::item_services();
        if (s.value_help) s.value_help(*this, *pattern, matching(pattern, content.values));
        return true;
    }
    // The general selection help is the help module's; without it the values are listed.
    if (auto& s = toolkit::item_services(); s.list_help) s.list_help(*this);
    else toolkit::item_columns(content.values);
    return true;
}

bool ListBoxItem::expected_input(std::optional<std::string_view> pattern) {
    fill_content_lists(*this, content);
    // An empty list or a pattern without a match has already been reported by this call, so the
    // listing is skipped.
    if (queue_if_empty(*this, content.values, pattern)) return true;
    toolkit::item_columns(matching(pattern, content.values));
    return true;
}

// ---- PFListBox -------------------------------------------------------------------------------

namespace {
// List and Filter are absent: this box takes its prompts from its own Ident and not from named
// lists.
constexpr Mask kPFListBoxMask =
    mask(kAttrActTxt, kAttrAppDef, kAttrCbkFil, kAttrCbkHlp, kAttrDefault, kAttrHelpKey, kAttrIdent,
         kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrJnlNewline, kAttrPosLab, kAttrPrompt,
         kAttrSelect, kAttrValidate, kAttrValidateState, kAttrBounds, kAttrLength, kAttrType,
         kAttrWidth, kAttrHeight, kAttrNoLabel, kAttrPosInp);
}  // namespace

bool PFListBoxItem::accepts(std::int32_t code) const { return (kPFListBoxMask & bit(code)) != 0; }
// The value text can be read but not set. It is worked out from the row being edited, so there is
// no single field to assign.
bool PFListBoxItem::answers(std::int32_t code) const {
    return code == kAttrValueText || accepts(code);
}

std::int32_t PFListBoxItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        // Just these three attributes are kept in the shared content. Type and width go to the
        // box's own fields, as they describe the values typed in; the prompts are read as text
        // whatever the type.
        case kAttrHeight: case kAttrNoLabel: case kAttrPosInp:
            return set_content(*this, content, code, v);
        case kAttrType:
            if (v.kind != UxAttrValue::kTypes) return 0;
            value_type = v.types[0];
            return 1;
        case kAttrLength:
            return take_integer(v, length);
        case kAttrWidth:
            return take_integer(v, width);
        case kAttrBounds:
            if (v.kind != UxAttrValue::kBounds) return 0;
            bounds = v.bounds;
            return 1;
        default:
            return set_common(*this, code, v);
    }
}

bool PFListBoxItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrHeight: case kAttrNoLabel: case kAttrPosInp: return get_content(content, code, r);
        case kAttrType: r = UxAttrValue::Types({value_type}); return true;
        case kAttrLength: r = UxAttrValue::Integer(length); return true;
        case kAttrWidth: r = UxAttrValue::Integer(width); return true;
        case kAttrBounds: r = UxAttrValue::Bounds(bounds); return true;
        case kAttrValueText: {
            r = UxAttrValue{};
            r.kind = UxAttrValue::kText;
            r.text = current_text();
            return true;
        }
        default: return get_common(*this, code, r);
    }
}

TypedItem* PFListBoxItem::clone(Item* new_parent) const {
    PFListBoxItem* c = clone_as(*this, new_parent);
    // The copy starts without an edit field and with no input under way. It makes its own field in
    // start, so the two boxes do not type into the same one.
    c->edit_field = nullptr;
    c->index = -1;
    return c;
}

void PFListBoxItem::make_edit_field() {
    // The field is built once, from the attributes as they are then. A later change to the type,
    // length, width or bounds of the box does not reach it.
    if (edit_field) return;
    InputFieldItem* f = new_input_field(nullptr, value_type);
    f->parent = this;
    if (!label.empty()) f->label = {label.front()};
    if (!prompt.empty()) f->prompt = {prompt.front()};
    std::array<float, 2> at = pos_lab ? *pos_lab : std::array<float, 2>{1, 1};
    // The field is placed past the list and its label. From the position {1, 1}, a height of 5 and
    // a label give a second coordinate of 1 + 5 + 1 = 7; without a label it is 6.
    at[1] += static_cast<float>(content.height) + (label.empty() ? 0.0f : 1.0f);
    f->pos_lab = at;
    if (length > 0) f->length = length;
    if (width > 0) f->width = width;
    f->app_def = true;
    // Bounds apply to numbers only. The test relies on the numeric types lying next to each other
    // in the constants, from integer to double. Of several bounds the first is used for each row.
    if (!bounds.empty() && value_type >= kValueInteger && value_type <= kValueDouble) f->bounds = bounds.front();
    edit_field = f;
}

// Sets up the input state that the other methods share: index is -1 when idle, 0 while a prompt is
// to be chosen, and n from 1 up while row n, held in values[n - 1], is edited.
void PFListBoxItem::start() {
    make_edit_field();
    // An input already under way is left where it is, so the methods below can call start each
    // time without losing the row.
    if (index != -1) return;
    // With select the user first names a row. Without it the rows are gone through from the first,
    // and a box without values stays idle.
    if (select) {
        index = 0;
    } else if (!values.empty()) {
        index = 1;
        edit_field->value = values.front();
    }
}

std::int32_t PFListBoxItem::tty_input(UxTtyToken& token) {
    start();
    // The end token finishes the input at any stage; rows already entered keep their new values.
    if (UxTokenIsEnd(token)) {
        index = -1;
        return kTtyComplete;
    }
    if (index == -1) return kTtyComplete;  // nothing to edit
    if (index > 0) {
        const std::int32_t r = edit_field->tty_input(token);
        // While the edit field waits or has rejected the input, the row stays the same and the
        // field's answer is passed on.
        if (r != kTtyComplete) return r;
        const std::size_t k = static_cast<std::size_t>(index);
        values[k - 1] = edit_field->value ? *edit_field->value : std::string();
        // The index counts from 1, so values[k] is already the next row. With three rows,
        // finishing row 1 stores values[0] and offers values[1]; finishing row 3 fails the test 3
        // < 3 and ends the input. With select, one row ends it.
        if (!select && k < values.size()) {
            index = static_cast<std::int32_t>(k + 1);
            edit_field->value = values[k];
            return kTtyWait;
        }
        index = -1;
        return kTtyComplete;
    }
    // A quoted word is compared without its quotes, and anything else as it was typed.
    const std::string word = token.kind == kTokQuoted ? token.value : token.typed;
    const int k = UxListAbbrevChoose(prompts, word);
    if (k == -1) {
        toolkit::item_queue("Ambiguous input: " + token.typed + "\n");
        return kTtyRejected;
    }
    // Besides a word without a match, this stops a prompt that has no value beside it, so the
    // access to values below stays in range.
    if (k < 0 || static_cast<std::size_t>(k) >= values.size()) {
        toolkit::item_queue(toolkit::format_text("Input: %s does not match alternative list.\n",
                                                 token.typed.c_str()));
        return kTtyRejected;
    }
    // Turns the position from 0 into a row number from 1: the third prompt has k = 2 and gives
    // index 3. The next token then goes to the edit field.
    index = k + 1;
    edit_field->value = values[static_cast<std::size_t>(k)];
    return kTtyWait;
}

// There is a text only while a row is being edited and its value is not blank. Blank stands for no
// value here, as it does in PFListBoxItemToAi.
std::optional<std::string> PFListBoxItem::current_text() {
    if (index > 0 && static_cast<std::size_t>(index) <= values.size()) {
        const std::string& v = values[static_cast<std::size_t>(index - 1)];
        if (!UxStrBlank(v)) return v;
    }
    return std::nullopt;
}

// The prompt of the row being edited is preferred, so that the user sees which value is asked for.
// The box's first prompt and then its label stand in when there is none.
std::optional<std::string> PFListBoxItem::prompt_suffix() {
    if (index > 0 && static_cast<std::size_t>(index) <= prompts.size())
        return prompts[static_cast<std::size_t>(index - 1)];
    if (!prompt.empty()) return prompt.front();
    return label.empty() ? std::nullopt : std::optional<std::string>(label.front());
}

bool PFListBoxItem::help(std::optional<std::string_view> pattern) {
    // Starting first settles whether a prompt is to be chosen or a row is being edited. In the
    // second case the question concerns the value, and the edit field answers it.
    start();
    if (index > 0) return edit_field->help(pattern);
    auto& s = toolkit::item_services();
    if (s.value_help) s.value_help(*this, pattern ? *pattern : "", matching(pattern, prompts));
    else toolkit::item_columns(matching(pattern, prompts));
    return true;
}

bool PFListBoxItem::expected_input(std::optional<std::string_view> pattern) {
    start();
    // While a row is edited, what is expected is a value for that row; before that it is one of
    // the prompts.
    if (index > 0) return edit_field->expected_input(pattern);
    if (queue_if_empty(*this, prompts, pattern)) return true;
    toolkit::item_columns(matching(pattern, prompts));
    return true;
}

bool PFListBoxItem::journal_text() {
    // With no row open, the whole column is journalled in order. A blank row is written as a
    // quoted space and not left out, so the rows after it keep their places.
    if (index <= 0) {
        for (const auto& v : values)
            toolkit::journal_element(UxStrBlank(v) ? std::string("' '") : journal_quoted(v));
        return true;
    }
    const std::size_t k = static_cast<std::size_t>(index);
    // With a row open, its prompt and its value are written, as they would be entered with select.
    // Each has its own range check because the two lists can differ in length.
    if (k <= prompts.size()) toolkit::journal_element(toolkit::command_form(prompts[k - 1]));
    if (k <= values.size()) toolkit::journal_element(journal_quoted(values[k - 1]));
    return true;
}

}  // namespace toolkit::items

// ---- Lists ---------------------------------------------------------------------------------------

Item* ListNew(Item* parent) {
    auto& s = state();
    // The first parent becomes the root for the named lists. They all have to be its children,
    // because UxDefListFind looks nowhere else.
    if (!s.list_root) {
        s.list_root = parent;
    } else if (parent != s.list_root) {
        toolkit::issue_message(toolkit::kChannelError, "ListNew called with two different root nodes.");
    }
    DefineListItem* list = make_item<DefineListItem>(kDefineList, parent);
    list->slots[kSlotVecAiToItem] = ListVecAiToItem;
    // The slot above loads the entries after a fill and hands them to the dependants; this one
    // tells dependants that have a control about a change.
    list->slots[kSlotListChanged] = list_changed;
    return list;
}

Item* UxDefListFind(std::string_view name) {
    // Before the first ListNew there is no root and no name is found. The name has to equal the
    // first Ident exactly, and the first such list is taken.
    Item* root = state().list_root;
    if (!root) return nullptr;
    for (Item* c = root->first_child; c; c = c->next)
        if (c->type == kDefineList && !c->ident.empty() && c->ident.front() == name) return c;
    return nullptr;
}

std::int32_t UxDefListCount(const Item* list) {
    const auto* l = as_list(list);
    return l ? static_cast<std::int32_t>(l->values.size()) : 0;
}
TextList UxDefListValues(const Item* list) {
    const auto* l = as_list(list);
    return l ? l->values : TextList{};
}
// A null pointer or an item that is not a named list gives 0, which set_content relies on when a
// box names an unknown list.
std::int32_t UxDefListValueType(const Item* list) {
    const auto* l = as_list(list);
    return l ? l->value_type : 0;
}

std::int32_t ListVecAiToItem(Item& item) {
    auto* list = as_list(&item);
    if (!list) return 0;
    // The old entries go first, so a failed read leaves an empty list and not outdated choices.
    list->values.clear();
    std::int32_t count = 0, status = 0;
    std::optional<TextList> values;
    // A list without an Ident gets an error status and so returns below. The later use of
    // ident.front() depends on this.
    if (!item.ident.empty()) values = UxAiGetVecAsText(item.ident.front(), list->value_type, count, status);
    else status = -10;
    // Status 1 is let through as a list without entries, so the flag and the dependants still
    // learn that it is empty.
    if (status != 0 && status != 1) {
        toolkit::report_error_from("ListVecAiToItem");
        return status;
    }
    if (values) list->values = *values;
    // Only lists of names are sorted; other lists keep the order in which the application gave
    // them.
    if (list->value_type == kValueName) UxStrSortNatural(list->values);
    auto& s = state();
    int added = 0;
    // The flag is not changed yet. UxListsFill and UxListsUpdate change the flags together after
    // their last fill.
    UxListAddUnique(list->values.empty() ? s.empty_lists : s.non_empty_lists, item.ident.front(), 1, added);
    // The dependants come last because their slots read the entries through UxListsJoined, so the
    // new ones have to be in place.
    for (Item* d : list->dependants)
        if (ItemSlot slot = d->slots[kSlotVecAiToItem]) (void)slot(*d);
    return 0;
}

void UxListsFill(std::int32_t fire_kind, Item* item, const TextList& names) {
    for (const auto& name : names) {
        auto* list = as_list(UxDefListFind(name));
        if (!list) continue;
        // A fill routine runs once until the list is marked unfilled again. For a list already
        // filled, kind 0 merely tells the item to take note of it.
        if (!list->filled) {
            fire_fill(*list);
        } else if (fire_kind == 0 && item) {
            if (ItemSlot s = item->slots[kSlotListChanged]) (void)s(*item);
        }
    }
    apply_flag_changes();
}

// Filling these lists is what settles their flags, since an empty or non-empty list is recorded
// during its fill. No item is passed, so no box is notified for lists already filled.
void UxListsFillFlags() { UxListsFill(1, nullptr, state().flag_names); }

void UxListsUpdate(std::int32_t fire_kind, Item& item) {
    (void)fire_kind;
    // A copy, because names that the application asks for are added below and must not stay in the
    // item's own list.
    TextList names = item.update_list;
    if (Item* root = state().list_root) {
        for (Item* c = root->first_child; c; c = c->next) {
            if (c->type != kDefineList || c->ident.empty()) continue;
            const auto type = UxValueTypeName(c->ident.front());
            std::int32_t v = 0;
            // The application can ask for an update by storing the integer 1 under the list's
            // Ident. The type is checked before the value is read, since the Ident may hold
            // something other than an integer.
            if (type && *type == "INT" && UxAiGetInt(c->ident.front(), v) == 0 && v == 1) {
                int added = 0;
                // A name that is already present is not added again, so a list asked for in both
                // ways is dealt with once.
                UxListAddUnique(names, c->ident.front(), 1, added);
            }
        }
    }
    for (const auto& name : names) {
        auto* list = as_list(UxDefListFind(name));
        if (!list) continue;
        if (may_wait(*list)) {
            // Both marks are needed: filled makes the next UxListsFill run the routine, while
            // stale sends boxes already filled back to it and makes fire_fill keep the firing
            // under way.
            list->filled = false;
            list->stale = true;
        } else {
            // Fires even if the list is filled, as its entries may no longer hold after the
            // accept.
            fire_fill(*list);
        }
    }
    apply_flag_changes();
}

void UxListRegisterDependant(Item* item, const TextList& names) {
    if (!item) return;
    for (const auto& name : names) {
        auto* list = as_list(UxDefListFind(name));
        if (!list) continue;
        // An item is entered once for each list, so a fill does not refresh it twice. New items go
        // to the front and are therefore refreshed before earlier ones.
        if (std::find(list->dependants.begin(), list->dependants.end(), item) == list->dependants.end())
            list->dependants.insert(list->dependants.begin(), item);
    }
}

TextList UxListsJoined(const TextList& names) {
    TextList out;
    bool all_names = !names.empty();
    for (const auto& name : names) {
        const auto* list = as_list(UxDefListFind(name));
        if (!list) {
            // An unknown name adds nothing, but it also turns off the sorting of the joined list.
            all_names = false;
            continue;
        }
        if (list->value_type != kValueName) all_names = false;
        // The entries follow the order of the names, and an entry that occurs in two lists appears
        // twice.
        out.insert(out.end(), list->values.begin(), list->values.end());
    }
    // Each list of names was sorted by itself when loaded, but joining them breaks that order. One
    // list of another type is enough to leave the entries as joined.
    if (all_names) UxStrSortNatural(out);
    return out;
}

std::int32_t UxListsJoinedCount(const TextList& names) {
    return static_cast<std::int32_t>(UxListsJoined(names).size());
}

// Only the mark is cleared: the entries stay readable until the next UxListsFill runs the routines
// again.
void UxListsClearFilled() {
    Item* root = state().list_root;
    if (!root) return;
    for (Item* c = root->first_child; c; c = c->next)
        if (auto* list = as_list(c)) list->filled = false;
}

// Nothing is filled here; the names are the ones that may_wait looks up after an accept. Giving a
// name again has no effect.
void toolkit::fill_lists_when_read(const TextList& idents) {
    auto& s = state();
    for (const auto& ident : idents) {
        int added = 0;
        UxListAddUnique(s.filled_when_read, ident, 1, added);
    }
}

// An unknown name counts as not stale.
bool toolkit::list_stale(std::string_view ident) {
    const auto* list = as_list(UxDefListFind(ident));
    return list && list->stale;
}

// ---- Value exchange of list boxes ---------------------------------------------------------------

std::int32_t ListBoxVecAiToItem(Item& item) {
    auto* box = dynamic_cast<ListBoxItem*>(&item);
    if (!box) return 0;
    const std::int32_t status = refresh_content(item, box->content);
    if (status != 0) {
        toolkit::report_error_from("ListBoxVecAiToItem");
        return status;
    }
    // Here the value belongs to the application and is read by ListBoxAiToItem, so a change of the
    // entries does not touch it.
    if (item.app_def) return 0;
    const TextList& values = box->content.values;
    const std::string* def = first(item.default_values);
    // Only -2, no match at all, rules the Default out; one that abbreviates several entries still
    // counts as present.
    const bool def_in_list = def && UxListAbbrevChoose(values, *def) != -2;
    if (item.last_as_def) {
        // The last value is kept while it still matches. With entries "A" and "B", a last value
        // "C" gives way to a Default "B", or without a Default to the first entry "A".
        if (box->value && UxListAbbrevChoose(values, *box->value) != -2) return 0;
        if (def_in_list) box->value = *def;
        else if (!values.empty()) box->value = values.front();
    } else if (def_in_list) {
        // Without last_as_def, each refresh takes the box back to its Default. If that is not
        // among the entries, the value stays as it was.
        box->value = *def;
    }
    return 0;
}

std::int32_t ListBoxAiToItem(Item& item) {
    auto* box = dynamic_cast<ListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    std::int32_t status = 0;
    auto text = UxAiGetValAsText(item.ident.front(), box->content.value_type, status);
    if (status == 0) {
        // The stored value is used only when the application sets the default. It then becomes the
        // value and also the sole default.
        if (item.app_def) {
            box->value = text;
            item.default_values = {text ? *text : std::string()};
        }
    } else if (status == 1) {
        // Status 1 stands for no stored value, so an earlier one must not remain in the box. It is
        // not reported as an error, but the status is still returned.
        if (item.app_def) box->value.reset();
    } else {
        toolkit::report_error_from("ListBoxAiToItem");
    }
    return status;
}

std::int32_t ListBoxItemToAi(Item& item) {
    auto* box = dynamic_cast<ListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    // The value stored is the one the current entries leave (a refill may take the
    // box back to its Default).
    refill_stale_content_lists(item, box->content);
    if (!box->value) {
        // Without a choice the stored value is removed, so the application does not read an
        // earlier one as if it had just been chosen.
        UxValueRemove(item.ident.front());
        return 0;
    }
    const std::int32_t status = UxAiPutTextAsVal(item.ident.front(), box->content.value_type, *box->value);
    if (status != 0) toolkit::report_error_from("ListBoxItemToAi");
    return status;
}

std::int32_t PFListBoxVecAiToItem(Item& item) {
    auto* box = dynamic_cast<PFListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    std::int32_t count = 0, status = 0;
    // The prompts are read as text whatever the type of the box, which applies to the values.
    auto prompts = UxAiGetVecAsText(item.ident.front(), kValueText, count, status);
    if (status != 0 && status != 1) {
        toolkit::issue_message(toolkit::kChannelWarning, "Error from PFListBoxVecAiToItem\n");
        return status;
    }
    box->prompts = prompts ? *prompts : TextList{};
    // Prompts and values are matched by position, so their lengths must agree. An empty column of
    // values is no conflict; it is filled with blanks below.
    if (!box->values.empty() && box->values.size() != box->prompts.size()) {
        toolkit::issue_message(toolkit::kChannelError,
                               "Error in PFListBox: " + label_of(item) +
                                   toolkit::format_text(".     Ident: %s\n", item.ident.front().c_str()) +
                                   "All columns in a PFListBox must have same length");
        // Without prompts no row can be chosen, so a value cannot end up beside the wrong one. The
        // error has been reported here, hence the result 0.
        box->prompts.clear();
        return 0;
    }
    // Four prompts without values get four strings of six blanks. Each row can then be chosen and
    // edited, and a row left alone still counts as having no value.
    if (box->values.empty()) box->values.assign(box->prompts.size(), std::string(6, ' '));
    return 0;
}

std::int32_t PFListBoxAiToItem(Item& item) {
    auto* box = dynamic_cast<PFListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    // Cleared in any case: without app_def the column starts afresh, and PFListBoxVecAiToItem
    // fills it with blanks when it runs after this.
    box->values.clear();
    if (!item.app_def) return 0;
    std::int32_t count = 0, status = 0;
    auto values = UxAiGetVecAsText(item.ident.front(), box->value_type, count, status);
    if (status == 0 && values) {
        box->values = *values;
    } else if (status != 1) {
        toolkit::report_error_from("PFListBoxAiToItem");
    }
    return status;
}

std::int32_t PFListBoxItemToAi(Item& item) {
    auto* box = dynamic_cast<PFListBoxItem*>(&item);
    if (!box || item.ident.empty()) return 0;
    // An empty column also counts as blank, since all_of is true for an empty range; the stored
    // value is then removed.
    const bool all_blank =
        std::all_of(box->values.begin(), box->values.end(), [](const std::string& v) { return UxStrBlank(v); });
    if (all_blank) {
        UxValueRemove(item.ident.front());
        return 0;
    }
    // One value that is not blank is enough to store the whole column, blank rows included, so
    // that each value keeps the position of its prompt.
    const std::int32_t status = UxAiPutTextsAsVec(item.ident.front(), box->value_type, box->values);
    if (status != 0) toolkit::report_error_from("PFListBoxItemToAi");
    return status;
}
