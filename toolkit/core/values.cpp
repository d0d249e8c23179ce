// toolkit/core/values.cpp
//
// Typed access to "WenLox", values as text, number formats, number reading, picks
// and the debug menu.
#include "toolkit/core/values.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {
namespace {
// Reads and writes values in the "WenLox" buffer, typed or as text, and runs the pick and
// debug-menu callbacks that pass their data through it. The typed gets and puts go through mapped;
// the as-text routines add the number readers and formats on top of them. A key may carry a marker
// entry, given but undefined, instead of a value; the typed puts remove it. A pick keeps its place
// and button in the shared state, hands them to the program's routine through the buffer and reads
// the hits back. One ValueState holds formats, pick state and debug pulldown between calls.
struct ValueState {
    std::string real_format;    // empty until set
    std::string double_format;
    PickState pick;
    // Null until someone assigns it through debug_pulldown; UxDebugVisCbk answers 1 and changes
    // nothing while it is null.
    Item* debug = nullptr;
};
ValueState& vs() {
    // Built on first use, so the state is ready whichever routine asks for it first.
    static ValueState s;
    return s;
}

// The map of the toolkit's own wrappers: select, call, map.
template <class F>
std::int32_t mapped(F&& call) {
    // The order matters: "WenLox" is selected before the call so that the call works on it, and
    // the status is mapped right after, before another buffer call can intervene. The call's own
    // result can therefore be dropped by the callers.
    select_wenlox();
    call();
    return map_status();
}

// The marker is a separate entry under undefined_key(key). Each typed put deletes it first,
// otherwise a key could hold a value and still count as undefined.
void remove_undefined(std::string_view key) { BfDelete(undefined_key(key)); }
}  // namespace

PickState& pick_state() { return vs().pick; }
// Answers a reference to the pointer itself, so the caller can set it as well as read it.
Item*& debug_pulldown() { return vs().debug; }
// Empties the formats too, so the next request for one measures the precision again; armed and
// remembered items are forgotten.
void reset_values() { vs() = ValueState{}; }

}  // namespace toolkit

using toolkit::mapped;

// ---- Typed access ------------------------------------------------------------------

std::int32_t UxAiGetInt(std::string_view key, std::int32_t& value) {
    return mapped([&] { (void)BfGetInt(key, value); });
}

std::int32_t UxAiGetSwitch(std::string_view key, std::int32_t& value) {
    const std::int32_t rc = UxAiGetInt(key, value);
    // Any non-zero value counts as on, so -3 and 7 both become 1. This is done whatever the status
    // is.
    if (value != 0) value = 1;
    return rc;
}

std::int32_t UxAiGetReal(std::string_view key, float& value) {
    return mapped([&] { (void)BfGetRea(key, value); });
}

std::int32_t UxAiGetDouble(std::string_view key, double& value) {
    return mapped([&] { (void)BfGetDbl(key, value); });
}

std::int32_t UxAiGetText(std::string_view key, std::optional<std::string>& value) {
    return mapped([&] { (void)BfGetTxt(key, value); });
}

std::int32_t UxAiGetIntVec(std::string_view key, std::vector<std::int32_t>& values) {
    // Only receives the count that the buffer call insists on; callers take the size of the
    // vector.
    std::int32_t n = 0;
    return mapped([&] { (void)BfGetIvc(key, 0, 0, n, values); });
}

std::int32_t UxAiGetRealVec(std::string_view key, std::vector<float>& values) {
    std::int32_t n = 0;
    return mapped([&] { (void)BfGetRvc(key, 0, 0, n, values); });
}

std::int32_t UxAiGetDoubleVec(std::string_view key, std::vector<double>& values) {
    std::int32_t n = 0;
    return mapped([&] { (void)BfGetDvc(key, 0, 0, n, values); });
}

std::int32_t UxAiGetTextVec(std::string_view key, TextList& values) {
    std::vector<std::optional<std::string>> got;
    std::int32_t n = 0;
    // Cleared before the read, so entries from an earlier call cannot stay in front of the new
    // ones.
    values.clear();
    const std::int32_t rc = mapped([&] { (void)BfGetTvc(key, 0, 0, n, got); });
    // A missing element becomes an empty text instead of being skipped, so positions still agree
    // with the stored vector.
    for (auto& t : got) values.push_back(t ? *t : std::string());
    return rc;
}

