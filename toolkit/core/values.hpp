// toolkit/core/values.hpp
//
// Values as the toolkit sees them: typed access to the data buffer "WenLox" with the
// undefined marks, conversions between values and texts with the number formats
// fixed at start-up, reading numbers from text, the handling of a point picked in a
// graphics window, and the toolkit's debug menu.
//
// The typed access routines select "WenLox" and answer the mapped status of the
// dialog-value routines (0, 1 no value, -2 wrong type, -3, -4, -5, -90, -99); the
// text conversions also answer -7 illegal value type, -10 a name or value missing,
// -11 not a valid value of the type.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/strings.hpp"

struct Item;

// ---- Typed access ------------------------------------------------------------------
std::int32_t UxAiGetInt(std::string_view key, std::int32_t& value);
std::int32_t UxAiGetSwitch(std::string_view key, std::int32_t& value);  // non-zero reads 1
std::int32_t UxAiGetReal(std::string_view key, float& value);
std::int32_t UxAiGetDouble(std::string_view key, double& value);
std::int32_t UxAiGetText(std::string_view key, std::optional<std::string>& value);
std::int32_t UxAiGetIntVec(std::string_view key, std::vector<std::int32_t>& values);
std::int32_t UxAiGetRealVec(std::string_view key, std::vector<float>& values);
std::int32_t UxAiGetDoubleVec(std::string_view key, std::vector<double>& values);
std::int32_t UxAiGetTextVec(std::string_view key, TextList& values);
// The texts under key (absent texts as empty texts); empty when there are none.
TextList UxAiGetTexts(std::string_view key);
// Puts remove the key's undefined mark first.
std::int32_t UxAiPutInt(std::string_view key, std::int32_t value);
std::int32_t UxAiPutReal(std::string_view key, float value);
std::int32_t UxAiPutDouble(std::string_view key, double value);
std::int32_t UxAiPutText(std::string_view key, std::string_view value);
std::int32_t UxAiPutIntVec(std::string_view key, const std::vector<std::int32_t>& values);
std::int32_t UxAiPutRealVec(std::string_view key, const std::vector<float>& values);
std::int32_t UxAiPutDoubleVec(std::string_view key, const std::vector<double>& values);
std::int32_t UxAiPutTexts(std::string_view key, const TextList& values);

// 1 when the key or its undefined mark is in the buffer.
std::int32_t UxValueGiven(std::string_view key);
// The buffer's type name of the key, "UND" when only its undefined mark is there,
// none when neither.
std::optional<std::string> UxValueTypeName(std::string_view key);
void UxValueUndefine(std::string_view key);
void UxValueRemove(std::string_view key);

// ---- Values as text --------------------------------------------------------------------
// "Integer", "Real", "Double", "Name", "Filename", "Dirname", "Text", "??????".
std::string_view UxValueTypeLabel(std::int32_t value_type);
std::optional<std::string> UxAiGetValAsText(std::string_view key, std::int32_t value_type,
                                            std::int32_t& status);
std::optional<TextList> UxAiGetVecAsText(std::string_view key, std::int32_t value_type,
                                         std::int32_t& count, std::int32_t& status);
std::int32_t UxAiPutTextAsVal(std::optional<std::string_view> key, std::int32_t value_type,
                              std::optional<std::string_view> text);
std::int32_t UxAiPutTextsAsVec(std::optional<std::string_view> key, std::int32_t value_type,
                               const std::optional<TextList>& texts);

// The number text of a value: integers "%d"; reals and doubles with the number
// formats, tidied (2.50 gives 2.5, 100000 gives 100000.0, 1e+06 gives 1.0e+06).
std::string UxIntText(std::int32_t value);
std::string UxRealText(float value);
std::string UxDoubleText(double value);

// The number formats ("%.6g" and "%.14g" on this system), fixed at start-up.
void UxNumberFormatsSet();
std::string UxRealFormat();
std::string UxDoubleFormat();

// Reading numbers from text: false when the text is not a number of the kind.
bool UxReadDouble(std::string_view text, double& value);
bool UxReadReal(std::string_view text, float& value);
bool UxReadInt(std::string_view text, std::int32_t& value);
// The entries of a list of numbers whose value equals the typed number (30 is the
// entry "30.0", 0.00 the entry "0.0"); none when the text is not a number.
std::vector<std::size_t> UxListNumberHits(const std::vector<std::string>& values, std::string_view typed);

// A chain of bounds: lower kind 1 (must exceed) or 2 (must not be below), upper kind
// 3 (must stay below) or 4 (must not exceed); other kinds do not bound.
struct UxBounds {
    std::int32_t lower_kind = 0;
    std::int32_t upper_kind = 0;
    double lower = 0;
    double upper = 0;
};
using UxBoundsChain = std::vector<UxBounds>;
// 1 valid, 0 not a number, -1 below the lower bound, -2 above the upper bound.
std::int32_t UxNumberCheck(std::string_view text, const UxBoundsChain& bounds);
std::int32_t UxNumberCheckInt(std::string_view text, const UxBoundsChain& bounds);
std::int32_t UxNumberCheckReal(std::string_view text, const UxBoundsChain& bounds);
std::int32_t UxNameValid(std::string_view text);

// ---- Picks ------------------------------------------------------------------------------
void UxPickArm(Item* item, std::int32_t mode);
void UxPickRearm(std::int32_t flag);
bool UxItemPickable(Item& item);
void UxGraPointPicked(std::int32_t window, std::int32_t x, std::int32_t y, std::int32_t button,
                      std::int32_t key_state);
std::int32_t UxCbkPick(std::int32_t line_firing, Item* item);

// ---- Debug menu (kind 2) -------------------------------------------------------------------
void UxDebugVisCbk(std::optional<std::string_view> action_text, std::int32_t& status);
void UxDebugCbkCbk(std::optional<std::string_view> action_text, std::int32_t& status);

namespace toolkit {

struct PickState {
    Item* armed = nullptr;
    std::int32_t mode = 0;         // 1 line mode, else graphics
    Item* remembered = nullptr;    // the item armed last in graphics mode
    std::int32_t window = 0, x = 0, y = 0, button = 0, key_state = 0;
    TextList hit_values, hit_descriptions;
};
PickState& pick_state();

// The Debug pull-down of the menu bar, or none.
Item*& debug_pulldown();

void reset_values();

}  // namespace toolkit
