// services/versions/version_registry.hpp
//
// Module version registry. Every module of the program answers its identification
// as a VersionRecord through a version routine; the nineteen routines are
// registered with the toolkit's callback registry under VERSION_0 ... VERSION_18.
// VERINF gathers the program's identification and the computer's identity as the
// start-up information in the toolkit's data buffer, through put operations that
// the toolkit binds here at start-up (the toolkit stands above this module).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// The six blank-padded texts a version routine returns, with their usual lengths.
struct VersionRecord {
    std::array<char, 20> module_name{};     // the module's short name
    std::array<char, 255> subtitle{};       // one-line description, or blank
    std::array<char, 20> version{};         // major.minor-revision, such as "8.4-02"
    std::array<char, 20> impl_update{};     // implementation update, blank here
    std::array<char, 100> further_text{};   // further text, blank here
    std::array<char, 20> version_date{};    // build date DD-MON-YYYY, then blanks
};

// A version routine: fills module name, subtitle, version identifier,
// implementation update, further text and version date, each by blank-padded copy
// into the caller's text (a shorter text cuts the value).
using VersionRoutine = void (*)(std::span<char> module_name, std::span<char> subtitle,
                                std::span<char> version, std::span<char> impl_update,
                                std::span<char> further_text, std::span<char> version_date);

// Version routines of the modules of this program (the others come with their
// own subsystems and are installed in the registry there).
void VERSION_0(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // TARVIK, the program itself
void VERSION_1(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // WENLOXB, user-interface toolkit
void VERSION_2(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // KOLTRA, drawing library
void VERSION_4(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // VEBLAND, finite-element data library
void VERSION_7(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // KELPAX, extended print module
void VERSION_8(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // KELPAS, low-level print module
void VERSION_9(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
               std::span<char>, std::span<char>);   // TALVUN, message module
void VERSION_10(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                std::span<char>, std::span<char>);  // KOVRIN, data definitions
void VERSION_13(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                std::span<char>, std::span<char>);  // RASKIT, memory library
void VERSION_14(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                std::span<char>, std::span<char>);  // NUBRAK, utility module
void VERSION_16(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                std::span<char>, std::span<char>);  // WORMEL, text handling
void VERSION_18(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                std::span<char>, std::span<char>);  // HOPLIT, calls of routines by name

// Fills the start-up information from the version routine (normally VERSION_0):
// "Module", "Subtitle", "Version ID", "Version Date", "Impl Update"; with flag 0
// also "Access Time", "Computer", "Oper System", "Installation", "CPU Id" and
// "User Name". The puts go through the operations bound with
// versions::bind_startup_info_puts; unbound operations are skipped.
void VERINF(std::int32_t flag, VersionRoutine routine);

namespace versions {

// Number of registry slots: VERSION_0 ... VERSION_18.
inline constexpr int kVersionSlots = 19;

// One registry slot: the registered name and its routine (nullptr while the
// module's subsystem has not installed it).
struct RegistrySlot {
    std::string_view name;
    VersionRoutine routine;
};

// The registry in slot order; slots of modules not built are empty.
std::span<const RegistrySlot, kVersionSlots> version_registry();

// Installs (or replaces) the routine of slot number 0..18; other numbers are ignored.
void install_version_routine(int number, VersionRoutine routine);

// The routine registered under the exact name ("VERSION_7"), or nullptr.
VersionRoutine find_version_routine(std::string_view name);

// Calls the routine with the texts of the record (blank-filled first).
void fill_version_record(VersionRoutine routine, VersionRecord& record);

// Writes the build date given as the compiler's __DATE__ ("Mmm dd yyyy") as
// DD-MON-YYYY into date, blank-padded; the month is upper-cased.
void format_build_date(std::string_view compiler_date, std::span<char> date);

// The common body of a version routine: blank-padded copies of the texts, and the
// build date of the module (its __DATE__) as the version date.
void answer_version(std::string_view name, std::string_view subtitle,
                    std::string_view version, std::string_view compiler_date,
                    std::span<char> name_out, std::span<char> subtitle_out,
                    std::span<char> version_out, std::span<char> impl_update_out,
                    std::span<char> further_out, std::span<char> date_out);

// The put operations of the toolkit's dialog-value routines that VERINF uses:
// a text value, an integer value, and a key marked undefined.
struct StartupInfoPuts {
    std::function<void(std::string_view key, std::string_view text)> put_text;
    std::function<void(std::string_view key, std::int32_t value)> put_int;
    std::function<void(std::string_view key)> mark_undefined;
};

// Binds the put operations (the toolkit does so at start-up; tests bind recorders).
void bind_startup_info_puts(StartupInfoPuts puts);

}  // namespace versions
