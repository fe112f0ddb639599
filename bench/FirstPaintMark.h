// What both start-up harnesses do when their window first paints, before
// they end: under callgrind, the instructions counted so far are written
// out as a dump of their own, so that the count from the process's start to
// the first paint leaves out the shutdown that follows. Outside valgrind
// the mark costs a few instructions and does nothing.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

inline void MarkFirstPaint()
{
#ifdef CALLGRIND_DUMP_STATS_AT
    CALLGRIND_DUMP_STATS_AT("first paint");
#endif
}
