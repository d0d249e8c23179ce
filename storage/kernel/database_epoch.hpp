// storage/kernel/database_epoch.hpp
//
// Two counters that tell cached state when the model database it was taken from is
// no longer the one in use. The database epoch grows at every opening and closing of
// a database file and when the kernel is set up afresh: field handles that a routine
// resolves once are valid for one epoch and one directory. The model-change count
// grows with the epoch and whenever what a run's wave environment is built from
// changes (wave directions, wave statistics, functions, S-N curves, environment
// settings), so that an environment kept in memory never outlives the data it was
// built from. The kernel raises it itself at every change of a record of a table
// registered as one that holds run inputs (note_table_change); a writer calls
// note_model_change only for an input the kernel cannot see as such (a setting, state
// kept in memory). Both live in memory and only grow during a program run,
// as do the change stamps of the tables, which tell the same of what was read from
// one table.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace storage {

// The current database epoch (never 0).
std::uint64_t database_epoch();
// The current model-change count (never 0).
std::uint64_t model_change_count();
// Raises the model-change count: a writer has changed an input of a run's wave
// environment that is not a record of a run-input table.
void note_model_change();
// Registers the tables, by name in any directory, whose record writes raise the
// model-change count: the tables a run's wave environment and damage are built from.
// The layer that defines them registers them before any of their records is written;
// the kernel knows none of its own. A name registered again is kept once; the
// registration lasts for the program run, across database files and kernel set-ups.
void register_run_input_tables(std::span<const std::string_view> names);

// The kernel's notices: a database file was opened on the unit, the file on the
// unit (0: every file) was closed, the kernel was set up afresh (every file closed).
void note_database_opened(std::int32_t unit);
void note_database_closed(std::int32_t unit);
void note_kernel_reset();

// The commit points made so far that brought a changed file to the device (a count
// that only grows), and the notice of one (commit_points.cpp).
std::uint64_t commit_point_count();
void note_commit_point();

// The unit of the database file opened last and not closed since (0: none).
std::int32_t model_database_unit();

// The change stamp of a table of the current directory: it grows whenever one of the
// table's records is written, added or removed, or its key order is changed, through
// the kernel's record and field routines; 0 while none has been since the directory
// was opened. What a routine read from the table is still what the table holds as
// long as the epoch, the opening of the directory (current_directory_serial) and
// the stamp are the same.
std::uint64_t table_change_stamp(std::int32_t table);
// The kernel's notices, given by its record and field routines and by them only: the
// words of a record of the table of the current directory have changed (written,
// added or removed), which raises the model-change count too when the table is
// registered as one that holds run inputs; the key order of the table has changed,
// which leaves the model-change count alone.
void note_table_change(std::int32_t table);
void note_key_order_change(std::int32_t table);

}  // namespace storage
