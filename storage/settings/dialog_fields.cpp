// storage/settings/dialog_fields.cpp
//
// The twelve transfer routines between dialog fields and settings.
#include "storage/settings/dialog_fields.hpp"

#include <algorithm>
#include <string>

#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Each transfer asks this first, so that a dialog without the field yields -1 and neither the
// setting nor the field is touched.
bool has_field(std::string_view ident) { return XSTSTF("IDENT", ident) != 0; }

// Status of a read from a field: 0 read, 1 no value, 2 any other failure.
std::int32_t read_status(std::int32_t toolkit_status) {
    // Toolkit status 1 is kept apart because an empty field is an ordinary case that callers may
    // want to accept. For example, 1 stays 1, while 5 and -3 both become 2.
    if (toolkit_status == 0) return 0;
    return toolkit_status == 1 ? 1 : 2;
}

// Writing has no empty-field case, so any nonzero toolkit status becomes 2.
std::int32_t write_status(std::int32_t toolkit_status) { return toolkit_status == 0 ? 0 : 2; }

}  // namespace

// The pattern of the field-to-setting routines: clear the output, test for the field, read it, and
// change the setting only after a clean read. With status -1 the value is 0 and the setting keeps
// what it had.
void HXFRIC(std::string_view ident, std::string_view key, std::int32_t& value, std::int32_t& status) {
    value = 0;
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t ts = 0;
    XSGINT(ident, value, ts);
    status = read_status(ts);
    // HXCHIC has no status argument. If the key does not exist it writes a message and this
    // routine still returns 0.
    if (status == 0) HXCHIC(key, value);
}

void HXFRRC(std::string_view ident, std::string_view key, float& value, std::int32_t& status) {
    value = 0.0F;
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t ts = 0;
    XSGREA(ident, value, ts);
    status = read_status(ts);
    if (status == 0) HXCHRC(key, value);
}

void HXFRDC(std::string_view ident, std::string_view key, double& value, std::int32_t& status) {
    value = 0.0;
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t ts = 0;
    XSGDBL(ident, value, ts);
    status = read_status(ts);
    if (status == 0) HXCHDC(key, value);
}

void HXFRTC(std::string_view ident, std::string_view key, std::span<char> value, std::int32_t& status) {
    // The caller's buffer sets how much text is read. Blanking it first means that no old
    // characters remain when the field is absent.
    std::fill(value.begin(), value.end(), ' ');
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t ts = 0;
    XSGTXT(ident, value, ts);
    status = read_status(ts);
    // The whole buffer is passed on, trailing blanks included; HXCHTC fits it to the stored text
    // length.
    if (status == 0) HXCHTC(key, std::string_view(value.data(), value.size()));
}

void HXFRLC(std::string_view ident, std::string_view key, std::int32_t& value, std::int32_t& status) {
    value = 0;
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t ts = 0;
    XSGLOG(ident, value, ts);
    status = read_status(ts);
    // The caller gets the toggle as the toolkit gives it, while the setting gets 1 or 0. HXTOLC
    // relies on this form when it shows the setting again.
    if (status == 0) HXCHIC(key, value != 0 ? 1 : 0);
}

void HXFRAL(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t count,
            std::span<const std::string_view> alternatives, std::int32_t& position,
            std::int32_t& status) {
    position = 0;
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    // The chosen option is read into 80 blanks, which limits the option text that can be compared.
    std::string chosen(80, ' ');
    std::int32_t ts = 0;
    XSGALT(ident, chosen, ts);
    status = read_status(ts);
    if (status != 0) return;
    // The search is held to the alternatives really passed, even if count says more: count 10 with
    // 4 texts searches 4.
    const std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(alternatives.size()));
    position = TXTFND(chosen, alternatives, n);
    if (position > 0) {
        // Positions count from 1, and shift moves them to the numbering of the setting. With shift
        // 1, the third alternative is stored as 2; HXPALT adds the same shift to get back to 3, so
        // both calls for a field must use the same shift and list.
        HXCHIC(key, position - shift);
    } else {
        // The text read is not in the list, so the setting stays as it was.
        status = 3;
    }
}

void HXTOIC(std::string_view ident, std::string_view key, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t value = 0, ts = 0;
    // A missing setting leaves value at its starting 0, and that 0 is then shown in the field with
    // status 0. The same holds for the real, double, text and toggle routines below, with 0.0,
    // blanks or off.
    HXGEIC(key, value);
    XSPINT(ident, value, ts);
    status = write_status(ts);
}

void HXTORC(std::string_view ident, std::string_view key, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    float value = 0.0F;
    std::int32_t ts = 0;
    HXGERC(key, value);
    XSPREA(ident, value, ts);
    status = write_status(ts);
}

void HXTODC(std::string_view ident, std::string_view key, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    double value = 0.0;
    std::int32_t ts = 0;
    HXGEDC(key, value);
    XSPDBL(ident, value, ts);
    status = write_status(ts);
}

void HXTOTC(std::string_view ident, std::string_view key, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    // The buffer has the full stored length, so no part of the setting is lost before the field
    // gets it.
    std::string value(storage::kTextValueLength, ' ');
    std::int32_t ts = 0;
    HXGETC(key, value);
    XSPTXT(ident, value, ts);
    status = write_status(ts);
}

void HXTOLC(std::string_view ident, std::string_view key, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t value = 0, ts = 0;
    HXGEIC(key, value);
    // Just the value 1 shows as on, sent as -1; 0, 2 or any other stored number shows as off.
    XSPLOG(ident, value == 1 ? -1 : 0, ts);
    status = write_status(ts);
}

void HXPALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t count,
            std::span<const std::string_view> alternatives, std::int32_t& status) {
    if (!has_field(ident)) {
        status = -1;
        return;
    }
    std::int32_t value = 0;
    HXGEIC(key, value);
    const std::int32_t index = value + shift;
    const std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(alternatives.size()));
    // The index counts from 1 and is tested before the list is used. With 4 alternatives and shift
    // 1, stored values 0 to 3 are shown, and a stored 4 gives index 5 and goes to the messages
    // below.
    if (index >= 1 && index <= n) {
        std::int32_t ts = 0;
        XSPALT(ident, alternatives[static_cast<std::size_t>(index - 1)], ts);
        status = write_status(ts);
        return;
    }
    // The field is left unchanged; the messages give the key, the index, its two parts and the
    // valid alternatives, so that a wrong shift can be told from a wrong stored value.
    MSGPUT("Alternative index out of range in HXPALT");
    MSGPUT(" KEY:");
    MSGADD(1, key);
    MSGADD(5, "IALT:");
    MSGINT(1, index);
    MSGADD(5, "Stored index:");
    MSGINT(1, value);
    MSGADD(5, "Shift:");
    MSGINT(1, shift);
    MSGPUT("Alternatives:");
    MSGUSE(2);
    for (std::int32_t i = 0; i < n; ++i) {
        MSGPUT(std::string(5, ' ') + std::string(alternatives[static_cast<std::size_t>(i)]));
    }
    MSGUSE(0);
    status = 3;
}
