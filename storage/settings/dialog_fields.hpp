// storage/settings/dialog_fields.hpp
//
// Moving values between dialog fields (entries of the toolkit's data buffer, named
// by identifier) and settings. Status: -1 the dialog has no such field, 0 done,
// 1 no value in the field, 2 toolkit failure, 3 option not among the alternatives
// or stored index out of range. A missing setting is reported by the settings
// routine and does not show in the status.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Field to setting.
void HXFRIC(std::string_view ident, std::string_view key, std::int32_t& value, std::int32_t& status);
void HXFRRC(std::string_view ident, std::string_view key, float& value, std::int32_t& status);
void HXFRDC(std::string_view ident, std::string_view key, double& value, std::int32_t& status);
// The text is blanked first and read at its length.
void HXFRTC(std::string_view ident, std::string_view key, std::span<char> value, std::int32_t& status);
// A toggle stores 1 when on, 0 when off; value is the toggle read (-1 on, 0 off).
void HXFRLC(std::string_view ident, std::string_view key, std::int32_t& value, std::int32_t& status);
// An option stores (position among the alternatives) - shift; position out.
void HXFRAL(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t count,
            std::span<const std::string_view> alternatives, std::int32_t& position,
            std::int32_t& status);

// Setting to field.
void HXTOIC(std::string_view ident, std::string_view key, std::int32_t& status);
void HXTORC(std::string_view ident, std::string_view key, std::int32_t& status);
void HXTODC(std::string_view ident, std::string_view key, std::int32_t& status);
void HXTOTC(std::string_view ident, std::string_view key, std::int32_t& status);
// The toggle is shown on when the value is 1.
void HXTOLC(std::string_view ident, std::string_view key, std::int32_t& status);
// Shows alternative (stored value + shift).
void HXPALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t count,
            std::span<const std::string_view> alternatives, std::int32_t& status);
