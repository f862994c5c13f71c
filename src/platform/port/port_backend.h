// port_backend.h — the backend's services as the port's own files reach them (port.cpp keeps
// the record the backend opened the port with).
#pragma once

#include "platform/port/port.h"

namespace port {

const Backend& backend();
// The backend's wall clock in milliseconds, 0 when it has none.
uint64_t wallMillis();

} // namespace port
