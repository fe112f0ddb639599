// UTF-8 as the record's files hold it: the program's one decoder and its
// one list of hidden characters, which the logic keeps for every part.
#pragma once

#include "Characters.h"
