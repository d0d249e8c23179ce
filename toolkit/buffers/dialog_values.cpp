// toolkit/buffers/dialog_values.cpp
//
// The BF layer (text conversion over the current buffer) and the XS layer
// ("WenLox", status mapping, undefined markers) of the dialog values.
#include "toolkit/buffers/dialog_values.hpp"

#include <algorithm>
#include <vector>

#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {
namespace {
// Process-wide settings of the XS layer, reached through dv(). The print switch steers map_status,
// and wenlox_exact remembers that select_wenlox has already done its one-time setup.
// reset_dialog_values puts them all back to these defaults.
struct DialogValueState {
    std::int32_t xs_print = 0;     // 0 Off, 1 Error, 2 All
    std::int32_t dump = 0;         // 0 Off, 1 From WenLox, 2 To WenLox, 3 All
    bool wenlox_exact = false;     // "WenLox" switched to exact keys
};
DialogValueState& dv() {
    static DialogValueState s;
    return s;
}

// A key or text of the numeric code crossing into the store.
std::string in(std::string_view text) { return text.empty() ? std::string() : CF77StrFromF77(text); }

// Copies a stored text into a blank-padded target; answers whether it was cut.
bool out(const std::optional<std::string>& text, std::span<char> target) {
    // Blanks go in first, so an absent text leaves a fully blank field and counts as not cut.
    std::fill(target.begin(), target.end(), ' ');
    if (!text) return false;
    return UxF77StrFromC(*text, target) == 1;
}

// Records a status under module "WENLOX" with the XS routine's name, so that the map_status call
// that follows picks it up. The key is accepted but not used.
void out_status(std::string_view key, std::int32_t code, std::int32_t severity,
                std::string_view routine) {
    (void)key;
    STSSET("WENLOX", routine, code, severity);
}
}  // namespace

// Has to run before a BF call that is meant for the dialog values, because the entry operations
// work on whichever buffer is current.
void select_wenlox() {
    BfBufSelect(kWenLox);
    if (!dv().wenlox_exact) {
        // BfBufSetExactKeys acts on the current buffer, so the select has to come first. The flag
        // limits this to one call until reset_dialog_values.
        BfBufSetExactKeys(1);
        dv().wenlox_exact = true;
    }
}

// Turns the status record into the code the XS callers see and decides whether the record is
// shown. Code 0 stays 0, -1 (no value under the key) becomes 1, -2 to -5 and -99 pass unchanged,
// and anything else becomes -90. For example, -4 from a cut text reaches the caller as -4, while
// -7 would arrive as -90.
std::int32_t map_status() {
    std::int32_t code = 0, severity = 0;
    STSGET(code, severity);
    std::int32_t mapped = -90;
    switch (code) {
        case 0: mapped = 0; break;
        case -1: mapped = 1; break;
        case -2: case -3: case -4: case -5: case -99: mapped = code; break;
        default: mapped = -90; break;
    }
    // Visibility depends on the print switch: a missing value or severity 0 is shown at 2 alone,
    // severity 1 from 1 upwards, and higher severities whatever the switch says. With the switch
    // at 1, code -1 is suppressed even if its severity is 2, since the code is tested first.
    const std::int32_t sw = dv().xs_print;
    bool show = true;
    if (code == -1 || severity == 0) show = sw == 2;
    else if (severity == 1) show = sw >= 1;
    MSGSTA(show ? 9 : -1);
    return mapped;
}

// Key of the marker entry that stands for "known but without a value": "Width" gives
// "UxUndefined_Width". The marker lives in the same buffer as the values, so this prefix must not
// be used for ordinary keys.
std::string undefined_key(std::string_view key) { return "UxUndefined_" + std::string(key); }

// Also clears wenlox_exact, so the next select_wenlox sets exact keys again. This belongs with
// reset_data_buffers: a newly made buffer starts with exact_keys false, and a flag left true would
// keep it case-insensitive.
void reset_dialog_values() { dv() = DialogValueState{}; }

}  // namespace toolkit