TextList UxAiGetTexts(std::string_view key) {
    TextList out;
    toolkit::select_wenlox();
    // An absent key is an ordinary case here: it gives an empty list without attempting a read
    // that would have to report a status.
    if (!BfFindEntry(key)) return out;
    (void)UxAiGetTextVec(key, out);
    return out;
}

std::int32_t UxAiPutInt(std::string_view key, std::int32_t value) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutInt(key, value);
    });
}

std::int32_t UxAiPutReal(std::string_view key, float value) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutRea(key, value);
    });
}

std::int32_t UxAiPutDouble(std::string_view key, double value) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutDbl(key, value);
    });
}

std::int32_t UxAiPutText(std::string_view key, std::string_view value) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutTxt(key, value);
    });
}

std::int32_t UxAiPutIntVec(std::string_view key, const std::vector<std::int32_t>& values) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutIvc(key, static_cast<std::int32_t>(values.size()), values.data());
    });
}

std::int32_t UxAiPutRealVec(std::string_view key, const std::vector<float>& values) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutRvc(key, static_cast<std::int32_t>(values.size()), values.data());
    });
}

std::int32_t UxAiPutDoubleVec(std::string_view key, const std::vector<double>& values) {
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutDvc(key, static_cast<std::int32_t>(values.size()), values.data());
    });
}

std::int32_t UxAiPutTexts(std::string_view key, const TextList& values) {
    // The buffer call takes optional texts, so the list is copied into that form; here every
    // element is present.
    std::vector<std::optional<std::string>> texts(values.begin(), values.end());
    return mapped([&] {
        toolkit::remove_undefined(key);
        (void)BfPutTvc(key, static_cast<std::int32_t>(texts.size()), texts.data());
    });
}

std::int32_t UxValueGiven(std::string_view key) {
    toolkit::select_wenlox();
    // An undefined key counts as given: the answer is 0 only when neither the value nor its marker
    // exists.
    return (BfFindEntry(key) || BfFindEntry(toolkit::undefined_key(key))) ? 1 : 0;
}

std::optional<std::string> UxValueTypeName(std::string_view key) {
    toolkit::select_wenlox();
    // The value's own type is asked first; "UND" is answered only when there is no value but a
    // marker, and nothing when there is neither.
    if (auto t = BfGetType(key)) return t;
    if (BfFindEntry(toolkit::undefined_key(key))) return std::string("UND");
    return std::nullopt;
}

// Swaps the value for the marker entry, the reverse of what a typed put does. Afterwards
// UxValueGiven still answers 1 and UxValueTypeName answers "UND".
void UxValueUndefine(std::string_view key) {
    toolkit::select_wenlox();
    BfDelete(key);
    (void)BfPutInt(toolkit::undefined_key(key), 0);
    (void)toolkit::map_status();
}

// Removes value and marker together, so that the key is no longer given at all. Deleting only the
// value would leave a marked key looking undefined rather than absent.
void UxValueRemove(std::string_view key) {
    toolkit::select_wenlox();
    BfDelete(key);
    BfDelete(toolkit::undefined_key(key));
}

// ---- Number formats and number texts ------------------------------------------------

