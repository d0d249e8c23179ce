// platform/edits/fortran_edits.hpp
//
// The Fortran edit library: numbers as text for the numeric code, written and read
// by the rules of the Fortran edit descriptors.
//
// It stands in for the internal formatted writes and reads of a Fortran run-time
// library: the output edits I, F, E, D, ES, G, L, A (with scale factor kP, sign
// control SP/SS and the three-digit exponent form), a small interpreter of format
// texts built at run time ("(1X,A,I5,1PE12.5,F8.2,2X,'text')"), the input rules of
// integer, real and logical fields, and list-directed reads of numbers from a text.
// The results match gfortran's: a value is converted from its exact binary value,
// rounded to nearest (ties to even), field overflow fills the field with asterisks,
// a negative zero keeps its minus sign, and NaN and infinities are written as
// "NaN", "Inf" / "Infinity".
//
// What it does not do: record I/O by unit number (platform/recio), the edits B, O,
// Z and EN, rounding modes other than the default, and user-defined derived-type I/O.
// Input fields follow BLANK='NULL' by default (blanks ignored), which is gfortran's
// default for internal files; Blanks::Zero gives the BZ rule.
//
// Status words (0 = success) use the numbers of the run-time file-error texts, so a
// caller can pass them on to the file-error text routine unchanged.
//
// Every function here is noexcept in effect: bad input or a bad format gives a
// status or asterisks, never an exception.
#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Status words -----------------------------------------------------------------

inline constexpr int kEditOk = 0;
inline constexpr int kEditEnd = -1;                 // end of the text (record) during a read
inline constexpr int kEditListSyntax = 59;          // list-directed input syntax error
inline constexpr int kEditInfiniteLoop = 60;        // values left but no data edit to take them
inline constexpr int kEditTypeMismatch = 61;        // format/variable-type mismatch
inline constexpr int kEditFormatSyntax = 62;        // syntax error in the format text
inline constexpr int kEditOutputConversion = 63;    // output conversion error
inline constexpr int kEditInputConversion = 64;     // input conversion error (bad number)
inline constexpr int kEditRecordOverflow = 66;      // output overflows the record
inline constexpr int kEditTooMuchData = 67;         // input asks for more data than the record has

// How blanks inside a numeric input field are read.
enum class Blanks : std::uint8_t {
    Null,  // BN: blanks are ignored (default for internal files)
    Zero,  // BZ: blanks other than leading blanks are zeros
};

// ---- Output edits into a field ----------------------------------------------------
// Each writes exactly field.size() characters (the field width w). A value that does
// not fit fills the field with '*' and the function returns false; true otherwise.

// Iw.m: an integer right-justified, with at least m digits (m < 0: no minimum; m = 0 and
// value 0 give an all-blank field).
bool edit_i(std::span<char> field, std::int64_t value, int m = -1);
// Fw.d with scale factor k (the value is shown times 10**k).
bool edit_f(std::span<char> field, double value, int d, int scale = 0);
// Ew.d (e = 0) or Ew.dEe with scale factor k. Without Ee an exponent of three digits
// takes the form "+ddd" (no letter); beyond three digits the field is asterisks. A scale
// factor outside -d < k < d+2 (d > 0 for k = 0) also gives asterisks.
bool edit_e(std::span<char> field, double value, int d, int scale = 0, int e = 0);
// Dw.d: as Ew.d with the letter 'D'.
bool edit_d(std::span<char> field, double value, int d, int scale = 0);
// ESw.d or ESw.dEe: scientific form, one non-zero digit before the point.
bool edit_es(std::span<char> field, double value, int d, int e = 0);
// Gw.d or Gw.dEe: F form followed by blanks when the magnitude allows, else E form with
// the scale factor (the scale factor has no effect on the F form). The magnitude test
// runs in the value's precision, so a float goes to the float overload.
bool edit_g(std::span<char> field, double value, int d, int scale = 0, int e = 0);
bool edit_g(std::span<char> field, float value, int d, int scale = 0, int e = 0);
// Lw: w-1 blanks and 'T' or 'F'.
bool edit_l(std::span<char> field, bool value);
// Aw: a text shorter than w is right-justified, a longer one keeps its leftmost w
// characters. Always returns true.
bool edit_a(std::span<char> field, std::string_view text);

