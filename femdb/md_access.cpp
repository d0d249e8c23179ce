// femdb/md_access.cpp
//
// The binding of the result-file interface to its direct-access store.
#include "femdb/md_access.hpp"

#include "filestore/dhs_parameters.hpp"

namespace femdb {
MdAccess& file_store_access();
namespace {
MdAccess*& bound() {
    static MdAccess* access = nullptr;
    return access;
}
}  // namespace

void bind_md_access(MdAccess* access) { bound() = access; }
MdAccess* md_access() { return bound() != nullptr ? bound() : &file_store_access(); }
std::int64_t& dhs_error_flag() { return dhs_parameters().IERR; }

}  // namespace femdb
