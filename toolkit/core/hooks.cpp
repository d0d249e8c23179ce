// toolkit/core/hooks.cpp
//
// The one set of hooks of the later toolkit modules.
#include "toolkit/core/hooks.hpp"

namespace toolkit {

ToolkitHooks& hooks() {
    static ToolkitHooks h;
    return h;
}

void bind_hooks(ToolkitHooks bound) { hooks() = std::move(bound); }

}  // namespace toolkit
