// graphics/kernel/order_store.cpp
//
// G2STOR while no picture buffer can be registered (see the header).
#include "graphics/kernel/order_store.hpp"

void G2STOR(std::int32_t /*kind*/) {}
