// toolkit/buffers/dialog_values.hpp
//
// Dialog values for the numeric code. Command routines read the values of the
// dialog that fired them, and write values back, by identifier through the XS
// routines, which work on the toolkit's buffer "WenLox" (exact keys). Texts are
// fixed-length blank-padded buffers (a span's size is the declared length); a
// text vector is a span of such texts, each std::string's size its declared length.
// Logical values: true -1, false 0.
//
// Statuses of the XS routines: 0 success, 1 no value under the key, -2 another type,
// -3 index out of range or vector longer than the space given, -4 a text cut, -5 texts
// of a vector cut, -90 any other failure, -99 out of storage.
//
// The BF layer converts texts and calls the store on the current buffer without
// mapping the status; the XS layer selects "WenLox", calls it, maps the status and
// clears the undefined marker after a successful write.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// ---- XS routines -------------------------------------------------------------------
void XSGTXT(std::string_view key, std::span<char> text, std::int32_t& status);
void XSGALT(std::string_view key, std::span<char> text, std::int32_t& status);
void XSPTXT(std::string_view key, std::string_view text, std::int32_t& status);
void XSPALT(std::string_view key, std::string_view text, std::int32_t& status);
void XSGINT(std::string_view key, std::int32_t& ival, std::int32_t& status);
void XSPINT(std::string_view key, std::int32_t ival, std::int32_t& status);
void XSGLOG(std::string_view key, std::int32_t& lval, std::int32_t& status);
void XSPLOG(std::string_view key, std::int32_t lval, std::int32_t& status);
void XSGREA(std::string_view key, float& rval, std::int32_t& status);
void XSPREA(std::string_view key, float rval, std::int32_t& status);
void XSGDBL(std::string_view key, double& dval, std::int32_t& status);
void XSPDBL(std::string_view key, double dval, std::int32_t& status);
// At most maxn values (and never more than values holds); n the number delivered.
void XSGIVC(std::string_view key, std::span<std::int32_t> values, std::int32_t maxn,
            std::int32_t& n, std::int32_t& status);
void XSGRVC(std::string_view key, std::span<float> values, std::int32_t maxn, std::int32_t& n,
            std::int32_t& status);
void XSGTVC(std::string_view key, std::span<std::string> texts, std::int32_t maxn,
            std::int32_t& n, std::int32_t& status);
// The index-th text (from 1) of a text vector, or index 1 of a text value.
void XSGTV1(std::string_view key, std::int32_t index, std::span<char> text, std::int32_t& status);
void XSPIVC(std::string_view key, std::span<const std::int32_t> values, std::int32_t n,
            std::int32_t& nout, std::int32_t& status);
void XSPRVC(std::string_view key, std::span<const float> values, std::int32_t n,
            std::int32_t& nout, std::int32_t& status);
// "SetAppFlag", "ClrAppFlag", "SetAppState", "ClrAppState" request flag and state
// changes; any other what stores the texts as a text vector under that key.
void XSAPST(std::string_view what, std::span<const std::string> texts, std::int32_t n,
            std::int32_t& nout, std::int32_t& status);
void XSGNVL(std::string_view key, std::int32_t& n, std::int32_t& len, std::int32_t& status);
// Tests on action texts ("ACC", "UPD", "FIL", "PCK"), flags, states and value types.
std::int32_t XSTSTF(std::string_view what, std::string_view text);
void XSPTVL(std::string_view key, std::int32_t& status);
void XSPAPV(std::string_view key, std::int32_t ival, std::int32_t& status);
std::int32_t XSNEWT(std::int32_t ival);

// ---- BF routines (current buffer, status record left as the store set it) -----------
void BFGTXT(std::string_view key, std::span<char> text);
void BFPTXT(std::string_view key, std::string_view text);
void BFGINT(std::string_view key, std::int32_t& ival);
void BFPINT(std::string_view key, std::int32_t ival);
void BFGREA(std::string_view key, float& rval);
void BFPREA(std::string_view key, float rval);
void BFGDBL(std::string_view key, double& dval);
void BFPDBL(std::string_view key, double dval);
void BFGIVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<std::int32_t> values);
void BFGRVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<float> values);
void BFGTVC(std::string_view key, std::int32_t maxn, std::int32_t first, std::int32_t& n,
            std::span<std::string> texts);
void BFPIVC(std::string_view key, std::int32_t n, std::span<const std::int32_t> values);
void BFPRVC(std::string_view key, std::int32_t n, std::span<const float> values);
void BFPTVC(std::string_view key, std::int32_t n, std::span<const std::string> texts);
void BFGTV1(std::string_view key, std::int32_t index, std::span<char> text);
void BFGNVL(std::string_view key, std::int32_t& n);
void BFGTLN(std::string_view key, std::int32_t& len);

// The integer under "XS New Try" (0 when there is none).
std::int32_t UxNewTryGet();

// Debug switches: XS print switch 0 Off, 1 Error, 2 All; data buffer dump switch
// 0 Off, 1 From WenLox, 2 To WenLox, 3 All.
std::int32_t UxXsPrintSwitch();
void UxXsPrintSwitchSet(std::int32_t value);
std::int32_t UxBufferDumpSwitch();
void UxBufferDumpSwitchSet(std::int32_t value);

namespace toolkit {
// Name of the toolkit's data buffer.
inline constexpr std::string_view kWenLox = "WenLox";
// Selects "WenLox" (switching it to exact keys on its first selection).
void select_wenlox();
// Maps the status record to an XS status, issuing or discarding the message lines.
std::int32_t map_status();
// The undefined mark of a key: "UxUndefined_" + key.
std::string undefined_key(std::string_view key);
// Resets the switches and the first-selection mark (tests).
void reset_dialog_values();
}  // namespace toolkit
