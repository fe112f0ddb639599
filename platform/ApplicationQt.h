// Starts the toolkit under the application object. For the layer's own
// sources only.
#pragma once

#include "ProgramInfo.h"

#include <exception>
#include <functional>

// Creates Qt's application object with the program's path as its only
// argument, its icon, its translations and its desktop id, unless one
// exists already. Whatever escapes from code that an event runs goes to
// report; a quit request from the session, or SIGTERM, SIGINT or SIGHUP,
// calls terminate.
void StartToolkit(const TProgramInfo &program, std::function<void()> terminate,
                  std::function<void(std::exception_ptr)> report);
