// fatigue/engine/message_list.hpp
//
// The recorded messages of the point checks: the common services' list, under the
// engine's name that the checks and their callers use.
#pragma once
#include "services/messages/message_list.hpp"

namespace engine {
using MessageList = services::MessageList;
}  // namespace engine