using toolkit::in;

// ---- BF routines ------------------------------------------------------------------------

void BFGTXT(std::string_view key, std::span<char> text) {
    // The field is blanked before the get, so a failed get leaves blanks and not the caller's old
    // text.
    std::optional<std::string> value;
    const std::string k = in(key);
    std::fill(text.begin(), text.end(), ' ');
    if (BfGetTxt(k, value) != 0) return;
    if (toolkit::out(value, text)) {
        // The get itself succeeded, so its error context says nothing about the cut. Key, full
        // text and field width are filled in before BfError, which builds its message from this
        // context.
        auto& c = toolkit::bf_error_context();
        c.key = k;
        c.second = value;
        c.index_or_width = static_cast<std::int32_t>(text.size());
        BfError("BFGTXT", -4);
    }
}

// These one-line wrappers drop the returned code on purpose of their void form: the outcome
// remains in the status record, where map_status reads it.
void BFPTXT(std::string_view key, std::string_view text) { (void)BfPutTxt(in(key), in(text)); }
void BFGINT(std::string_view key, std::int32_t& ival) { (void)BfGetInt(in(key), ival); }
void BFPINT(std::string_view key, std::int32_t ival) { (void)BfPutInt(in(key), ival); }
void BFGREA(std::string_view key, float& rval) { (void)BfGetRea(in(key), rval); }
void BFPREA(std::string_view key, float rval) { (void)BfPutRea(in(key), rval); }
void BFGDBL(std::string_view key, double& dval) { (void)BfGetDbl(in(key), dval); }
void BFPDBL(std::string_view key, double dval) { (void)BfPutDbl(in(key), dval); }

void BFGIVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<std::int32_t> values) {
    std::vector<std::int32_t> got;
    n = 0;
    const std::int32_t room = static_cast<std::int32_t>(values.size());
    // The limit must be positive and no larger than the caller's array, because BfGetIvc takes a
    // maximum of 0 as "no limit" and the copy below has no check of its own. With room for 10,
    // maxn 0 or 25 gives 10 and maxn 4 gives 4.
    const std::int32_t limit = (maxn <= 0 || maxn > room) ? room : maxn;
    if (limit <= 0) return;
    // Callers count first from 1 and the store counts from 0, so first 1 becomes 0.
    if (BfGetIvc(in(key), limit, first - 1, n, got) != 0) return;
    std::copy(got.begin(), got.end(), values.begin());
}

void BFGRVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<float> values) {
    std::vector<float> got;
    n = 0;
    const std::int32_t room = static_cast<std::int32_t>(values.size());
    // Same bound as in BFGIVC: an unlimited fetch would overrun the copy into the caller's span.
    const std::int32_t limit = (maxn <= 0 || maxn > room) ? room : maxn;
    if (limit <= 0) return;
    if (BfGetRvc(in(key), limit, first - 1, n, got) != 0) return;
    std::copy(got.begin(), got.end(), values.begin());
}

// The strings in texts serve as fixed-width fields: their present sizes are the widths, they are
// filled in place and not resized. Elements beyond the n delivered keep their old content.
void BFGTVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<std::string> texts) {
    std::vector<std::optional<std::string>> got;
    n = 0;
    const std::string k = in(key);
    const std::int32_t room = static_cast<std::int32_t>(texts.size());
    const std::int32_t limit = (maxn <= 0 || maxn > room) ? room : maxn;
    if (limit <= 0) return;
    if (BfGetTvc(k, limit, first - 1, n, got) != 0) return;
    // Cut texts are counted and reported once after the loop, so one long text does not stop the
    // delivery of the rest. The width reported is that of the last field that was cut.
    std::int32_t cut = 0;
    std::int32_t width = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        std::span<char> target(texts[i].data(), texts[i].size());
        if (toolkit::out(got[i], target)) {
            ++cut;
            width = static_cast<std::int32_t>(texts[i].size());
        }
    }
    if (cut > 0) {
        auto& c = toolkit::bf_error_context();
        c.key = k;
        c.truncated = cut;
        c.index_or_width = width;
        BfError("BFGTVC", -5);
    }
}