namespace {

// Counts k = 1, 2, ... for which 1 + 10^-k differs from 1 in the precision.
template <class T>
int count_digits(bool through_buffer) {
    // With the usual IEEE types the float count ends at 7, since 1 + 1e-8 rounds back to 1, and
    // the double count at 15, since 1 + 1e-16 does so too. The loop limit only bounds the search.
    T p = 1;
    int count = 0;
    for (int k = 1; k < 40; ++k) {
        p = static_cast<T>(p * static_cast<T>(0.1));
        T sum = static_cast<T>(static_cast<T>(1) + p);
        // Sends the sum through a put and a get, so that any precision lost in the buffer shortens
        // the count as well.
        if (through_buffer) {
            if constexpr (sizeof(T) == sizeof(float)) {
                (void)UxAiPutReal("Dummy", sum);
                float back = 0;
                (void)UxAiGetReal("Dummy", back);
                sum = back;
            } else {
                (void)UxAiPutDouble("Dummy", sum);
                double back = 0;
                (void)UxAiGetDouble("Dummy", back);
                sum = back;
            }
        }
        if (sum == static_cast<T>(1)) break;
        ++count;
    }
    return count;
}

void set_formats(bool through_buffer) {
    // The key "Dummy" is removed after each counting: the real and the double
    // countings use it with two types, and an entry never changes its type.
    const int single = std::min(count_digits<float>(false),
                                through_buffer ? count_digits<float>(true) : 99);
    // Must come before the double counting below, which stores "Dummy" with the other type.
    if (through_buffer) UxValueRemove("Dummy");
    int dbl = std::min(count_digits<double>(false),
                       through_buffer ? count_digits<double>(true) : 99);
    // One digit is given up to hide rounding noise at the end of printed doubles; the test keeps
    // at least one digit.
    if (dbl > 1) --dbl;
    auto& s = toolkit::vs();
    // The doubled percent sign prints as one: a direct count of 15, lowered to 14 above, gives
    // "%.14g". For reals the smaller of 14 and 7, less one, gives "%.6g", so a real never shows
    // more digits than a double.
    s.double_format = toolkit::format_text("%%.%dg", dbl);
    s.real_format = toolkit::format_text("%%.%dg", std::min(dbl, single) - 1);
    if (through_buffer) UxValueRemove("Dummy");
}

// The tidy rules of a formatted real or double.
std::string tidy(std::string text) {
    // Makes a number text recognisable as a real: "2" becomes "2.0" and "1e+20" becomes "1.0e+20",
    // while "0.25" stays as it is. The exponent is split off first so that its zeros are not
    // trimmed with those of the mantissa.
    std::string mantissa = text, exponent;
    const auto e = text.find_first_of("eE");
    if (e != std::string::npos) {
        mantissa = text.substr(0, e);
        exponent = text.substr(e);
    }
    // Zeros are trimmed only behind a decimal point; without this test "100" would shrink to "1".
    if (mantissa.find('.') != std::string::npos)
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa += '0';
    else if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    // An exponent made of zeros alone, such as "e+00", changes nothing and is dropped.
    const bool keep = exponent.find_first_of("123456789") != std::string::npos;
    return keep ? mantissa + exponent : mantissa;
}

// snprintf with a format made by set_formats (a "%.Ng" of our own, never user text).
std::string with_format(const std::string& format, double value) {
    // Large enough for the formats in use: with 14 digits a long case such as
    // "-1.2345678901234e-100" takes 21 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return buffer;
}

}  // namespace

// Measures again even when formats exist, and unlike the lazy setting in UxRealFormat and
// UxDoubleFormat it includes the trip through the buffer, writing and removing "Dummy".
void UxNumberFormatsSet() { set_formats(true); }

std::string UxRealFormat() {
    // Sets both formats on first use without touching the buffer, so asking for a format has no
    // effect on stored values.
    if (toolkit::vs().real_format.empty()) set_formats(false);
    return toolkit::vs().real_format;
}

std::string UxDoubleFormat() {
    if (toolkit::vs().double_format.empty()) set_formats(false);
    return toolkit::vs().double_format;
}

std::string UxIntText(std::int32_t value) { return toolkit::format_text("%d", value); }
// The float is widened to double on its way to snprintf, where 0.1f is about 0.10000000149; the
// six digits of the real format bring it back to "0.1".
std::string UxRealText(float value) { return tidy(with_format(UxRealFormat(), value)); }
std::string UxDoubleText(double value) { return tidy(with_format(UxDoubleFormat(), value)); }

// ---- Reading numbers ------------------------------------------------------------------

std::vector<std::size_t> UxListNumberHits(const std::vector<std::string>& values, std::string_view typed) {
    // Compares by value and not by spelling: typed "1" hits "1.0", "1.00" and "1E0". Entries that
    // are not numbers are passed over, and a typed text that is not a number hits nothing. The
    // answers are indexes in list order, several when values repeat.
    std::vector<std::size_t> hits;
    double a = 0;
    if (!UxReadDouble(typed, a)) return hits;
    for (std::size_t i = 0; i < values.size(); ++i) {
        double b = 0;
        if (UxReadDouble(values[i], b) && a == b) hits.push_back(i);
    }
    return hits;
}

bool UxReadDouble(std::string_view text, double& value) {
    // The result is 0 on every failure, so callers never see an old value.
    value = 0;
    if (text.empty() || UxStrBlank(text)) return false;
    const char c0 = text[0];
    // The number has to start at the first character: " 5" is refused, although blanks after the
    // number are accepted further down.
    if (!(std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.' || c0 == '+' || c0 == '-'))
        return false;
    std::string s(text);
    for (char& c : s) {
        // The numeric code's D exponent becomes one that strtod knows: "1.5D3" is read as 1500.
        if (c == 'd' || c == 'D') c = 'e';
        // Only the characters of a decimal number (no hexadecimal, infinity or NaN).
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
              c == 'e' || c == 'E' || std::isspace(static_cast<unsigned char>(c))))
            return false;
    }
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Nothing was converted, as for a lone "+" or ".".
    if (end == s.c_str()) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Anything but white space after the number refuses the whole text, so "1 2" and "1.2.3" are
    // not read as their first part.
    if (*end) return false;
    // Overflow, as in "1e999", comes back from strtod as infinity and is refused here. The
    // comparison is strict, so the largest double itself is refused too.
    if (!(std::fabs(v) < 1.7976931348623157e308)) return false;
    value = v;
    return true;
}

