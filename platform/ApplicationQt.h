// How the application starts the toolkit under itself, and what the program
// does when it has no display to show its windows on: none at start, a
// platform without a screen, and a display that goes away while it runs.
// Private to Application.
#pragma once

#include "ProgramInfo.h"

#include <exception>
#include <functional>
#include <string>

// Creates Qt's application object with the program's path as its only
// argument, its icon, its translations and its desktop id, unless one
// exists already. Whatever escapes from code that an event runs goes to
// report; a quit request from the session, or SIGTERM, SIGINT or SIGHUP,
// calls terminate.
void StartToolkit(const TProgramInfo &program, std::function<void()> terminate,
                  std::function<void(std::exception_ptr)> report);

// Call before Qt's application object is created. What Qt says while it
// looks for a display is held back; if it finds none, the program ends with
// status 1 and one sentence, which begins with the program's name, saying
// what is missing, or that the platform asked for is one Qt does not have.
void WatchDisplayConnection(const std::string &program);

// Call once Qt's application object exists. Without a screen the program
// ends as without a display; otherwise what was held back is passed on, and
// from then on the display going away (the X server or the Wayland
// compositor ending) ends the program with status 1 and one sentence,
// whatever it is doing and in whichever of Qt's threads notices.
void WatchDisplayLoss();