// ---- Output edits as new strings ----------------------------------------------------
// The same edits giving a string of width w. w = 0 gives the minimal width for I, F and
// L (the I0, F0.d and L0 edits); for the other edits w = 0 gives an empty string.

std::string edit_i(std::int64_t value, int w, int m = -1);
std::string edit_f(double value, int w, int d, int scale = 0);
std::string edit_e(double value, int w, int d, int scale = 0, int e = 0);
std::string edit_d(double value, int w, int d, int scale = 0);
std::string edit_es(double value, int w, int d, int e = 0);
std::string edit_g(double value, int w, int d, int scale = 0, int e = 0);
std::string edit_g(float value, int w, int d, int scale = 0, int e = 0);
std::string edit_l(bool value, int w);
std::string edit_a(std::string_view text, int w);

// ---- Input rules of single fields ------------------------------------------------------
// The field is the whole input field (w characters). An all-blank field reads as 0
// (false for L). Each returns 0 or kEditInputConversion; out is unchanged on failure.

// Iw input: optional sign and digits; blanks per the blank rule. Overflow is an error.
int read_int(std::string_view field, std::int32_t& out, Blanks blanks = Blanks::Null);
int read_int(std::string_view field, std::int64_t& out, Blanks blanks = Blanks::Null);
// Fw.d / Ew.d / Dw.d / Gw.d input (all the same): optional sign, digits with or without
// a point (no point: the last d digits are decimals), optional exponent "E+n", "D-n",
// "Q n" or a signed number alone ("1.5+3"); an exponent value above 9999 is an input
// conversion error (as gfortran has it). Without an exponent the value is divided by
// 10**k (scale factor k). Also "Inf", "Infinity", "NaN" and "NaN(...)".
// The text is converted straight to the target precision (one rounding).
int read_real(std::string_view field, int d, double& out, int scale = 0,
              Blanks blanks = Blanks::Null);
int read_real(std::string_view field, int d, float& out, int scale = 0,
              Blanks blanks = Blanks::Null);
// The same field read in both precisions at once, each value as read_real gives it
// (blank rule BN, no scale factor); a field of the common form (blanks, a sign, digits
// with a point, an exponent "E" or "e" with a sign and at most four digits) is read
// without the general parse. 0 or kEditInputConversion (both values unchanged).
int read_real_pair(std::string_view field, int d, float& single, double& dbl);
// Lw input: optional blanks, optional '.', then 'T'/'t' or 'F'/'f' (the rest ignored).
int read_logical(std::string_view field, bool& out);

// ---- Values for the format interpreter -------------------------------------------------

// One output list item. Texts are views: the caller keeps them alive during the call
// (do not keep an EditValue made from a temporary string).
struct EditValue {
    enum class Kind : std::uint8_t { Integer, Real, Double, Text, Logical };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    double real = 0.0;  // Real (single precision, converted exactly) and Double
    std::string_view text;
    bool logical = false;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    EditValue(T v) : kind(Kind::Integer), integer(static_cast<std::int64_t>(v)) {}
    EditValue(float v) : kind(Kind::Real), real(v) {}
    EditValue(double v) : kind(Kind::Double), real(v) {}
    EditValue(std::string_view v) : kind(Kind::Text), text(v) {}
    EditValue(const char* v) : kind(Kind::Text), text(v) {}
    EditValue(const std::string& v) : kind(Kind::Text), text(v) {}
    EditValue(bool v) : kind(Kind::Logical), logical(v) {}
};

// One input list item: a reference to the variable that receives the value. A text
// target is a blank-padded buffer whose size is the variable's declared length.
struct ReadTarget {
    enum class Kind : std::uint8_t { Int32, Int64, Real, Double, Text, Logical };
    Kind kind;
    void* ptr = nullptr;
    std::span<char> text;

    ReadTarget(std::int32_t& v) : kind(Kind::Int32), ptr(&v) {}
    ReadTarget(std::int64_t& v) : kind(Kind::Int64), ptr(&v) {}
    ReadTarget(float& v) : kind(Kind::Real), ptr(&v) {}
    ReadTarget(double& v) : kind(Kind::Double), ptr(&v) {}
    ReadTarget(bool& v) : kind(Kind::Logical), ptr(&v) {}
    ReadTarget(std::span<char> v) : kind(Kind::Text), text(v) {}
    ReadTarget(std::string& v) : kind(Kind::Text), text(v) {}
};