void BFPIVC(std::string_view key, std::int32_t n, std::span<const std::int32_t> values) {
    // The count is held to the span's size so that the store does not read past the caller's
    // values.
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(values.size()));
    (void)BfPutIvc(in(key), n, values.data());
}

void BFPRVC(std::string_view key, std::int32_t n, std::span<const float> values) {
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(values.size()));
    (void)BfPutRvc(in(key), n, values.data());
}

void BFPTVC(std::string_view key, std::int32_t n, std::span<const std::string> texts) {
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(texts.size()));
    // With nothing to store, the routine returns before the put, so an existing entry under the
    // key stays as it was.
    if (n <= 0) return;
    std::vector<std::optional<std::string>> converted;
    // Texts are converted one by one into an owning vector, which has to live until BfPutTvc
    // returns because the call receives a bare pointer to it.
    for (std::int32_t i = 0; i < n; ++i) converted.emplace_back(in(texts[static_cast<std::size_t>(i)]));
    (void)BfPutTvc(in(key), n, converted.data());
}

void BFGTV1(std::string_view key, std::int32_t index, std::span<char> text) {
    std::optional<std::string> value;
    const std::string k = in(key);
    std::fill(text.begin(), text.end(), ' ');
    // The index counts from 1 here and from 0 in the store. A text that does not fit is delivered
    // cut and reported as -4, as in BFGTXT.
    if (BfGetTv1(k, index - 1, value) != 0) return;
    if (toolkit::out(value, text)) {
        auto& c = toolkit::bf_error_context();
        c.key = k;
        c.second = value;
        c.index_or_width = static_cast<std::int32_t>(text.size());
        BfError("BFGTV1", -4);
    }
}

void BFGNVL(std::string_view key, std::int32_t& n) { n = BfGetNval(in(key)); }
void BFGTLN(std::string_view key, std::int32_t& len) { len = BfGetTxtLen(in(key)); }

// ---- XS routines ------------------------------------------------------------------------

namespace {

// A get that found no value under the key, while an accept routine runs: kept for the
// naming of the fields without input when the routine refuses.
void note_missing(std::string_view key, std::int32_t status) {
    // Status 1 is the mapped form of -1, so this has to be given the result of map_status and not
    // the raw code. Other failures are not noted.
    auto& f = toolkit::firing_state();
    if (status == 1 && f.noting_missing) f.missing_values.push_back(in(key));
}

// After a successful put: the value is defined again.
void clear_undefined(std::string_view key, std::int32_t status) {
    // Runs after map_status, so the outcome of this delete does not enter the status the caller
    // receives. A failed put leaves the marker in place.
    if (status == 0) BfDelete(toolkit::undefined_key(in(key)));
}

// Vector truncation: fewer delivered than stored.
void vector_truncated(std::string_view routine, std::string_view kind, std::string_view key,
                      std::int32_t stored, std::int32_t fetched) {
    // The message lines go out before the status is set. Code -3 passes map_status unchanged, and
    // severity 2 means it is shown at any print switch setting.
    MSGPUT(toolkit::format_text("ERROR from %s:", std::string(routine).c_str()));
    MSGPUT(toolkit::format_text("%s vector with key %s truncated from %d values (stored) to %d "
                                "values (fetched).",
                                std::string(kind).c_str(), in(key).c_str(), stored, fetched));
    toolkit::out_status(key, -3, 2, routine);
}

}  // namespace

// Pattern of the scalar gets: select the buffer, fetch through the BF layer, map the status, then
// note a missing value. The mapping must directly follow the fetch, since the status record is the
// one channel by which the BF routine tells its outcome.
void XSGTXT(std::string_view key, std::span<char> text, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGTXT(key, text);
    status = toolkit::map_status();
    note_missing(key, status);
}