bool UxReadReal(std::string_view text, float& value) {
    double v = 0;
    value = 0;
    // The range is tested while the number is still a double, because converting a value too large
    // for a float is not defined. "1e39" reads as a double but not as a real.
    if (!UxReadDouble(text, v) || !(std::fabs(v) < 3.4028234663852886e38)) return false;
    value = static_cast<float>(v);
    return true;
}

bool UxReadInt(std::string_view text, std::int32_t& value) {
    double v = 0;
    value = 0;
    if (!UxReadDouble(text, v)) return false;
    // Whole numbers are accepted in any spelling, so "3.0" gives 3 and "1e3" gives 1000, while
    // "2.5" is refused. Both limits are excluded, which makes 2147483646 the largest accepted
    // value and keeps the conversion below in range.
    if (v != std::floor(v) || !(v > -2147483647.0 && v < 2147483647.0)) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

namespace {
// Every link of the chain must hold, and the first one that fails decides: -1 for too low, -2 for
// too high. Kinds 1 and 3 exclude the bound, 2 and 4 include it, and other kinds set no limit.
// With a lower bound of 0, the value 0 fails under kind 1 and passes under kind 2. An empty chain
// accepts every number.
std::int32_t check_bounds(double v, const UxBoundsChain& bounds) {
    for (const auto& b : bounds) {
        if ((b.lower_kind == 1 && !(v > b.lower)) || (b.lower_kind == 2 && v < b.lower)) return -1;
        if ((b.upper_kind == 3 && !(v < b.upper)) || (b.upper_kind == 4 && v > b.upper)) return -2;
    }
    return 1;
}
}  // namespace

std::int32_t UxNumberCheck(std::string_view text, const UxBoundsChain& bounds) {
    double v = 0;
    // Answers 0 when the text is no number, which keeps it apart from 1 for accepted and the
    // negative answers for a broken bound.
    return UxReadDouble(text, v) ? check_bounds(v, bounds) : 0;
}

std::int32_t UxNumberCheckInt(std::string_view text, const UxBoundsChain& bounds) {
    std::int32_t v = 0;
    return UxReadInt(text, v) ? check_bounds(v, bounds) : 0;
}

std::int32_t UxNumberCheckReal(std::string_view text, const UxBoundsChain& bounds) {
    float v = 0;
    return UxReadReal(text, v) ? check_bounds(v, bounds) : 0;
}

std::int32_t UxNameValid(std::string_view text) {
    // The first character must be a letter or digit, later ones may also be "_" or "-": "A-1" is
    // valid, "-A" and an empty text are not.
    if (text.empty() || !std::isalnum(static_cast<unsigned char>(text[0]))) return 0;
    for (char c : text.substr(1))
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return 0;
    return 1;
}

// ---- Values as text ---------------------------------------------------------------------

std::string_view UxValueTypeLabel(std::int32_t value_type) {
    static constexpr std::string_view kNames[] = {"Integer", "Real",    "Double", "Name",
                                                  "Filename", "Dirname", "Text"};
    // Type numbers start at 1, so 1 gives "Integer" and 7 gives "Text". The order of the names
    // above is therefore part of the rule.
    return (value_type >= 1 && value_type <= 7) ? kNames[value_type - 1] : "??????";
}

namespace {
std::string stripped(std::string_view text) {
    auto t = UxStrTrim(text);
    return t ? *t : std::string();
}
}  // namespace

// Reads with the typed get for value_type and turns the result into text. The caller has to look
// at status as well as the text, because some text cases return a text together with a non-zero
// status.
std::optional<std::string> UxAiGetValAsText(std::string_view key, std::int32_t value_type,
                                            std::int32_t& status) {
    switch (value_type) {
        case kValueInteger: {
            std::int32_t v = 0;
            status = UxAiGetInt(key, v);
            return status == 0 ? std::optional<std::string>(UxIntText(v)) : std::nullopt;
        }
        case kValueReal: {
            float v = 0;
            status = UxAiGetReal(key, v);
            return status == 0 ? std::optional<std::string>(UxRealText(v)) : std::nullopt;
        }
        case kValueDouble: {
            double v = 0;
            status = UxAiGetDouble(key, v);
            return status == 0 ? std::optional<std::string>(UxDoubleText(v)) : std::nullopt;
        }
        case kValueName: case kValueFilename: case kValueDirname: case kValueText: {
            std::optional<std::string> v;
            status = UxAiGetText(key, v);
            // Status -4 does not stop the text types: what was read, or an empty text, is still
            // returned and the caller sees the -4.
            if (status != 0 && status != -4) return std::nullopt;
            // Plain text keeps its blanks; names and file names are stripped below.
            if (value_type == kValueText) return v ? *v : std::string();
            std::string s = stripped(v ? *v : std::string());
            if (value_type == kValueName) {
                // An invalid name is still returned, so that the caller can show it, but with
                // status -11. An empty name also ends here.
                if (UxNameValid(s) == 0) status = -11;
                return s;
            }
            // An empty file or directory name is returned as one blank.
            return s.empty() ? std::string(" ") : s;
        }
        default:
            status = -7;
            toolkit::issue_message(
                toolkit::kChannelError,
                "UxAiGetValAsText called with illegal fieldtype:" +
                    toolkit::format_text(" %d and Ident ", value_type) +
                    (key.data() ? std::string(key) : std::string("NULL")));
            // An illegal type is a calling error: it is reported on the error channel as well as
            // through status -7.
            return std::nullopt;
    }
}

std::optional<TextList> UxAiGetVecAsText(std::string_view key, std::int32_t value_type,
                                         std::int32_t& count, std::int32_t& status) {
    // Stays 0 on every path that returns no list.
    count = 0;
    if (key.empty()) {
        status = -10;
        return std::nullopt;
    }
    TextList out;
    switch (value_type) {
        case kValueInteger: {
            std::vector<std::int32_t> v;
            status = UxAiGetIntVec(key, v);
            for (auto x : v) out.push_back(UxIntText(x));
            break;
        }
        case kValueReal: {
            std::vector<float> v;
            status = UxAiGetRealVec(key, v);
            for (auto x : v) out.push_back(UxRealText(x));
            break;
        }
        case kValueDouble: {
            std::vector<double> v;
            status = UxAiGetDoubleVec(key, v);
            for (auto x : v) out.push_back(UxDoubleText(x));
            break;
        }
        case kValueName: case kValueFilename: case kValueDirname: case kValueText:
            status = UxAiGetTextVec(key, out);
            if (value_type != kValueText)
                for (auto& t : out) t = stripped(t);
            break;
        default:
            status = -7;
            toolkit::issue_message(toolkit::kChannelError,
                                   "UxAiGetVecAsText called with illegal fieldtype:" +
                                       toolkit::format_text(" %d and Ident ", value_type) +
                                       std::string(key));
            return std::nullopt;
    }
    // Stricter than the single-value routine: any non-zero status, -4 included, gives no list, and
    // partly filled texts are dropped.
    if (status != 0) return std::nullopt;
    count = static_cast<std::int32_t>(out.size());
    return out;
}

// The reading comes before the put, so a text that does not fit the type answers -11 and leaves
// the stored value alone. A missing key or text answers -10, an unknown type -7, and otherwise the
// answer is the status of the put.
std::int32_t UxAiPutTextAsVal(std::optional<std::string_view> key, std::int32_t value_type,
                              std::optional<std::string_view> text) {
    if (!key || !text) return -10;
    switch (value_type) {
        case kValueInteger: {
            std::int32_t v = 0;
            return UxReadInt(*text, v) ? UxAiPutInt(*key, v) : -11;
        }
        case kValueReal: {
            float v = 0;
            return UxReadReal(*text, v) ? UxAiPutReal(*key, v) : -11;
        }
        case kValueDouble: {
            double v = 0;
            return UxReadDouble(*text, v) ? UxAiPutDouble(*key, v) : -11;
        }
        case kValueName:
            // The text is checked as it stands, without stripping, so a name with a leading or
            // trailing blank is refused.
            return UxNameValid(*text) ? UxAiPutText(*key, *text) : -11;
        case kValueFilename: case kValueDirname: case kValueText:
            return UxAiPutText(*key, *text);
        default:
            return -7;
    }
}

std::int32_t UxAiPutTextsAsVec(std::optional<std::string_view> key, std::int32_t value_type,
                               const std::optional<TextList>& texts) {
    if (!key || !texts) return -10;
    // An empty list is no error and stores nothing: an earlier value under the key stays.
    if (texts->empty()) return 0;
    // A single blank is the agreed way to say "undefined": the value is replaced by the marker.
    // With two or more texts a blank has no such meaning.
    if (texts->size() == 1 && (*texts)[0] == " ") {
        UxValueUndefine(*key);
        return 0;
    }
    switch (value_type) {
        case kValueInteger: {
            // All texts are converted into a local vector first, so one unreadable text anywhere
            // answers -11 before the buffer has been touched. The real and double cases work the
            // same way.
            std::vector<std::int32_t> v(texts->size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!UxReadInt((*texts)[i], v[i])) return -11;
            return UxAiPutIntVec(*key, v);
        }
        case kValueReal: {
            std::vector<float> v(texts->size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!UxReadReal((*texts)[i], v[i])) return -11;
            return UxAiPutRealVec(*key, v);
        }
        case kValueDouble: {
            std::vector<double> v(texts->size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!UxReadDouble((*texts)[i], v[i])) return -11;
            return UxAiPutDoubleVec(*key, v);
        }
        case kValueName: case kValueFilename: case kValueDirname: case kValueText:
            return UxAiPutTexts(*key, *texts);
        default:
            return -7;
    }
}

// ---- Picks ---------------------------------------------------------------------------------

bool UxItemPickable(Item& item) {
    // Without a pick routine there is nothing to call, so the remaining tests are not needed.
    if (!item.cbk_pck) return false;
    if (!UxStateAllows(item) || !UxAppStateAllows(item)) return false;
    if (item.obsolete) return false;
    if (item.validate && item.validate_state == 0) return false;
    // Walks up to the enclosing dialog box. An option or radio button on the way that is not its
    // parent's current child means the item lies in a branch not chosen at present, and cannot be
    // picked for. The walk starts at the parent, so the item's own type is not tested here.
    for (Item* p = item.parent; p && p->type != kDialogBox && p->type != kAttDialogBox; p = p->parent) {
        if ((p->type == kOptionButton || p->type == kRadioButton) && p->parent &&
            p->parent->current_child != p)
            return false;
    }
    const bool menu_kind =
        item.type == kMenuButton || item.type == kPullDown || item.type == kPushButton;
    // Menu items with the line flag are pickable only when they belong to a dialog.
    if (menu_kind && !UxItemDialog(&item) && item.line) return false;
    return true;
}

// Keeps plain pointers: the item must stay alive for as long as it is armed or remembered.
void UxPickArm(Item* item, std::int32_t mode) {
    auto& p = toolkit::pick_state();
    p.armed = item;
    p.mode = mode;
    // Mode 1 is the line mode. It leaves the remembered item alone, so UxPickRearm can later
    // return to the item armed for graphics before.
    if (mode != 1) p.remembered = item;
}

void UxPickRearm(std::int32_t flag) {
    auto& p = toolkit::pick_state();
    // Disarms in every case; only flag 1 may bring the remembered item back, and only if it is
    // still pickable now, since its state can have changed since it was armed.
    p.armed = nullptr;
    if (flag == 1 && p.remembered && UxItemPickable(*p.remembered)) {
        p.armed = p.remembered;
        p.mode = 0;
    }
}

std::int32_t UxCbkPick(std::int32_t line_firing, Item* item) {
    auto& p = toolkit::pick_state();
    auto& f = toolkit::firing_state();
    // A pick that arrives during a callback is turned away with 1, so pick callbacks do not nest
    // and the buffer of the running one is not cleared.
    if (!item || UxCbkInCallback()) return 1;
    (void)line_firing;
    toolkit::select_wenlox();
    // Cleared before the item's values and the pick data go in, so the program's routine finds
    // nothing left over from earlier calls.
    BfBufClear();
    UxValuesPut(item);
    static constexpr const char* kButtons[] = {"Left", "Middle", "Right"};
    static constexpr const char* kKeys[] = {"None", "Shift", "Ctrl"};
    std::int32_t rc = 0;
    // The statuses are joined with OR, so a single failed put is enough to make rc non-zero; the
    // check follows after the last one.
    rc |= UxAiPutText("PickIdent", item->ident.empty() ? std::string(" ") : item->ident.front());
    rc |= UxAiPutInt("PickWindow", p.window);
    // The clamp keeps the index inside the table: 1 to 3 choose the three names, and a number
    // outside goes to the nearest end, so 5 gives "Right".
    rc |= UxAiPutText("PickButton", kButtons[std::clamp(p.button, 1, 3) - 1]);
    rc |= UxAiPutText("PickKeyboard", kKeys[std::clamp(p.key_state, 1, 3) - 1]);
    rc |= UxAiPutInt("PickX", p.x);
    rc |= UxAiPutInt("PickY", p.y);
    rc |= UxAiPutText("PickMode", p.mode == 1 ? "Line" : "Graphics");
    if (rc != 0 || f.abort) {
        // The abort request is used up here, otherwise it would also stop the next pick.
        f.abort = false;
        return 1;
    }
    const std::string routine = item->cbk_pck ? *item->cbk_pck : std::string("CBKPCK");
    const std::int32_t answer = UxCallByName(routine, UxCbkActionTxt(*item, kFirePick));
    if (answer == -1) (void)UxExit(1);
    UxValuesTake(item);
    // Emptied before the answer is read, so that hits of an earlier pick are not taken for new
    // ones when the routine supplies none.
    p.hit_values.clear();
    p.hit_descriptions.clear();
    TextList values, descriptions;
    const bool have = UxAiGetTextVec("PickHitValue", values) == 0;
    if (have) p.hit_values = values;
    // Descriptions are kept only when there is one for each value; otherwise the hits are shown by
    // value.
    if (UxAiGetTextVec("PickHitDesc", descriptions) == 0 && descriptions.size() == values.size())
        p.hit_descriptions = descriptions;
    // The routine's answer counts only if it also delivered "PickHitValue". An answer of 0 without
    // hits is returned as 1, which UxGraPointPicked treats as no pick.
    if (answer != 1 && have) {
        if (toolkit::hooks().refill_lists) toolkit::hooks().refill_lists(*item);
        return answer;
    }
    return 1;
}

void UxGraPointPicked(std::int32_t window, std::int32_t x, std::int32_t y, std::int32_t button,
                      std::int32_t key_state) {
    auto& p = toolkit::pick_state();
    if (!p.armed) return;
    // Stored in the shared state because UxCbkPick takes the place, button and key from there and
    // not from its arguments.
    p.window = window;
    p.x = x;
    p.y = y;
    p.button = button;
    p.key_state = key_state;
    // Held locally, so the steps after the callback still deal with the item that was armed when
    // the pick came, even if the callback arms another.
    Item* item = p.armed;
    const std::int32_t answer = UxCbkPick(0, item);
    // Only answer 0 with at least one hit goes on. From here the first hit alone is used, even
    // when there are several.
    if (answer != 0 || p.hit_values.empty()) return;
    const std::string& shown =
        p.hit_descriptions.empty() ? p.hit_values.front() : p.hit_descriptions.front();
    toolkit::issue_message(toolkit::kChannelInformation, "Picked: " + shown);
    auto& h = toolkit::hooks();
    // Outside line mode the value goes to the armed item, which must be an input field or a list
    // box. If the hook is absent or refuses for one of these, no message is issued.
    if (p.mode != 1) {
        const bool taken = (item->type == kInputField || item->type == kListBox) &&
                           h.pick_value_to_item && h.pick_value_to_item(*item, p.hit_values.front());
        if (!taken && item->type != kInputField && item->type != kListBox) {
            // An armed item of a type that cannot take a picked value: reported, and
            // the program goes on.
            toolkit::issue_message(
                toolkit::kChannelError,
                toolkit::format_text("Node of type %s has been armed ,",
                                     std::string(UxItemTypeName(item->type)).c_str()) +
                    "for pick, but not implemented " + "in UxGraPointPicked\n");
            // Leaves before the dialog request below is handled, so that request stays pending.
            return;
        }
    } else if (h.pick_to_line_mode) {
        h.pick_to_line_mode(p.hit_values.front());
    }
    auto& f = toolkit::firing_state();
    if (f.open_dialog && h.open_dialog) {
        // The name is copied and the request cleared before the hook runs. Clearing it afterwards
        // would wipe out a new request made while the dialog opens.
        const std::string d = *f.open_dialog;
        f.open_dialog.reset();
        h.open_dialog(d);
    }
}

// ---- Debug menu ---------------------------------------------------------------------------

void UxDebugVisCbk(std::optional<std::string_view> action_text, std::int32_t& status) {
    Item* debug = toolkit::debug_pulldown();
    // Assumes failure: only a known action with a pulldown present reaches the 0 at the end.
    status = 1;
    if (!action_text || !debug) return;
    bool hide;
    if (*action_text == "Dbg+Vis+Acc") hide = false;
    else if (*action_text == "Dbg+Hid+Acc") hide = true;
    else return;
    // Hiding works through the obsolete flag. The menu bar is refreshed only when the flag really
    // changes, but repeating the same action still answers 0.
    const bool changed = debug->obsolete != hide;
    debug->obsolete = hide;
    if (changed && toolkit::hooks().menu_bar_refresh) toolkit::hooks().menu_bar_refresh();
    status = 0;
}

void UxDebugCbkCbk(std::optional<std::string_view> action_text, std::int32_t& status) {
    // The position in each table is the level number, so "All" means 2 for the trace and print
    // switches and 3 for the buffer dump. Both directions rely on this: "Dbg+Cbk+Upd" turns levels
    // into words, "Dbg+Cbk+Acc" turns words back into levels.
    static constexpr const char* kTrace[] = {"Off", "Error", "All"};
    static constexpr const char* kDump[] = {"Off", "From WenLox", "To WenLox", "All"};
    status = 0;
    if (action_text && *action_text == "Dbg+Cbk+Upd") {
        // The clamp guards the table against a level outside its range. A failed put only warns,
        // and the other fields are still filled.
        if (UxAiPutText("Header", kTrace[std::clamp(UxCbkTraceLevel(), 0, 2)]) != 0)
            toolkit::issue_message(toolkit::kChannelWarning, "Cannot set default Header value\n");
        if (UxAiPutText("XSPr", kTrace[std::clamp(UxXsPrintSwitch(), 0, 2)]) != 0)
            toolkit::issue_message(toolkit::kChannelWarning, "Cannot set default XS print switch\n");
        if (UxAiPutText("Buffer", kDump[std::clamp(UxBufferDumpSwitch(), 0, 3)]) != 0)
            toolkit::issue_message(toolkit::kChannelWarning,
                                   "Cannot set default data buffer dump switch\n");
        return;
    }
    if (action_text && *action_text == "Dbg+Cbk+Acc") {
        // Compares exactly, case included, and answers -1 for a word that is not in the table.
        auto level_of = [](const std::string& t, auto& names, int n) {
            for (int k = 0; k < n; ++k)
                if (t == names[k]) return k;
            return -1;
        };
        std::optional<std::string> text;
        if (UxAiGetText("Header", text) == 0 && text) {
            const int k = level_of(*text, kTrace, 3);
            // An unknown word leaves the trace level as it is, whereas the two switches below fall
            // back to 0, "Off". Setting and message are skipped when nothing changes.
            if (k >= 0 && k != UxCbkTraceLevel()) {
                UxCbkTraceLevelSet(k);
                toolkit::issue_message(toolkit::kChannelInformation,
                                       "Setting Callback Header Debug option to: " + *text);
            }
        } else {
            // A field that cannot be read is reported and the next one is still handled; status
            // stays 0.
            toolkit::issue_message(toolkit::kChannelError, "Cannot get Header value\n");
        }
        if (UxAiGetText("XSPr", text) == 0 && text) {
            const int k = std::max(level_of(*text, kTrace, 3), 0);
            if (k != UxXsPrintSwitch()) {
                UxXsPrintSwitchSet(k);
                toolkit::issue_message(toolkit::kChannelInformation,
                                       "Setting XS print switch to: " + *text);
            }
        } else {
            toolkit::issue_message(toolkit::kChannelError, "Cannot get XS print switch\n");
        }
        if (UxAiGetText("Buffer", text) == 0 && text) {
            const int k = std::max(level_of(*text, kDump, 4), 0);
            if (k != UxBufferDumpSwitch()) {
                UxBufferDumpSwitchSet(k);
                toolkit::issue_message(toolkit::kChannelInformation,
                                       "Setting data buffer dump switch to: " + *text);
            }
        } else {
            toolkit::issue_message(toolkit::kChannelError, "Cannot get data buffer dump switch\n");
        }
        return;
    }
    toolkit::issue_message(toolkit::kChannelError,
                           std::string("UxDebugCbkCbk called with ") +
                               (action_text ? "illegal Action: " + std::string(*action_text)
                                            : std::string("NULL Action text")) +
                               "\n");
    // Reached only for a missing or unknown action text, since both known actions return earlier.
    status = 1;
}
