// fatigue/commands/list_fills.hpp
//
// TVCLST: the fill routine of the choice lists of the fatigue dialogs. The toolkit
// calls it with the list identifier and "+Fil" ("ElTyp+Fil"); it gathers the values
// from the model database, the run state or fixed tables and puts them under the
// identifier. TVCLEL gathers the element, hot-spot and weld-normal-line lists.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// STATUS 0 (also for an identifier it does not fill, no open model or no
// superelement), 1 the toolkit refused the values.
void TVCLST(std::string_view ACTION, std::int32_t& STATUS);

// Gathers the entries of one list kind ("Typ", "Mat", "Thc", "Snc", "Wnl", "AWn",
// "Hot", "AHt"): never more than CAPACITY entries, which the vectors hold. COUNT the
// entries written; STATUS 1 when a weld-line or hot-spot kind finds no record.
void TVCLEL(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::string> TEXTS,
            std::span<float> REALS, std::span<std::int32_t> INTEGERS, std::int32_t& STATUS);

// The counting twin of TVCLEL: COUNT the entries of the kind ("Typ", "Mat", "Thc",
// "Snc", "Wnl", "AWn", "Hot", "AHt", "RHt") by the same rules.
void TVCLMX(std::string_view KIND, std::int32_t& COUNT, std::int32_t& STATUS);

namespace fatigue_commands {
// The 8-character label of an element type ("FQUS24  "), blanks for other types.
std::string element_type_label(std::int32_t type);
// The caller has added the record at the end of the weld lines ("WNL") or hot spots
// ("HOT") of the current directory, and written its fields, and nothing else of the
// table since the table's change stamp was `before`: the names that the lists were
// last filled from take the record's, instead of the next fill reading them all.
void note_named_record_added(std::string_view table, std::uint64_t before, std::int32_t record);
// The run that a dialog's run list chose (8 characters or trimmed; blank: none), for the
// lists that follow a run: its long-term stress components, its directions and sea
// states, its hot spots. Without one they are those of the current run. A dialog
// chooses when it opens and when its run list changes; the run state itself is left
// as it was, so that a command that only reads runs changes nothing.
void choose_list_run(std::string_view name);
// Tells the toolkit that the weld-line and hot-spot lists ("WNLine", "AllWNLine",
// "HotLst", "AllHot") may be filled when next read: their fill only lists the names of
// the model's table, so a command that adds one name costs no fill of them all.
void fill_named_lists_when_read();
}  // namespace fatigue_commands