void XSGALT(std::string_view key, std::span<char> text, std::int32_t& status) {
    XSGTXT(key, text, status);
}

// Pattern of the puts: like the gets, but a status of 0 also removes the undefined marker, so a
// key does not stay marked once it has a value again.
void XSPTXT(std::string_view key, std::string_view text, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPTXT(key, text);
    status = toolkit::map_status();
    clear_undefined(key, status);
}

void XSPALT(std::string_view key, std::string_view text, std::int32_t& status) {
    XSPTXT(key, text, status);
}

void XSGINT(std::string_view key, std::int32_t& ival, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGINT(key, ival);
    status = toolkit::map_status();
    note_missing(key, status);
}

void XSPINT(std::string_view key, std::int32_t ival, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPINT(key, ival);
    status = toolkit::map_status();
    clear_undefined(key, status);
}

void XSGLOG(std::string_view key, std::int32_t& lval, std::int32_t& status) {
    std::int32_t v = 0;
    XSGINT(key, v, status);
    // True is answered as -1 and false as 0. A missing or failed value also gives false, so the
    // caller needs status to tell the two apart.
    lval = (v != 0 && status == 0) ? -1 : 0;
}

void XSPLOG(std::string_view key, std::int32_t lval, std::int32_t& status) {
    // The lowest bit decides: -1 and 1 are stored as 1, while 0 and 2 are stored as 0. The entry
    // is an ordinary INT, which XSGLOG reads back as -1 or 0.
    XSPINT(key, (lval & 1) ? 1 : 0, status);
}

void XSGREA(std::string_view key, float& rval, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGREA(key, rval);
    status = toolkit::map_status();
    note_missing(key, status);
}

void XSPREA(std::string_view key, float rval, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPREA(key, rval);
    status = toolkit::map_status();
    clear_undefined(key, status);
}

void XSGDBL(std::string_view key, double& dval, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGDBL(key, dval);
    status = toolkit::map_status();
    note_missing(key, status);
}

void XSPDBL(std::string_view key, double dval, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPDBL(key, dval);
    status = toolkit::map_status();
    clear_undefined(key, status);
}

namespace {
// Shared body of the vector gets. It asks for the stored count first, so that a short delivery can
// be told from a complete one. With 12 values stored and room for 10, maxn 0 delivers 10 and
// status -3; a deliberate maxn of 4 delivers 4, also with -3.
template <class T, class Fetch>
void get_vector(std::string_view routine, std::string_view kind, std::string_view key,
                std::span<T> values, std::int32_t maxn, std::int32_t& n, std::int32_t& status,
                Fetch fetch) {
    toolkit::select_wenlox();
    n = 0;
    std::int32_t stored = 0;
    BFGNVL(key, stored);
    if (!STSERR()) {
        // MAXN of 0 or less asks for every value; the caller's array still bounds it.
        fetch(key, maxn, 1, n, values);
        // An error already set by the fetch, such as -5 for cut texts, takes precedence over the
        // vector truncation.
        if (!STSERR() && n < stored) vector_truncated(routine, kind, key, stored, n);
    }
    status = toolkit::map_status();
    note_missing(key, status);
    // After -3 and -5 usable values have been delivered, so n stays. For the remaining non-zero
    // statuses n goes back to 0.
    if (status != 0 && status != -3 && status != -5) n = 0;
}
}  // namespace

void XSGIVC(std::string_view key, std::span<std::int32_t> values, std::int32_t maxn,
            std::int32_t& n, std::int32_t& status) {
    get_vector("XSGIVC", "INT", key, values, maxn, n, status, BFGIVC);
}

void XSGRVC(std::string_view key, std::span<float> values, std::int32_t maxn, std::int32_t& n,
            std::int32_t& status) {
    get_vector("XSGRVC", "REA", key, values, maxn, n, status, BFGRVC);
}

