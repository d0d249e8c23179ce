// response/database/response_settings.cpp
//
// The default table of the response settings and RSINCD.
#include "response/database/response_settings.hpp"

#include <string>
#include <vector>

#include "environment/library/environment_settings.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"

namespace response {
namespace {

using K = SettingKind;

// The leading values are doubles for both array kinds, so that one row type serves them;
// array_values converts them to the type of the array.
constexpr double kForwardSpeed[] = {-1.0};
// Five values for an array of ten, so the last five places take the fill value 0.
constexpr double kProbabilities[] = {2.0, 4.0, 6.0, 8.0, 10.0};
// These fill all five places of RETURN PERIOD, so its fill value does not show.
constexpr double kReturnPeriods[] = {1.0, 5.0, 10.0, 50.0, 100.0};

// key, kind, text, value (fill), from unit, count, leading values.
constexpr ResponseSetting kSettings[] = {
    {"BODY NAME", K::Text, "COMMON", 0.0, false, 0, {}},
    {"DISPLAY ID RVaS", K::Text, "", 0.0, false, 0, {}},
    {"DISPLAY ID RVaC", K::Text, "", 0.0, false, 0, {}},
    {"DISPLAY ID Body", K::Text, "", 0.0, false, 0, {}},
    {"DISPLAY ID Absc", K::Text, "Wave Direction", 0.0, false, 0, {}},
    {"DISPLAY ID Plane", K::Text, "XZ Plane", 0.0, false, 0, {}},
    {"DISPLAY ID Order", K::Text, "First Order", 0.0, false, 0, {}},
    {"DISPLAY ID 2ndType", K::Text, "Surface", 0.0, false, 0, {}},
    {"SCRATCH RIF", K::Integer, "", 0.0, true, 0, {}},
    {"MULTIPLE BODY", K::Integer, "", 0.0, false, 0, {}},
    {"SMOOTHING", K::Integer, "", 0.0, false, 0, {}},
    {"AVERAGING", K::Integer, "", 1.0, false, 0, {}},
    {"SEA STATE DUR", K::Integer, "", 21600.0, false, 0, {}},
    {"REMOVE MAD", K::Integer, "", 4.0, false, 0, {}},
    {"BODY ON PLOT", K::Integer, "", 1.0, false, 0, {}},
    {"ORDINATE VALUES", K::Integer, "", 1.0, false, 0, {}},
    {"ORDINATE UNITS", K::Integer, "", 1.0, false, 0, {}},
    {"SECOND ORDER FIXED", K::Integer, "", 1.0, false, 0, {}},
    {"SECOND ORDER SUMX", K::Integer, "", 1.0, false, 0, {}},
    {"SECOND ORDER DIFX", K::Integer, "", 1.0, false, 0, {}},
    {"DISPLAY ID DoF", K::Integer, "", 1.0, false, 0, {}},
    {"DISPLAY ID LSeq", K::Integer, "", 1.0, false, 0, {}},
    {"DISPLAY ID USeq", K::Integer, "", 1.0, false, 0, {}},
    {"DISPLAY ID Elem", K::Integer, "", 11.0, false, 0, {}},
    {"TOLER FROUDE", K::Real, "", 0.0005, false, 0, {}},
    {"RVAR CONTOUR LOW", K::Real, "", -1.0, false, 0, {}},
    {"RVAR CONTOUR HIGH", K::Real, "", 1.0, false, 0, {}},
    {"RVAR CONTOUR STEP", K::Real, "", 0.2, false, 0, {}},
    {"DISPLAY ID Prob", K::Real, "", 0.5, false, 0, {}},
    {"DISPLAY ID WavDir", K::Real, "", 0.0, false, 0, {}},
    {"DISPLAY ID WavDi1", K::Real, "", 0.0, false, 0, {}},
    {"DISPLAY ID WavDi2", K::Real, "", 0.0, false, 0, {}},
    {"DISPLAY ID WavDi3", K::Real, "", 0.0, false, 0, {}},
    {"DISPLAY ID WavDi4", K::Real, "", 0.0, false, 0, {}},
    {"DISPLAY ID Fixval", K::Real, "", 1.0, false, 0, {}},
    {"STRUCT ORIENT", K::Real, "", 0.0, false, 0, {}},
    {"MAX_CO_SPEC", K::IntegerArray, "", 0.0, false, 50, {}},
    {"MAX_RE_SPEC", K::IntegerArray, "", 0.0, false, 50, {}},
    {"MAX_ST_RESP", K::IntegerArray, "", 0.0, false, 50, {}},
    {"FORWARD SPEED", K::IntegerArray, "", 0.0, false, 50, kForwardSpeed},
    {"L_T_PROBABILITY", K::IntegerArray, "", 0.0, false, 10, kProbabilities},
    {"SPEED_REDUCT", K::IntegerArray, "", 0.0, false, 1, {}},
    {"LOWER FREQ", K::RealArray, "", 0.1, false, 50, {}},
    {"UPPER FREQ", K::RealArray, "", 1.0, false, 50, {}},
    {"CHAR LENGTH", K::RealArray, "", 1.0, false, 50, {}},
    {"RETURN PERIOD", K::RealArray, "", 0.0, false, 5, kReturnPeriods},
};

// Builds an array's defaults: all places get the fill value, then the leading ones are
// overwritten. FORWARD SPEED becomes -1 followed by 49 zeros. Conversion to an integer cuts off
// any fraction, so an IntegerArray row needs whole numbers.
template <class T>
std::vector<T> array_values(const ResponseSetting& s) {
    std::vector<T> values(static_cast<std::size_t>(s.count), static_cast<T>(s.value));
    for (std::size_t i = 0; i < s.head.size() && i < values.size(); ++i) values[i] = static_cast<T>(s.head[i]);
    return values;
}

}  // namespace

// The table is constant and lives as long as the program, so the span may be kept.
std::span<const ResponseSetting> response_settings() { return kSettings; }

}  // namespace response