// ---- Format interpreter -------------------------------------------------------------
// Format texts: "(" items ")" with items separated by commas (a comma may be left out
// where the items stay distinct, as after a P or next to '/'; a trailing comma before ')'
// is accepted; text after the closing ')' has no effect), each item one of
//   [r]Iw[.m] [r]Fw.d [r]Ew.d[Ee] [r]Dw.d [r]ESw.d[Ee] [r]Gw.d[Ee] [r]Lw [r]A[w]
//   [r](items)   nX  Tn  TLn  TRn  kP  SP SS S  BN BZ  /  :
//   'text' or "text" (doubled quote inside)   nHtext
// Letters in either case, blanks ignored outside texts. I, F and L accept w = 0 for
// the minimal width (I0, F0.d, L0). G edits integers as Iw, logicals as Lw and
// texts as Aw. When the list outlasts the format, the format reverts to the group
// closing last (or the whole format) and a new record begins. Output items of the wrong
// kind for their edit give kEditTypeMismatch; a bad format (also an E edit whose scale
// factor does not suit its d, as E12.0 or Gw.0 with a real and no positive scale factor)
// gives kEditFormatSyntax; values left over with no data edit in the format give
// kEditInfiniteLoop. A runaway format (a record beyond 1 MiB, repeat counts that would
// walk more than 4 million items or group and '/' repetitions, or more than 65,536
// records) stops with kEditRecordOverflow.

// Writes the values into one record. A '/' or a format reversion (more than one
// record) gives kEditRecordOverflow; out holds the first record.
int format_record(std::string_view format, std::span<const EditValue> values,
                  std::string& out);
int format_record(std::string_view format, std::initializer_list<EditValue> values,
                  std::string& out);
// Writes the values into a fixed-length record (a CHARACTER variable): the text is
// blank-padded to record.size(); a longer text gives kEditRecordOverflow (the record
// keeps what fits).
int format_record(std::string_view format, std::span<const EditValue> values,
                  std::span<char> record);
int format_record(std::string_view format, std::initializer_list<EditValue> values,
                  std::span<char> record);
// Writes the values into as many records as the format asks for (one per '/' or
// reversion), appended to records.
int format_records(std::string_view format, std::span<const EditValue> values,
                   std::vector<std::string>& records);

// Reads the targets from one record with a format (an internal formatted read). A field
// that runs past the end of the record is shortened to what is there (an A field is
// padded with blanks). A record the format would leave by '/' or reversion gives
// kEditEnd; a quoted text in an input format gives kEditFormatSyntax. Returns 0,
// kEditInputConversion, kEditFormatSyntax, kEditTypeMismatch or kEditEnd; the targets
// read before the failing one keep their new values.
int read_record(std::string_view format, std::string_view record,
                std::span<const ReadTarget> targets, Blanks blanks = Blanks::Null);
int read_record(std::string_view format, std::string_view record,
                std::initializer_list<ReadTarget> targets, Blanks blanks = Blanks::Null);

// ---- List-directed input ---------------------------------------------------------------
// Reads values separated by blanks and/or one comma ("1.5, 2 3e4"), with "r*value"
// repeats, null values ("," "," or "r*") that leave the target unchanged, and '/'
// ending the read (the remaining targets are unchanged). Texts may be quoted with
// ' or " (doubled quote inside) or, when they hold no separator, unquoted; a quote left
// open takes the rest of the text and gives kEditEnd. Integers reject a real form.
// Returns 0; kEditEnd when the text ends before every target got a value or null;
// kEditListSyntax ("0*", a bad quote) / kEditInputConversion (a bad number) for a bad
// item. count (when
// given) receives the number of targets that got a value or a null, up to the end or
// the error.

int read_list(std::string_view text, std::span<const ReadTarget> targets,
              int* count = nullptr);
int read_list(std::string_view text, std::initializer_list<ReadTarget> targets,
              int* count = nullptr);
// Reads values.size() reals.
int read_list(std::string_view text, std::span<double> values, int* count = nullptr);

}  // namespace platform