void XSGTVC(std::string_view key, std::span<std::string> texts, std::int32_t maxn,
            std::int32_t& n, std::int32_t& status) {
    get_vector("XSGTVC", "TXT", key, texts, maxn, n, status, BFGTVC);
}

void XSGTV1(std::string_view key, std::int32_t index, std::span<char> text, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGTV1(key, index, text);
    status = toolkit::map_status();
    note_missing(key, status);
}

void XSPIVC(std::string_view key, std::span<const std::int32_t> values, std::int32_t n,
            std::int32_t& nout, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPIVC(key, n, values);
    status = toolkit::map_status();
    nout = status == 0 ? n : 0;
    clear_undefined(key, status);
}

void XSPRVC(std::string_view key, std::span<const float> values, std::int32_t n,
            std::int32_t& nout, std::int32_t& status) {
    toolkit::select_wenlox();
    BFPRVC(key, n, values);
    status = toolkit::map_status();
    nout = status == 0 ? n : 0;
    clear_undefined(key, status);
}

// Four reserved words turn the texts into flag or state requests, one call per text. For other
// words the texts are stored as a text vector under that word as key. The words are compared with
// case, so "setappflag" would be stored as a vector.
void XSAPST(std::string_view what, std::span<const std::string> texts, std::int32_t n,
            std::int32_t& nout, std::int32_t& status) {
    nout = n;
    toolkit::select_wenlox();
    const std::string w = in(what);
    const std::int32_t count = std::min<std::int32_t>(n, static_cast<std::int32_t>(texts.size()));
    void (*request)(std::string_view) = nullptr;
    if (w == "SetAppFlag") request = UxRequestSetAppFlag;
    else if (w == "ClrAppFlag") request = UxRequestClearAppFlag;
    else if (w == "SetAppState") request = UxRequestSetAppState;
    else if (w == "ClrAppState") request = UxRequestClearAppState;
    if (request) {
        for (std::int32_t i = 0; i < count; ++i) {
            // Names are cut to 80 characters and then stripped of trailing blanks, which matches
            // the 80-character comparison in XSTSTF.
            std::string name = texts[static_cast<std::size_t>(i)].substr(0, 80);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            request(name);
        }
        // Selected again so that the code after the requests does not depend on which buffer they
        // left current.
        toolkit::select_wenlox();
        status = toolkit::map_status();
    } else {
        BFPTVC(what, count, texts);
        status = toolkit::map_status();
        clear_undefined(what, status);
    }
    if (status != 0) nout = 0;
}

void XSGNVL(std::string_view key, std::int32_t& n, std::int32_t& len, std::int32_t& status) {
    toolkit::select_wenlox();
    BFGNVL(key, n);
    // A count of 0 is answered as status 1 whatever the record holds, and len is left untouched.
    // map_status still runs for the display of the status.
    if (n == 0) {
        (void)toolkit::map_status();
        status = 1;
        return;
    }
    BFGTLN(key, len);
    status = toolkit::map_status();
}

