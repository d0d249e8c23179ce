// services/versions/version_registry.cpp
//
// The version routines of the modules of this program, the registry slots
// VERSION_0 ... VERSION_18 and the start-up information (VERINF). A version date
// is the module's build date, formed at each call from the compiler's date.
#include "services/versions/version_registry.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"

namespace {

// The build date of this module, the source of the version dates given here.
constexpr std::string_view kBuildDate = __DATE__;

// The static inside the function is built at the first call, so a bind that runs during the
// start-up of another source still finds a constructed object. Until something is bound, its three
// functions are empty and VERINF skips them.
versions::StartupInfoPuts& startup_puts() {
    static versions::StartupInfoPuts puts;
    return puts;
}

// The place in the table is the slot number: install_version_routine indexes by number while
// find_version_routine searches by name, so the entry at index 7 must stay "VERSION_7". A nullptr
// marks a slot that waits for its subsystem. The table is not const because installing changes it
// in place.
std::array<versions::RegistrySlot, versions::kVersionSlots>& slots() {
    static std::array<versions::RegistrySlot, versions::kVersionSlots> table = {{
        {"VERSION_0", &VERSION_0},   {"VERSION_1", &VERSION_1},
        {"VERSION_2", &VERSION_2},   {"VERSION_3", nullptr},
        {"VERSION_4", &VERSION_4},   {"VERSION_5", nullptr},
        {"VERSION_6", nullptr},      {"VERSION_7", &VERSION_7},
        {"VERSION_8", &VERSION_8},   {"VERSION_9", &VERSION_9},
        {"VERSION_10", &VERSION_10}, {"VERSION_11", nullptr},
        {"VERSION_12", nullptr},     {"VERSION_13", &VERSION_13},
        {"VERSION_14", &VERSION_14}, {"VERSION_15", nullptr},
        {"VERSION_16", &VERSION_16}, {"VERSION_17", nullptr},
        {"VERSION_18", &VERSION_18},
    }};
    return table;
}

// The view owns nothing, so the array behind it must outlive its use.
std::string_view view(std::span<const char> text) { return services::view_of(text); }

bool all_blank(std::string_view text) { return services::trimmed_length(text) == 0; }

}  // namespace

namespace versions {

// Builds the eleven characters in a local text first, so that the length of the caller's text
// plays no part until the final copy.
void format_build_date(std::string_view compiler_date, std::span<char> date) {
    // The compiler's date is "Mmm dd yyyy", the day blank-padded on the left.
    std::string text(11, ' ');
    // A shorter text leaves the eleven blanks as they are, so the caller gets a blank date and no
    // index below runs past the end.
    if (compiler_date.size() >= 11) {
        // Days 1 to 9 come with a blank in the tens place: " 5" becomes "05", while "17" stays as
        // it is.
        text[0] = compiler_date[4] == ' ' ? '0' : compiler_date[4];
        text[1] = compiler_date[5];
        text[2] = '-';
        // The month is copied out because UPCASE works in place and the compiler's date can only
        // be read.
        std::array<char, 3> month = {compiler_date[0], compiler_date[1], compiler_date[2]};
        UPCASE(month);
        std::copy(month.begin(), month.end(), text.begin() + 3);
        text[6] = '-';
        // The year sits at index 7 to 10 in both layouts.
        std::copy(compiler_date.begin() + 7, compiler_date.begin() + 11, text.begin() + 7);
    }
    services::copy_padded(date, text);
}

// The date comes in as a parameter because __DATE__ is expanded in the source that names it; a
// module elsewhere can thus pass its own.
void answer_version(std::string_view name, std::string_view subtitle, std::string_view version,
                    std::string_view compiler_date, std::span<char> name_out,
                    std::span<char> subtitle_out, std::span<char> version_out,
                    std::span<char> impl_update_out, std::span<char> further_out,
                    std::span<char> date_out) {
    services::copy_padded(name_out, name);
    services::copy_padded(subtitle_out, subtitle);
    services::copy_padded(version_out, version);
    // Blanked rather than left alone, so that nothing the caller had there remains; VERINF then
    // marks "Impl Update" as undefined.
    services::blank(impl_update_out);
    services::blank(further_out);
    format_build_date(compiler_date, date_out);
}

// The span refers to the live table, not to a copy: a routine installed later shows through a span
// obtained earlier.
std::span<const RegistrySlot, kVersionSlots> version_registry() { return slots(); }

// Passing nullptr empties the slot again.
void install_version_routine(int number, VersionRoutine routine) {
    // Tested before the cast below, which would turn -1 into a huge index.
    if (number < 0 || number >= kVersionSlots) return;
    slots()[static_cast<std::size_t>(number)].routine = routine;
}

// Whole names are compared, so "VERSION_1" does not find "VERSION_10". A nullptr answer means
// either an unknown name or a slot with no routine yet.
VersionRoutine find_version_routine(std::string_view name) {
    for (const auto& slot : slots()) {
        if (slot.name == name) return slot.routine;
    }
    return nullptr;
}

// Accepts nullptr, so the answer of find_version_routine can be passed on untested; the record is
// then all blanks.
void fill_version_record(VersionRoutine routine, VersionRecord& record) {
    // This sets every character to NUL; the blanks that follow make a text the routine leaves
    // alone read as blank-padded.
    record = VersionRecord{};
    services::blank(record.module_name);
    services::blank(record.subtitle);
    services::blank(record.version);
    services::blank(record.impl_update);
    services::blank(record.further_text);
    services::blank(record.version_date);
    if (routine == nullptr) return;
    // Each array becomes a span with its own length. All six have the same type, so the compiler
    // would not notice two of them swapped.
    routine(record.module_name, record.subtitle, record.version, record.impl_update,
            record.further_text, record.version_date);
}

// Replaces the whole set at once: an operation left empty in the new set is unbound, even if it
// was bound before.
void bind_startup_info_puts(StartupInfoPuts puts) { startup_puts() = std::move(puts); }

}  // namespace versions

