// graphics/kernel/order_store.hpp
//
// The picture buffer's order store G2STOR: the sender hands it every order while the
// picture buffer is collecting (bufferStoring or bufferToDevice), and the control
// request routine hands it the segment requests 66 to 69, before the device sees them.
//
// Built so far: the picture buffer cannot be registered yet (NITBUF and the picture
// buffer routines come with the picture segments), so bufferStoring and
// bufferToDevice stay false and the store is never asked; its entry stores nothing
// and leaves driverStatus as it is.
#pragma once
#include <cstdint>

// Kinds: 2 store the order in the order buffer, 4 the control request, 5 the pick
// search; others no effect.
void G2STOR(std::int32_t kind);