// Answers -1 for true and 0 for false. The first word picks the kind of test: the ending of a
// text, membership in the current flags or states, or the presence and type of a dialog value.
std::int32_t XSTSTF(std::string_view what, std::string_view text) {
    // Eight characters are enough for the longest word tested in full, "APPSTATE"; longer words
    // are cut before the comparison.
    std::string w = UxStrUpper(in(what).substr(0, 8));
    while (!w.empty() && w.back() == ' ') w.pop_back();
    const std::string t = in(text);
    const auto starts = [&](std::string_view p) { return w.rfind(p, 0) == 0; };
    if (starts("ACC") || starts("FIL") || starts("PCK") || starts("UPD")) {
        std::string_view trimmed = text;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
        if (trimmed.size() < 3) return 0;
        // Compares the last three characters of the text with the first three of the word,
        // ignoring case: word "ACCEPT" with text "main_acc" gives -1. Trailing blanks were removed
        // first, or a padded text would not match.
        return UxStrUpper(trimmed.substr(trimmed.size() - 3)) == w.substr(0, 3) ? -1 : 0;
    }
    if (w == "FLAG" || w == "APPSTATE") {
        const std::string vector_key = w == "FLAG" ? "CurAppFlag" : "CurAppState";
        std::string wanted = UxStrUpper(t.substr(0, 80));
        // XSGTV1 blank-pads its 80-character field, so the wanted name is padded to the same
        // length for a plain equality test.
        wanted.resize(80, ' ');
        std::int32_t n = 0, len = 0, st = 0;
        XSGNVL(vector_key, n, len, st);
        // Elements count from 1. When the vector does not exist, n is 0 and the loop is skipped.
        for (std::int32_t i = 1; i <= n; ++i) {
            std::string one(80, ' ');
            XSGTV1(vector_key, i, one, st);
            if (st == 0 && UxStrUpper(one) == wanted) return -1;
        }
        return 0;
    }
    toolkit::select_wenlox();
    // A stored value decides the type. The undefined marker is looked up when there is none, and
    // yields "UND".
    std::string type;
    if (auto tn = BfGetType(t)) type = *tn;
    else if (BfFindEntry(toolkit::undefined_key(t))) type = "UND";
    // True for a key that is merely marked undefined too, since its type is then "UND".
    if (w == "IDENT") return type.empty() ? 0 : -1;
    if (w == "TEXT" || w == "TXT" || w == "ALT") return type == "TXT" ? -1 : 0;
    // LOG and INT are the same test because XSPLOG stores logicals as integers.
    if (w == "LOG" || w == "INT") return type == "INT" ? -1 : 0;
    // Other words are compared with the type name itself, such as "REA" or "UND". The check for an
    // empty type keeps a blank word from matching a key that does not exist.
    return (!type.empty() && w == type) ? -1 : 0;
}

// Makes a value undefined: the marker entry is written first, then the value is deleted. The
// returned status is the one mapped after the delete. A later successful XS put on the key removes
// the marker again.
void XSPTVL(std::string_view key, std::int32_t& status) {
    toolkit::select_wenlox();
    const std::string k = in(key);
    (void)BfPutInt(toolkit::undefined_key(k), 0);
    (void)toolkit::map_status();
    BfDelete(k);
    status = toolkit::map_status();
}

// Stores the number under a prefixed key beside the value, so neither the value nor its undefined
// marker is changed.
void XSPAPV(std::string_view key, std::int32_t ival, std::int32_t& status) {
    toolkit::select_wenlox();
    (void)BfPutInt("UxValidate_" + in(key), ival);
    (void)toolkit::map_status();
    status = toolkit::map_status();
}

std::int32_t XSNEWT(std::int32_t ival) {
    toolkit::select_wenlox();
    BfDelete(toolkit::undefined_key("XS New Try"));
    (void)BfPutInt("XS New Try", ival);
    return toolkit::map_status();
}

std::int32_t UxNewTryGet() {
    toolkit::select_wenlox();
    // Presence is checked first because BfGetInt reports a failure for a missing key. When neither
    // value nor marker exists, the answer is 0 without such a report.
    if (!BfFindEntry("XS New Try") && !BfFindEntry(toolkit::undefined_key("XS New Try"))) return 0;
    std::int32_t v = 0;
    const std::int32_t rc = BfGetInt("XS New Try", v);
    (void)toolkit::map_status();
    // A key that has just the undefined marker fails the get and also answers 0, so callers cannot
    // tell a stored 0 from no value.
    return rc == 0 ? v : 0;
}

std::int32_t UxXsPrintSwitch() { return toolkit::dv().xs_print; }
// map_status reads the switch on every call, so a new value takes effect with the next status
// mapped.
void UxXsPrintSwitchSet(std::int32_t value) { toolkit::dv().xs_print = value; }
std::int32_t UxBufferDumpSwitch() { return toolkit::dv().dump; }
void UxBufferDumpSwitchSet(std::int32_t value) { toolkit::dv().dump = value; }