// Program and module identifications. Module routines of modules not built here
// (VERSION_3, 5, 6, 11, 12, 15, 17) are installed by their own subsystems.

void VERSION_0(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    // The six texts are passed on in the order of VersionRoutine. kBuildDate is fixed when this
    // source is compiled, so the routines here share one date.
    versions::answer_version("TARVIK", "Postprocessor for stochastic fatigue ", "4.0-03",
                             kBuildDate, a, b, c, d, e, f);
}

void VERSION_1(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("WENLOXB", "BREXO User Interface Environment", "3.3-15",
                             kBuildDate, a, b, c, d, e, f);
}

void VERSION_2(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("KOLTRA", "", "2.3-10", kBuildDate, a, b, c, d, e, f);
}

void VERSION_4(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("VEBLAND", "General Finite Element Library", "8.4-02",
                             kBuildDate, a, b, c, d, e, f);
}

void VERSION_7(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("KELPAX", "BREXO Extended Print Module", "5.5-05", kBuildDate,
                             a, b, c, d, e, f);
}

void VERSION_8(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("KELPAS", "BREXO low-level print module", "5.3-04", kBuildDate,
                             a, b, c, d, e, f);
}

void VERSION_9(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
               std::span<char> e, std::span<char> f) {
    versions::answer_version("TALVUN", "Message and simple error handling", "6.1-07",
                             kBuildDate, a, b, c, d, e, f);
}

void VERSION_10(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                std::span<char> e, std::span<char> f) {
    versions::answer_version("KOVRIN", "BREXO data definitions", "5.5-04", kBuildDate,
                             a, b, c, d, e, f);
}

void VERSION_13(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                std::span<char> e, std::span<char> f) {
    versions::answer_version("RASKIT", "", "2.1-04", kBuildDate, a, b, c, d, e, f);
}

void VERSION_14(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                std::span<char> e, std::span<char> f) {
    versions::answer_version("NUBRAK", "Utility module", "8.2-02", kBuildDate, a, b, c, d, e, f);
}

void VERSION_16(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                std::span<char> e, std::span<char> f) {
    versions::answer_version("WORMEL", "Text handling routines", "2.5-02", kBuildDate,
                             a, b, c, d, e, f);
}

void VERSION_18(std::span<char> a, std::span<char> b, std::span<char> c, std::span<char> d,
                std::span<char> e, std::span<char> f) {
    versions::answer_version("HOPLIT", "", "1.3-04", kBuildDate, a, b, c, d, e, f);
}

// Works in two parts: the version texts are put for any flag, the data of the computer, the user
// and the time only for flag 0.
void VERINF(std::int32_t flag, VersionRoutine routine) {
    const auto& puts = startup_puts();
    auto put_text = [&](std::string_view key, std::string_view text) {
        // Calling an empty std::function throws, hence the test before each put.
        if (puts.put_text) puts.put_text(key, text);
    };
    auto mark_undefined = [&](std::string_view key) {
        if (puts.mark_undefined) puts.mark_undefined(key);
    };

    VersionRecord record;
    // With a nullptr routine the record is blank: "Module" is still put, as blanks, and "Subtitle"
    // is marked undefined.
    versions::fill_version_record(routine, record);

    put_text("Module", view(record.module_name));
    // The record holds 255 characters but at most 80 are put. The blank test sees this cut text
    // too, so a subtitle with text only after character 80 counts as undefined.
    const std::string_view subtitle = view(record.subtitle).substr(0, 80);
    if (all_blank(subtitle)) {
        mark_undefined("Subtitle");
    } else {
        put_text("Subtitle", subtitle);
    }
    put_text("Version ID", view(record.version));
    put_text("Version Date", view(record.version_date));
    if (all_blank(view(record.impl_update))) {
        mark_undefined("Impl Update");
    } else {
        put_text("Impl Update", view(record.impl_update));
    }
    if (flag != 0) return;

    std::array<char, 25> installation{}, processor{}, os_text{};
    std::int32_t identifier = 0;
    bool upper_case = false;
    SYSIDS(installation, processor, os_text, identifier, upper_case);

    // Exactly the length of the stamp: 11 for the date, 1 blank and 8 for the time.
    std::array<char, 20> access_time{};
    services::blank(access_time);
    // DATSTR gives a blank date for a text of 10 characters or fewer, so 11 is the least that
    // works.
    std::array<char, 11> date{};
    std::array<char, 8> time{};
    DATSTR(date);
    TIMSTR(time);
    std::string stamp(view(date));
    stamp += ' ';
    stamp += view(time);
    services::copy_padded(access_time, stamp);
    put_text("Access Time", view(access_time));

    put_text("Computer", view(processor));
    put_text("Oper System", view(os_text));
    put_text("Installation", view(installation));
    if (puts.put_int) puts.put_int("CPU Id", identifier);
    // USRNAM gives at most 20 characters, so no login name it answers is cut here.
    std::array<char, 20> user{};
    USRNAM(user);
    put_text("User Name", view(user));
}