void RSINCD(std::int32_t UNIT, std::int32_t& STATUS) {
    using response::SettingKind;
    // A failure here returns before any response key is created, with the status of QVISET
    // unchanged.
    QVISET(STATUS);
    if (STATUS != 0) return;
    constexpr std::string_view kOption = " ";
    // Keys are installed in table order and the first failure ends the loop, so the rows after it
    // are not attempted.
    for (const response::ResponseSetting& s : response::response_settings()) {
        // Reset for each row: an array that exists leaves the switch without setting it, and that
        // must count as success.
        std::int32_t status = 0;
        // There is no default case, so a kind added to SettingKind needs its own case here;
        // otherwise its rows are passed over with status 0.
        switch (s.kind) {
            case SettingKind::Text:
                // Pads the default to the full text length, so "COMMON" goes in with 66 blanks
                // after it.
                HXCRTC(s.key, storage::padded_text(s.text, response::kResponseTextLength), kOption, status);
                break;
            case SettingKind::Integer:
                // SCRATCH RIF is the one row with from_unit set; the 0 in that row is not used.
                HXCRIC(s.key, s.from_unit ? UNIT : static_cast<std::int32_t>(s.value), kOption, status);
                break;
            case SettingKind::Real:
                HXCRRC(s.key, static_cast<float>(s.value), kOption, status);
                break;
            case SettingKind::IntegerArray: {
                // This break leaves the switch, not the loop, so the next row follows. Unlike the
                // single values, arrays are tested here before the call that writes them.
                if (HXEXIS("IA", s.key)) break;  // an array that exists keeps its values
                const auto values = response::array_values<std::int32_t>(s);
                HXPUIA(s.key, s.count, values, 1, status);
                break;
            }
            case SettingKind::RealArray: {
                if (HXEXIS("RA", s.key)) break;
                const auto values = response::array_values<float>(s);
                HXPURA(s.key, s.count, values, 1, status);
                break;
            }
        }
        if (status != 0) {
            STATUS = 1;
            return;
        }
    }
}
