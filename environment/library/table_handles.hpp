// environment/library/table_handles.hpp
//
// Field handles of the environment tables (the storage layer's kept handles, valid
// for one open database and, for routines serving several directories, one
// directory) and the blank-padding of texts for the field routines.
#pragma once
#include "storage/schema/field_handles.hpp"
#include "storage/schema/table_definitions.hpp"

namespace environment {

using FieldHandles = storage::FieldHandles;
using storage::padded_text;

}  // namespace environment
